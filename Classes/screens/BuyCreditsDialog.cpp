/*
 * Opens the coin store over another dialog, fills its labels at set-up and turns button names into
 * a toast or a close. offerWhenShort only asks the question; opening the store is left to whoever
 * receives the answer. No path here changes the player's coins.
 */
#include "screens/BuyCreditsDialog.h"

#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "ZQFramework.x5/ZQScoreCounter.h"
#include "ZQFramework.x5/ZQString.h"
#include "engine/log.h"
#include "profile/Player.h"
#include "screens/DocumentWidget.h"
#include "screens/TallScreenLayout.h"
#include "screens/Toast.h"
#include "screens/YNDialog.h"

namespace {

constexpr const char* kWho = "BuyCreditsDialog";

}  // namespace

BuyCreditsDialog* BuyCreditsDialog::initWithTarget(engine::Ref* target,
                                                   engine::SelCallFuncO callback) {
  return ZQDialog::createWithTarget<BuyCreditsDialog>(target, callback);
}

BuyCreditsDialog* BuyCreditsDialog::openOver(ZQDialog* opener, engine::SelCallFuncO closed) {
  BuyCreditsDialog* store = initWithTarget(opener, closed);
  if (store == nullptr) {
    engine::log("BuyCreditsDialog: the coin store could not be opened");
    return nullptr;
  }
  opener->addChild(store, kDialogZOrder);
  store->playStyleIn(ZQDialogStyleInZoom);
  return store;
}

bool BuyCreditsDialog::offerWhenShort(ZQDialog* opener, engine::SelCallFuncO answered, int credits, int price) {
  // Having exactly the price is enough, so no question appears. With 30 credits and a price of 100
  // the text asks for 70 more.
  if (credits >= price) return false;
  YNDialog::ask(opener, answered, ZQString::stringWithFormat(kShortOfCoins, price - credits),
                ZQDialogStyleInFromLeft);
  return true;
}

void BuyCreditsDialog::setupDialog() {
  loadLevel(kLevelName);
  TallScreenLayout::centreDocument(*this);
  m_closing = false;
  if (auto* coins = documentWidget<ZQScoreCounter>(*this, "lblCredits", kWho)) {
    coins->setValueInstantly(Player::sharedPlayer()->credits);
  }
  // Pack 0 puts 1000 on "iapItem0"; a label that is not found is skipped and the others are still
  // filled.
  for (int pack = 0; pack < kPackCount; ++pack) {
    const std::string name = ZQString::stringWithFormat("iapItem%d", pack);
    if (auto* label = documentWidget<ZQLabelBMFont>(*this, name.c_str(), kWho)) {
      label->setString(ZQString::stringWithFormat(kPackText, kPacks[pack]));
    }
  }
}

// The back button closes; a pack button only tells the player that the packs are not for sale.
void BuyCreditsDialog::ZQButtonClickedForUniqueName(std::string uniqueName) {
  if (m_closing) return;
  // Searching backwards from position 0 can match only at the start, making this a prefix test:
  // "iapBuyItem3" passes.
  if (uniqueName.rfind(kBuyButtonPrefix, 0) == 0) {
    Toast::show(Toast::kNoCoinStore);  // no store sells coins here: the player is told so
    return;
  }
  if (uniqueName != kBackButton) return;
  // Set before closing starts, so further clicks during the zoom-out are dropped above.
  m_closing = true;
  closeDialogWithZQButton(ZQRefString::create(uniqueName), ZQDialogStyleOutZoom);
}

/*
 * Shows the player's coins and the pack labels when the dialog is set up, then waits for the back
 * button. Widgets are looked up by name in the loaded document, so loading has to come first; one
 * that is missing is skipped and the rest are still filled in.
 */
#include "screens/BuyCreditsDialog.h"

#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "ZQFramework.x5/ZQScoreCounter.h"
#include "ZQFramework.x5/ZQString.h"
#include "profile/Player.h"
#include "screens/DocumentWidget.h"
#include "screens/TallScreenLayout.h"

namespace {

constexpr const char* kWho = "BuyCreditsDialog";

}  // namespace

BuyCreditsDialog* BuyCreditsDialog::initWithTarget(engine::Ref* target,
                                                   engine::SelCallFuncO callback) {
  return ZQDialog::createWithTarget<BuyCreditsDialog>(target, callback);
}

void BuyCreditsDialog::setupDialog() {
  loadLevel(kLevelName);
  TallScreenLayout::centreDocument(*this);
  m_closing = false;
  if (auto* coins = documentWidget<ZQScoreCounter>(*this, "lblCredits", kWho)) {
    coins->setValueInstantly(Player::sharedPlayer()->credits);
  }
  for (int pack = 0; pack < kPackCount; ++pack) {
    // Names count from 0: iapItem0 shows the 1000 pack and iapItem5 the 15000 pack.
    const std::string name = ZQString::stringWithFormat("iapItem%d", pack);
    if (auto* label = documentWidget<ZQLabelBMFont>(*this, name.c_str(), kWho)) {
      label->setString(ZQString::stringWithFormat(kPackText, kPacks[pack]));
    }
  }
}

// Only the back button does anything: the packs are not for sale.
void BuyCreditsDialog::ZQButtonClickedForUniqueName(std::string uniqueName) {
  // Once closing has begun, a second back touch is dropped, so the close is requested once.
  if (m_closing || uniqueName != kBackButton) return;
  m_closing = true;
  closeDialogWithZQButton(ZQRefString::create(uniqueName), ZQDialogStyleOutZoom);
}

/*
 * Lists the upgrades in rows, each with a price, a gauge, an add button and an info button, and
 * sells levels or opens the detail of one item. The row table ties widget names to item numbers,
 * so set-up, refresh and click handling all loop over it. A purchase passes from tryPurchase
 * through a yes/no question to purchaseCompleted, with m_item and m_price holding the offer
 * meanwhile. Dialogs opened on top may change coins or levels in the shared Player, so their close
 * callbacks reread it.
 */
#include "screens/PowerUpDialog.h"

#include "ZQFramework.x5/ZQButton.h"
#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "ZQFramework.x5/ZQProgressRadial.h"
#include "ZQFramework.x5/ZQScoreCounter.h"
#include "ZQFramework.x5/ZQStorage.h"
#include "ZQFramework.x5/ZQString.h"
#include "engine/log.h"
#include "profile/Player.h"
#include "screens/BuyCreditsDialog.h"
#include "screens/DocumentWidget.h"
#include "screens/PowerUpDetail.h"
#include "screens/TallScreenLayout.h"
#include "screens/YNDialog.h"

namespace {

constexpr const char* kWho = "PowerUpDialog";

}  // namespace

// The index is the item number used by PowerUps, m_priceLabels and m_gauges, so a row out of order
// would sell one upgrade under another's button.
const PowerUpDialog::RowNames PowerUpDialog::kRows[PowerUps::kItemCount] = {
    {"btnAddShieldFuelCell", "pu_btnInfoShieldFuel", "shieldFuelCellCost", "pbShieldFuelCell"},
    {"btnAddShieldGenerator", "pu_btnInfoShieldGenerator", "shieldGeneratorCost",
     "pbShieldGenerator"},
    {"btnAddFuelCell", "pu_btnInfoLaserFuel", "laserFuelCellCost", "pbLaserFuelCell"},
    {"btnAddLaserGenerator", "pu_btnInfoLaserGenerator", "laserGeneratorCost",
     "pbLaserGenerator"},
    {"btnAddPolarizer", "pu_btnInfoPolarizer", "polarizerCost", "pbPolarizer"},
    {"btnAddGuidingSystem", "pu_btnInfoGuidingSystem", "guidingSystemCost", "pbGuidingSystem"},
};

PowerUpDialog* PowerUpDialog::initWithTarget(engine::Ref* target, engine::SelCallFuncO callback) {
  return ZQDialog::createWithTarget<PowerUpDialog>(target, callback);
}

void PowerUpDialog::setupDialog() {
  loadLevel(kLevelName);
  TallScreenLayout::centreDocument(*this);  // "pu_title" moves up with the rest
  m_player = Player::sharedPlayer();
  m_closing = false;
  // -1 stands for no purchase being asked about; tryPurchase sets an item and purchaseCompleted
  // puts -1 back.
  m_item = -1;
  m_creditCounter = documentWidget<ZQScoreCounter>(*this, "lblCredits", kWho);
  // Labels and gauges are looked up once and kept, null where the document lacks them;
  // refreshGUIValues tests each before use.
  for (int item = 0; item < PowerUps::kItemCount; ++item) {
    m_priceLabels[item] = documentWidget<ZQLabelBMFont>(*this, kRows[item].priceLabel, kWho);
    m_gauges[item] = documentWidget<ZQProgressRadial>(*this, kRows[item].gauge, kWho);
  }
  if (m_creditCounter) m_creditCounter->setValueInstantly(m_player->credits);
  refreshGUIValues();
}

void PowerUpDialog::refreshGUIValues() {
  if (m_creditCounter) m_creditCounter->setValue(m_player->credits);
  for (int item = 0; item < PowerUps::kItemCount; ++item) {
    // Runs from 0 at level 1 to 1.0 at level 10, where the price gives way to "MAX" and the add
    // button is hidden. The info button stays, so a full item can still be looked at.
    const float value = PowerUps::gaugeValue(PowerUps::levelOf(*m_player, item));
    if (m_gauges[item]) m_gauges[item]->setValue(value);
    const bool full = value >= 1.0f;
    if (m_priceLabels[item]) {
      m_priceLabels[item]->setString(
          full ? std::string("MAX") : ZQString::stringWithFormat("%d", getItemCost(value)));
    }
    if (auto* add = documentWidget<ZQButton>(*this, kRows[item].addButton, kWho)) {
      add->setVisible(!full);
    }
  }
}

void PowerUpDialog::ZQButtonClickedForUniqueName(std::string uniqueName) {
  if (m_closing) return;
  if (uniqueName == kBackButton) {
    // Set first, so that taps made while the shop slides out to the right are ignored.
    m_closing = true;
    // What was bought during this visit is written out before the closing starts.
    ZQStorage::sharedManager()->save();
    closeDialogWithZQButton(ZQRefString::create(uniqueName), ZQDialogStyleOutToRight);
    return;
  }
  if (uniqueName == kBuyCoinsButton) {
    BuyCreditsDialog::openOver(this, callfuncO_selector(PowerUpDialog::creditsDialogClosed));
    return;
  }
  // One pass compares both buttons of each row; a name that matches none falls through and does
  // nothing.
  for (int item = 0; item < PowerUps::kItemCount; ++item) {
    if (uniqueName == kRows[item].addButton) {
      tryPurchase(item);
      return;
    }
    if (uniqueName == kRows[item].infoButton) {
      showItemDetail(item);
      return;
    }
  }
}

void PowerUpDialog::tryPurchase(int item) {
  const int price = PowerUps::nextPrice(*m_player, item);
  if (price == PowerUps::kNoPrice) return;  // at its top level: nothing to buy
  // When the coins do not reach the price, the coin store is offered and the attempt ends before
  // m_item is set, so nothing is left waiting for an answer.
  if (BuyCreditsDialog::offerWhenShort(this, callfuncO_selector(PowerUpDialog::coinStoreAnswered),
                                       m_player->credits, price)) {
    return;
  }
  // Stored before the question goes up, because the answer callback receives only the answer and
  // has to find the item and its price here.
  m_item = item;
  m_price = price;
  confirmPurchase(PowerUps::title(item), m_price);
}

void PowerUpDialog::confirmPurchase(const char* title, int price) {
  YNDialog::ask(this, callfuncO_selector(PowerUpDialog::purchaseCompleted),
                ZQString::stringWithFormat(kQuestion, title, price), ZQDialogStyleInFromLeft);
}

void PowerUpDialog::purchaseCompleted(engine::Ref* answer) {
  // Copied and reset before the answer is looked at, so a "no" clears the pending item as well.
  const int item = m_item;
  m_item = -1;
  if (!YNDialog::isYes(answer)) return;
  if (PowerUps::purchase(*m_player, item, m_price)) refreshGUIValues();
}

void PowerUpDialog::showItemDetail(int item) {
  PowerUpDetail* detail = PowerUpDetail::initWithTarget(
      this, callfuncO_selector(PowerUpDialog::showItemDetailCompleted));
  if (detail == nullptr) return;
  // Before addChild and the entrance, so the detail zooms in with the chosen item and not with the
  // first one it starts on.
  detail->setItem(item);
  addChild(detail, kDialogZOrder);
  detail->playStyleIn(ZQDialogStyleInZoom);
}

// The detail may have sold levels as well as coins, so the whole list is redrawn, not just the
// counter.
void PowerUpDialog::showItemDetailCompleted(engine::Ref*) { refreshFromCoins(); }

void PowerUpDialog::coinStoreAnswered(engine::Ref* answer) {
  if (YNDialog::isYes(answer)) {
    BuyCreditsDialog::openOver(this, callfuncO_selector(PowerUpDialog::creditsDialogClosed));
  }
}

void PowerUpDialog::creditsDialogClosed(engine::Ref*) { refreshFromCoins(); }

void PowerUpDialog::refreshFromCoins() {
  // The balance changed while another dialog lay on top, so the counter is set to it directly;
  // refreshGUIValues then passes the same number. After a purchase made in this dialog only
  // setValue is used.
  if (m_creditCounter) m_creditCounter->setValueInstantly(m_player->credits);
  refreshGUIValues();
}

// Null for a number that is no item, which would read outside the array, and also for a widget the
// document did not supply. gauge() works the same way.
ZQLabelBMFont* PowerUpDialog::priceLabel(int item) const {
  return PowerUps::isItem(item) ? m_priceLabels[item] : nullptr;
}

ZQProgressRadial* PowerUpDialog::gauge(int item) const {
  return PowerUps::isItem(item) ? m_gauges[item] : nullptr;
}

/*
 * Shows one upgrade at a time and sells its next level. setupDialog caches the document's widgets
 * and shows the first item; setItem then switches text, art and figures to another one, and
 * refreshGUIValues redraws whatever depends on the profile. A purchase runs from the buy button
 * through a price check and a yes/no question to purchaseCompleted, with m_item and m_price
 * carrying the offer across the wait for the answer. Coins and levels are read from the shared
 * Player each time, so nothing here has to be kept in step with it.
 */
#include "screens/PowerUpDetail.h"

#include "ZQFramework.x5/ZQButton.h"
#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "ZQFramework.x5/ZQProgressRadial.h"
#include "ZQFramework.x5/ZQScoreCounter.h"
#include "ZQFramework.x5/ZQString.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "engine/log.h"
#include "engine/sprite_batch_node.h"
#include "profile/Player.h"
#include "screens/BuyCreditsDialog.h"
#include "screens/DocumentWidget.h"
#include "screens/PowerUpDialog.h"
#include "screens/TallScreenLayout.h"
#include "screens/YNDialog.h"

namespace {

constexpr const char* kWho = "PowerUpDetail";

}  // namespace

// Indexed by item number, so the rows must stay in the order of the PowerUps items. The line
// breaks are part of the text and shape it on the label.
const PowerUpDetail::ItemArt PowerUpDetail::kItems[PowerUps::kItemCount] = {
    {"pu_shieldFuelCell", "pud_SCshieldCapacity",
     "Strengthen the shield\nfor higher endurance\n\nMore rows on top\ncan be bounced back\n"
     "when upgraded"},
    {"pu_shieldGenerator", "pud_SCshieldGenerator",
     "Upgrade for restoring\nshield power\nmore rapidly"},
    {"pu_laserFuelCell", "pud_SClaserCapacity", "Top up the number\nof fire rounds\nof your laser gun"},
    {"pu_laserGenerator", "pud_SClaserGenerator",
     "Upgrade for restoring\nlaser gun power\nmore rapidly"},
    {"pu_polarizer", "pud_SCpolarizer",
     "Boost your laser gun by\nfiring more laser beams\non each shot"},
    {"pu_guidingSystem", "pud_SCguidingSystem",
     "Upgraded guiding system\nprovides better aiming\non one single color\nat each shot\n\n"
     "thus leaving less\nscattered pieces"},
};

PowerUpDetail* PowerUpDetail::initWithTarget(engine::Ref* target, engine::SelCallFuncO callback) {
  return ZQDialog::createWithTarget<PowerUpDetail>(target, callback);
}

void PowerUpDetail::setupDialog() {
  loadLevel(kLevelName);
  TallScreenLayout::centreDocument(*this);
  m_player = Player::sharedPlayer();
  m_closing = false;
  m_creditCounter = documentWidget<ZQScoreCounter>(*this, "lblCredits", kWho);
  m_itemName = documentWidget<ZQLabelBMFont>(*this, "lblItemName", kWho);
  m_itemDescription = documentWidget<ZQLabelBMFont>(*this, "lblItemDescription", kWho);
  m_itemCost = documentWidget<ZQLabelBMFont>(*this, "lblItemCost", kWho);
  m_gauge = documentWidget<ZQProgressRadial>(*this, "pu_itemValue", kWho);
  // Puts the counter on the present balance at once; the setValue that setItem leads to then gets
  // the number already shown.
  if (m_creditCounter) m_creditCounter->setValueInstantly(m_player->credits);
  // Last, because it fills the widgets looked up above and reads m_player.
  setItem(SHIELD_FUEL_CELL);
}

void PowerUpDetail::setItem(int item) {
  // Tested before anything changes: the number indexes kItems, and a bad one must leave the item,
  // its art and its price as they were.
  if (!PowerUps::isItem(item)) {
    engine::log("PowerUpDetail: no item %d; the detail keeps showing \"%s\"", item,
                PowerUps::title(m_item));
    return;
  }
  // Stored before refreshGUIValues, which takes the level and the price from m_item.
  m_item = item;
  if (m_itemDescription) m_itemDescription->setString(kItems[item].description);
  showArt(item);
  if (m_itemName) m_itemName->setString(PowerUps::title(item));
  refreshGUIValues();
}

// The icon on "pu_base" and the picture in the batch, each replacing the last item's.
void PowerUpDetail::showArt(int item) {
  leveldoc::LevelLoader* loader = levelLoader();
  if (loader == nullptr) return;
  if (m_icon) m_icon->removeFromParentAndCleanup(true);
  if (m_picture) m_picture->removeFromParentAndCleanup(true);
  // Cleared as soon as the old sprites are removed, since either creation below may be skipped or
  // fail; icon() and picture() then give null and not a removed sprite.
  m_icon = m_picture = nullptr;

  ZQUtil* util = ZQUtilMgr;
  if (auto* base = documentWidget<leveldoc::LevelSprite>(*this, "pu_base", kWho)) {
    m_icon = loader->createSpriteWithName(kItems[item].icon, kSheet, kSheetDocument, this);
    if (m_icon) {
      // The icon takes the position of a node already laid out, while the picture's place is given
      // in design points and has to go through _ZQccp.
      m_icon->setPosition(base->getPosition());
      m_icon->setScale(util->_ZQscale(kIconScale));
    }
  }
  engine::SpriteBatchNode* batch = loader->batchWithUniqueName(kSheet);
  if (batch == nullptr) {
    engine::log("PowerUpDetail: no batch \"%s\" in \"%s\"; the picture is left out", kSheet,
                kLevelName);
    return;
  }
  m_picture = loader->createBatchSpriteWithName(kItems[item].picture, kSheet, kSheetDocument, batch);
  if (m_picture) {
    m_picture->setPosition(util->_ZQccp(kPictureX, kPictureY));
    batch->reorderChild(m_picture, kPictureZOrder);
  }
}

void PowerUpDetail::refreshGUIValues() {
  if (m_creditCounter) m_creditCounter->setValue(m_player->credits);
  // The gauge value also decides the rest: level 4 gives 3/9, about 0.33, so a price is shown;
  // level 10 gives 1.0, so the label reads "MAX" and the button goes. getItemCost takes this
  // value, not the level.
  const float value = PowerUps::gaugeValue(PowerUps::levelOf(*m_player, m_item));
  if (m_gauge) m_gauge->setValue(value);
  const bool full = value >= 1.0f;
  if (m_itemCost) {
    m_itemCost->setString(full ? std::string("MAX")
                               : ZQString::stringWithFormat(
                                     "%d", PowerUpDialog::getItemCost(value)));
  }
  // Set both ways, because the same button serves each item: one hidden for a full item has to
  // return when setItem shows another.
  if (auto* buy = documentWidget<ZQButton>(*this, kBuyButton, kWho)) buy->setVisible(!full);
}

void PowerUpDetail::ZQButtonClickedForUniqueName(std::string uniqueName) {
  // After the back button has been pressed the dialog is still on screen zooming out, and taps in
  // that time must not buy anything.
  if (m_closing) return;
  if (uniqueName == kBuyButton) {
    const int price = PowerUps::nextPrice(*m_player, m_item);
    if (price == PowerUps::kNoPrice) return;  // at its top level: nothing to buy
    // True means the player was short and the click ends here. Coins bought after that do not
    // complete the upgrade; the buy button has to be pressed again.
    if (BuyCreditsDialog::offerWhenShort(this, callfuncO_selector(PowerUpDetail::coinStoreAnswered),
                                         m_player->credits, price)) {
      return;
    }
    // Kept so that purchaseCompleted charges the price named in the question.
    m_price = price;
    confirmPurchase(PowerUps::title(m_item), m_price);
  } else if (uniqueName == kBuyCoinsButton) {
    BuyCreditsDialog::openOver(this, callfuncO_selector(PowerUpDetail::creditsDialogClosed));
  } else if (uniqueName == kBackButton) {
    m_closing = true;
    closeDialogWithZQButton(ZQRefString::create(uniqueName), ZQDialogStyleOutZoom);
  }
}

void PowerUpDetail::confirmPurchase(const char* title, int price) {
  YNDialog::ask(this, callfuncO_selector(PowerUpDetail::purchaseCompleted),
                ZQString::stringWithFormat(PowerUpDialog::kQuestion, title, price),
                ZQDialogStyleInFromLeft);
}

void PowerUpDetail::purchaseCompleted(engine::Ref* answer) {
  if (!YNDialog::isYes(answer)) return;
  // m_item is read again here, so it must still be the item the question named. The widgets are
  // redrawn only when the purchase went through.
  if (PowerUps::purchase(*m_player, m_item, m_price)) refreshGUIValues();
}

void PowerUpDetail::creditsDialogClosed(engine::Ref*) { refreshGUIValues(); }

void PowerUpDetail::coinStoreAnswered(engine::Ref* answer) {
  if (YNDialog::isYes(answer)) {
    BuyCreditsDialog::openOver(this, callfuncO_selector(PowerUpDetail::creditsDialogClosed));
  }
}

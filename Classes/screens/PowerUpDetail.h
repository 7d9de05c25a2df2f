// The detail of one upgrade (document "pud"), opened by the power-up shop's info buttons: the
// item's title and description, its icon (at "pu_base", scale 1.46) and its picture (at design
// point (160, 139), in the batch "pu" of "MAIN_LAYER"), its gauge "pu_itemValue" at
// (level - 1) / 9, the next level's price or "MAX", and the player's coins.
//
//   "btnItemBuy"      with the price in hand and the item below level 10, asks
//                     "Upgrade %s\nfor %d coins?" (YNDialog); "btnYes" buys as the shop does
//                     (PowerUps::purchase); at level 10 the button is hidden
//   "pu_btnBuyCoins"  the coin store (BuyCreditsDialog, zooming in); the coins refresh when it
//                     closes
//   "pu_btnBack"      zooms out (0.5 s), reporting "pu_btnBack"; the shop then shows what was
//                     bought here
//
// Opening, as the shop does:
//   auto* d = PowerUpDetail::initWithTarget(this, callfuncO_selector(Shop::detailClosed));
//   d->setItem(SHIELD_GENERATOR);
//   addChild(d, ZQDialog::kDialogZOrder);  d->playStyleIn(ZQDialogStyleInZoom);
#pragma once

#include <string>
#include <vector>

#include "ZQFramework.x5/ZQDialog.h"
#include "profile/PowerUps.h"

class Player;
class ZQLabelBMFont;
class ZQProgressRadial;
class ZQScoreCounter;

class PowerUpDetail : public ZQDialog {
 public:
  static constexpr const char* kLevelName = "pud";
  static constexpr const char* kSheetDocument = "pu.pshs";
  static constexpr const char* kSheet = "pu";
  static constexpr const char* kBuyButton = "btnItemBuy";
  static constexpr const char* kBackButton = "pu_btnBack";
  static constexpr const char* kBuyCoinsButton = "pu_btnBuyCoins";
  static constexpr float kIconScale = 1.46f;
  static constexpr float kPictureX = 160, kPictureY = 139;
  static constexpr int kPictureZOrder = 1;

  // The frames and the text of one item's detail.
  struct ItemArt {
    const char* icon;
    const char* picture;
    const char* description;
  };
  static const ItemArt kItems[PowerUps::kItemCount];

  static PowerUpDetail* initWithTarget(engine::Ref* target, engine::SelCallFuncO callback);

  void setupDialog() override;
  // Shows `item` (the detail starts on item 0); a value that is no item is logged and ignored.
  void setItem(int item);
  void ZQButtonClickedForUniqueName(std::string uniqueName) override;
  // Escape (the Back key) leaves the detail as its back button does.
  std::string backButtonName() const override { return kBackButton; }
  std::vector<std::string> peekingPartNames() const override { return {"pud_titleBg", "lblItemName"}; }

  void refreshGUIValues();
  void confirmPurchase(const char* title, int price);
  void purchaseCompleted(engine::Ref* answer);
  void creditsDialogClosed(engine::Ref* name);
  // The answer to the offer of the coin store made when the upgrade costs more than the coins.
  void coinStoreAnswered(engine::Ref* answer);

  int item() const { return m_item; }
  ZQScoreCounter* creditCounter() const { return m_creditCounter; }
  ZQLabelBMFont* costLabel() const { return m_itemCost; }
  ZQProgressRadial* gauge() const { return m_gauge; }
  // The item's icon and picture as shown (owned by the node tree).
  leveldoc::LevelSprite* icon() const { return m_icon; }
  leveldoc::LevelSprite* picture() const { return m_picture; }

 protected:
  friend class ZQDialog;
  PowerUpDetail() = default;

 private:
  void showArt(int item);

  Player* m_player = nullptr;  // the profile singleton
  int m_item = SHIELD_FUEL_CELL;
  // Not owned: widgets of the document, and the two sprites made for the item.
  ZQScoreCounter* m_creditCounter = nullptr;
  ZQLabelBMFont* m_itemName = nullptr;
  ZQLabelBMFont* m_itemDescription = nullptr;
  ZQLabelBMFont* m_itemCost = nullptr;
  ZQProgressRadial* m_gauge = nullptr;
  leveldoc::LevelSprite* m_icon = nullptr;
  leveldoc::LevelSprite* m_picture = nullptr;
  int m_price = 0;  // of the purchase asked about
  bool m_closing = false;
};

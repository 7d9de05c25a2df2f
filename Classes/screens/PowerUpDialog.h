// The power-up shop (document "pu"): one row per upgrade (PowerUps) with its radial gauge at
// (level - 1) / 9, the next level's price or "MAX", an add button and an info button, and the
// player's coins in "lblCredits".
//
//   add button of an item   with the price in hand and the item below level 10, asks
//                           "Upgrade %s\nfor %d coins?" (YNDialog, sliding in from the left);
//                           "btnYes" buys (PowerUps::purchase) and the rows and coins refresh,
//                           any other answer changes nothing; without the coins, nothing
//   info button of an item  the item's detail (PowerUpDetail, zooming in); when it closes, the
//                           coins and rows show what was bought there
//   "pu_btnBuyCoins"        the coin store (BuyCreditsDialog, zooming in); the coins refresh
//                           when it closes
//   "pu_btnBack"            flushes the store and slides out to the right (0.5 s), reporting
//                           "pu_btnBack"; the levels reach the store with the next profile save
//
// At level 10 a row shows "MAX" and its add button is hidden. The coin counter and the gauges
// roll to their new values; on opening and after a dialog over the shop they start from the
// coins at once. On tall screens the whole document stands 44 points higher, as the other
// dialogs do.
//
// Opening, as the main menu, the settings panel and the level-over dialog do:
//   auto* d = PowerUpDialog::initWithTarget(this, callfuncO_selector(Owner::powerUpClicked));
//   addChild(d, ZQDialog::kDialogZOrder);  d->playStyleIn(ZQDialogStyleInFromLeft);
#pragma once

#include <string>
#include <vector>

#include "ZQFramework.x5/ZQDialog.h"
#include "profile/PowerUps.h"

class Player;
class ZQLabelBMFont;
class ZQProgressRadial;
class ZQScoreCounter;

class PowerUpDialog : public ZQDialog {
 public:
  static constexpr const char* kLevelName = "pu";
  static constexpr const char* kBackButton = "pu_btnBack";
  static constexpr const char* kBuyCoinsButton = "pu_btnBuyCoins";
  static constexpr const char* kQuestion = "Upgrade %s\nfor %d coins?";

  // The unique names of one item's row.
  struct RowNames {
    const char* addButton;
    const char* infoButton;
    const char* priceLabel;
    const char* gauge;
  };
  static const RowNames kRows[PowerUps::kItemCount];

  static PowerUpDialog* initWithTarget(engine::Ref* target, engine::SelCallFuncO callback);
  // The price of the next level for a gauge value (PowerUps::getItemCost).
  static int getItemCost(float value) { return PowerUps::getItemCost(value); }

  void setupDialog() override;
  void ZQButtonClickedForUniqueName(std::string uniqueName) override;
  // Escape (the Back key) leaves the shop as its back button does.
  std::string backButtonName() const override { return kBackButton; }
  std::vector<std::string> peekingPartNames() const override { return {"pu_title"}; }

  void refreshGUIValues();
  // Asks whether to buy the remembered item for `price` coins.
  void confirmPurchase(const char* title, int price);
  // The question's answer: "btnYes" buys.
  void purchaseCompleted(engine::Ref* answer);
  void showItemDetail(int item);
  void showItemDetailCompleted(engine::Ref* name);
  void creditsDialogClosed(engine::Ref* name);
  // The answer to the offer of the coin store made when an upgrade costs more than the coins.
  void coinStoreAnswered(engine::Ref* answer);

  ZQScoreCounter* creditCounter() const { return m_creditCounter; }
  ZQLabelBMFont* priceLabel(int item) const;
  ZQProgressRadial* gauge(int item) const;

 protected:
  friend class ZQDialog;
  PowerUpDialog() = default;

 private:
  void tryPurchase(int item);
  // The counter at once at the coins, then the rows (after a dialog over the shop).
  void refreshFromCoins();

  Player* m_player = nullptr;  // the profile singleton
  ZQScoreCounter* m_creditCounter = nullptr;  // not owned: widgets of the document
  ZQLabelBMFont* m_priceLabels[PowerUps::kItemCount] = {};
  ZQProgressRadial* m_gauges[PowerUps::kItemCount] = {};
  int m_item = -1;  // the item asked about, until the answer
  int m_price = 0;
  bool m_closing = false;  // "pu_btnBack" was taken: later touches do nothing
};

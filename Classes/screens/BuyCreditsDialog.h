// The coin store (document "iap"), opened from the power-up shop and the power-up detail with
// "pu_btnBuyCoins": the player's coins ("lblCredits") and six coin packs, each a label
// "iapItem%d" reading "%d\nStar\nCoins" and a button "iapBuyItem%d". Coins are not sold in this
// game: a pack button changes nothing and says so in a toast.
// "iap_btnBack" zooms the store out (0.5 s) and reports "iap_btnBack"; the openers then show
// the coins again.
//
// Opening:
//   auto* d = BuyCreditsDialog::initWithTarget(this, callfuncO_selector(Owner::creditsClosed));
//   addChild(d, ZQDialog::kDialogZOrder);  d->playStyleIn(ZQDialogStyleInZoom);
#pragma once

#include <string>

#include "ZQFramework.x5/ZQDialog.h"

class BuyCreditsDialog : public ZQDialog {
 public:
  static constexpr const char* kLevelName = "iap";
  static constexpr const char* kBackButton = "iap_btnBack";
  static constexpr const char* kBuyButtonPrefix = "iapBuyItem";
  static constexpr const char* kPackText = "%d\nStar\nCoins";
  static constexpr int kPackCount = 6;
  static constexpr int kPacks[kPackCount] = {1000, 2200, 3500, 5000, 6200, 15000};

  // Asked when an upgrade costs more than the player has: the coins missing, then the store.
  static constexpr const char* kShortOfCoins = "You need %d more\nStar Coins.\nVisit the coin store?";

  static BuyCreditsDialog* initWithTarget(engine::Ref* target, engine::SelCallFuncO callback);
  // The store over `opener` (the shop or the item detail), zoomed in; `closed` gets its
  // "iap_btnBack". Null (logged) when it cannot be made.
  static BuyCreditsDialog* openOver(ZQDialog* opener, engine::SelCallFuncO closed);
  // When `credits` are fewer than `price`, asks over `opener` whether to visit the coin store
  // (kShortOfCoins, no coins taken); `answered` gets the answer. True when it asked.
  static bool offerWhenShort(ZQDialog* opener, engine::SelCallFuncO answered, int credits, int price);

  void setupDialog() override;
  void ZQButtonClickedForUniqueName(std::string uniqueName) override;
  // Escape (the Back key) leaves the store as its back button does.
  std::string backButtonName() const override { return kBackButton; }

 protected:
  friend class ZQDialog;
  BuyCreditsDialog() = default;

 private:
  bool m_closing = false;
};

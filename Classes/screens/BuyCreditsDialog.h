// The coin store (document "iap"), opened from the power-up shop and the power-up detail with
// "pu_btnBuyCoins": the player's coins ("lblCredits") and six coin packs, each a label
// "iapItem%d" reading "%d\nStar\nCoins" and a button "iapBuyItem%d". Coins are not sold in this
// game: the pack buttons are shown and answer a touch like any button, but change nothing.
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
  static constexpr const char* kPackText = "%d\nStar\nCoins";
  static constexpr int kPackCount = 6;
  static constexpr int kPacks[kPackCount] = {1000, 2200, 3500, 5000, 6200, 15000};

  static BuyCreditsDialog* initWithTarget(engine::Ref* target, engine::SelCallFuncO callback);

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

// The economy's dialogs over a screen, driven by taps on their buttons: the power-up shop's rows
// and purchases through the yes/no question, the item detail and what the shop shows after it,
// the coin store, and where their pieces stand on the 480- and 568-point designs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ZQFramework.x5/ZQButton.h"
#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "ZQFramework.x5/ZQProgressRadial.h"
#include "ZQFramework.x5/ZQScoreCounter.h"
#include "dialog_fixture.h"
#include "engine/sprite_batch_node.h"
#include "profile/PowerUps.h"
#include "screens/BuyCreditsDialog.h"
#include "screens/PowerUpDetail.h"
#include "screens/PowerUpDialog.h"
#include "screens/Toast.h"
#include "screens/YNDialog.h"
#include "support/log_capture.h"

namespace dialogs_test {
namespace {

constexpr int kClickFrames = 20;  // a button's clicked animation before it reports

// The last dialog of type T among the descendants of `root` (the one drawn on top), or null.
template <class T>
T* topmost(engine::Node* root) {
  T* found = nullptr;
  for (engine::Node* child : root->getChildren()) {
    if (auto* hit = dynamic_cast<T*>(child)) found = hit;
    if (T* deeper = topmost<T>(child)) found = deeper;
  }
  return found;
}

class PowerUpTest : public DialogTest {
 protected:
  PowerUpDialog* openShop() {
    PowerUpDialog* shop = PowerUpDialog::initWithTarget(opener, closed());
    EXPECT_NE(shop, nullptr);
    opener->addChild(shop, ZQDialog::kDialogZOrder);
    shop->playStyleIn(ZQDialogStyleInFromLeft);
    seconds(0.6f);
    return shop;
  }
  template <class T>
  T* top() {
    return topmost<T>(scene);
  }
  static leveldoc::LevelSprite* named(ZQLayerLHPhysic* layer, const std::string& name) {
    leveldoc::LevelSprite* sprite = layer->levelLoader()->spriteWithUniqueName(name);
    EXPECT_NE(sprite, nullptr) << name;
    return sprite;
  }
  // A tap on the button and its clicked animation; then `settle` seconds for what it opens.
  static void press(ZQLayerLHPhysic* layer, const std::string& name, float settle = 0.6f) {
    leveldoc::LevelSprite* button = named(layer, name);
    if (button == nullptr) return;
    tap(worldOf(button));
    frames(kClickFrames);
    seconds(settle);
  }
  static std::string textOf(ZQLayerLHPhysic* layer, const std::string& name) {
    auto* label = dynamic_cast<ZQLabelBMFont*>(layer->levelLoader()->spriteWithUniqueName(name));
    return label ? label->getString() : "<no label " + name + ">";
  }
  // The add button of an item, asked, then the question answered with `answer`; false when no
  // question came up.
  bool buyInShop(PowerUpDialog* shop, int item, const char* answer = "btnYes") {
    press(shop, PowerUpDialog::kRows[item].addButton);
    YNDialog* question = top<YNDialog>();
    if (question == nullptr) return false;
    press(question, answer, 1.0f);  // the question slides down (0.6 s), then reports
    return true;
  }
};

TEST_F(PowerUpTest, PricesFollowTheLevelAndEndAtMax) {
  int total = 0;
  for (int level = 1; level <= 9; ++level) {
    SCOPED_TRACE(level);
    const int price = PowerUps::getItemCost(PowerUps::gaugeValue(level));
    EXPECT_EQ(price, PowerUps::kPrices[level - 1]);
    total += price;
  }
  EXPECT_EQ(total, 12700);
  EXPECT_EQ(PowerUps::getItemCost(1.0f), PowerUps::kNoPrice);
  EXPECT_EQ(PowerUps::getItemCost(std::nanf("")), PowerUps::kNoPrice);
  EXPECT_EQ(PowerUps::getItemCost(-0.5f), 10);
}

TEST_F(PowerUpTest, NineCoinsBuyNothingAndTenBuyTheShieldCapacity) {
  player->credits = 9;
  PowerUpDialog* shop = openShop();
  for (int item = 0; item < PowerUps::kItemCount; ++item) {
    EXPECT_EQ(shop->priceLabel(item)->getString(), "10") << item;
    EXPECT_FLOAT_EQ(shop->gauge(item)->targetValue(), 0.0f) << item;
    // Short of coins: the coin store is offered instead of the upgrade.
    press(shop, PowerUpDialog::kRows[item].addButton);
    YNDialog* offer = top<YNDialog>();
    ASSERT_NE(offer, nullptr) << item;
    EXPECT_EQ(textOf(offer, "message"), "You need 1 more\nStar Coins.\nVisit the coin store?");
    press(offer, "btnNo", 1.0f);
    EXPECT_EQ(top<BuyCreditsDialog>(), nullptr) << item;
  }
  EXPECT_EQ(player->credits, 9);
  EXPECT_EQ(player->shieldCapacity, 1);

  player->credits = 10;
  player->gameShieldCount = 0;
  press(shop, PowerUpDialog::kRows[SHIELD_FUEL_CELL].addButton);
  YNDialog* question = top<YNDialog>();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->getParent(), shop);
  EXPECT_EQ(textOf(question, "message"), "Upgrade Shield Capacity\nfor 10 coins?");
  press(question, "btnYes", 1.0f);
  EXPECT_EQ(top<YNDialog>(), nullptr);
  EXPECT_EQ(player->credits, 0);
  EXPECT_EQ(player->shieldCapacity, 2);
  EXPECT_EQ(player->gameShieldCount, 2);  // filled to the new capacity
  EXPECT_EQ(shop->priceLabel(SHIELD_FUEL_CELL)->getString(), "40");
  EXPECT_FLOAT_EQ(shop->gauge(SHIELD_FUEL_CELL)->targetValue(), 1.0f / 9.0f);
  seconds(2);
  EXPECT_EQ(shop->creditCounter()->currentValue(), 0);
  EXPECT_TRUE(opener->names.empty()) << "the shop stays open";
}

// "+" in the shop and UPGRADE in an item's detail, each short of coins: Yes to the offer opens
// the coin store over that dialog, whose BUY tells the player coins are not sold here.
TEST_F(PowerUpTest, ShortOfCoinsTheShopAndTheDetailOfferTheCoinStore) {
  player->credits = 25;
  player->laserGenerator = 2;  // 40 coins for its next level
  PowerUpDialog* shop = openShop();
  press(shop, PowerUpDialog::kRows[LASER_GENERATOR].addButton);
  YNDialog* offer = top<YNDialog>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(textOf(offer, "message"), "You need 15 more\nStar Coins.\nVisit the coin store?");
  press(offer, "btnYes", 1.0f);
  BuyCreditsDialog* store = top<BuyCreditsDialog>();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->getParent(), shop);
  seconds(0.6f);  // zoomed in
  press(store, "iapBuyItem0", 0.1f);
  ASSERT_NE(Toast::current(), nullptr);
  EXPECT_EQ(Toast::current()->text(), Toast::kNoCoinStore);
  EXPECT_EQ(top<BuyCreditsDialog>(), store);  // still open, coins unchanged
  EXPECT_EQ(player->credits, 25);
  seconds(Toast::kShownSeconds + Toast::kFadeSeconds + 0.1f);
  EXPECT_EQ(Toast::current(), nullptr);  // the toast has gone by itself
  press(store, BuyCreditsDialog::kBackButton, 1.0f);
  EXPECT_EQ(top<BuyCreditsDialog>(), nullptr);

  PowerUpDetail* detail = PowerUpDetail::initWithTarget(opener, closed());
  ASSERT_NE(detail, nullptr);
  detail->setItem(LASER_GENERATOR);
  opener->addChild(detail, ZQDialog::kDialogZOrder);
  seconds(0.6f);
  press(detail, PowerUpDetail::kBuyButton);
  offer = top<YNDialog>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(textOf(offer, "message"), "You need 15 more\nStar Coins.\nVisit the coin store?");
  press(offer, "btnYes", 1.0f);
  ASSERT_NE(top<BuyCreditsDialog>(), nullptr);
  EXPECT_EQ(top<BuyCreditsDialog>()->getParent(), detail);
  EXPECT_EQ(player->laserGenerator, 2);
}

// A lower dialog's title tab would peek out above the top one's frame: it hides while any dialog
// lies over its dialog and comes back when the last one has gone.
TEST_F(PowerUpTest, TitleTabsHideWhileADialogLiesOverTheirDialog) {
  PowerUpDialog* shop = openShop();
  auto shown = [](ZQLayerLHPhysic* layer, const char* name) {
    leveldoc::LevelSprite* part = named(layer, name);
    return part != nullptr && part->isVisible();
  };
  EXPECT_TRUE(shown(shop, "pu_title"));
  press(shop, PowerUpDialog::kBuyCoinsButton);
  BuyCreditsDialog* store = top<BuyCreditsDialog>();
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(shown(shop, "pu_title"));
  press(store, BuyCreditsDialog::kBackButton, 1.0f);
  ASSERT_EQ(top<BuyCreditsDialog>(), nullptr);
  EXPECT_TRUE(shown(shop, "pu_title"));

  // The detail over the shop, the coin store over the detail: each lower tab hides.
  press(shop, PowerUpDialog::kRows[LASER_FUEL_CELL].infoButton);
  PowerUpDetail* detail = top<PowerUpDetail>();
  ASSERT_NE(detail, nullptr);
  EXPECT_FALSE(shown(shop, "pu_title"));
  EXPECT_TRUE(shown(detail, "pud_titleBg"));
  EXPECT_TRUE(shown(detail, "lblItemName"));
  press(detail, PowerUpDetail::kBuyCoinsButton);
  store = top<BuyCreditsDialog>();
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(shown(detail, "pud_titleBg"));
  EXPECT_FALSE(shown(detail, "lblItemName"));
  press(store, BuyCreditsDialog::kBackButton, 1.0f);
  ASSERT_EQ(top<BuyCreditsDialog>(), nullptr);
  EXPECT_TRUE(shown(detail, "pud_titleBg"));
  EXPECT_TRUE(shown(detail, "lblItemName"));
  EXPECT_FALSE(shown(shop, "pu_title")) << "the detail still lies over the shop";
  press(detail, PowerUpDetail::kBackButton, 1.0f);
  ASSERT_EQ(top<PowerUpDetail>(), nullptr);
  EXPECT_TRUE(shown(shop, "pu_title"));
}

TEST_F(PowerUpTest, AnyAnswerButYesLeavesCoinsAndLevels) {
  player->credits = 100;
  PowerUpDialog* shop = openShop();
  ASSERT_TRUE(buyInShop(shop, LASER_GENERATOR, "btnNo"));
  // Whatever else a question could report, and a report that is not a name at all.
  shop->purchaseCompleted(ZQRefString::create("pu_btnBack"));
  shop->purchaseCompleted(ZQRefString::create(""));
  shop->purchaseCompleted(nullptr);
  EXPECT_EQ(player->credits, 100);
  EXPECT_EQ(player->laserGenerator, 1);
  EXPECT_EQ(shop->priceLabel(LASER_GENERATOR)->getString(), "10");
}

TEST_F(PowerUpTest, LevelNineCosts4800ThenShowsMaxWithTheAddButtonHidden) {
  player->laserPower = 9;
  player->credits = 5000;
  PowerUpDialog* shop = openShop();
  EXPECT_EQ(shop->priceLabel(POLARIZER)->getString(), "4800");
  ASSERT_TRUE(buyInShop(shop, POLARIZER));
  EXPECT_EQ(player->laserPower, 10);
  EXPECT_EQ(player->credits, 200);
  EXPECT_EQ(shop->priceLabel(POLARIZER)->getString(), "MAX");
  EXPECT_FLOAT_EQ(shop->gauge(POLARIZER)->targetValue(), 1.0f);
  leveldoc::LevelSprite* add = named(shop, PowerUpDialog::kRows[POLARIZER].addButton);
  EXPECT_FALSE(add->isVisible());
  // Nothing at level 10 can be bought, by touch or by name.
  player->credits = 99999;
  EXPECT_FALSE(buyInShop(shop, POLARIZER));
  shop->ZQButtonClickedForUniqueName(PowerUpDialog::kRows[POLARIZER].addButton);
  frames(1);
  EXPECT_EQ(top<YNDialog>(), nullptr);
  EXPECT_EQ(player->laserPower, 10);
  EXPECT_EQ(player->credits, 99999);
}

TEST_F(PowerUpTest, DetailShowsTheItemAndItsPurchaseReachesTheShopAsItCloses) {
  player->credits = 50;
  PowerUpDialog* shop = openShop();
  press(shop, PowerUpDialog::kRows[LASER_GENERATOR].infoButton);
  PowerUpDetail* detail = top<PowerUpDetail>();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->getParent(), shop);
  EXPECT_EQ(detail->item(), LASER_GENERATOR);
  EXPECT_EQ(textOf(detail, "lblItemName"), "Laser Generator");
  EXPECT_EQ(textOf(detail, "lblItemDescription"),
            "Upgrade for restoring\nlaser gun power\nmore rapidly");
  EXPECT_EQ(textOf(detail, "lblItemCost"), "10");
  ASSERT_NE(detail->icon(), nullptr);
  EXPECT_EQ(detail->icon()->getParent(), detail);
  EXPECT_EQ(detail->icon()->getPosition(), named(detail, "pu_base")->getPosition());
  EXPECT_FLOAT_EQ(detail->icon()->getScale(), 1.46f);
  ASSERT_NE(detail->picture(), nullptr);
  EXPECT_EQ(detail->picture()->getParent(), detail->levelLoader()->batchWithUniqueName("pu"));
  EXPECT_EQ(detail->picture()->getPosition(), engine::Vec2(160, 139));
  EXPECT_EQ(detail->picture()->getZOrder(), 1);

  press(detail, "btnItemBuy");
  YNDialog* question = top<YNDialog>();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(textOf(question, "message"), "Upgrade Laser Generator\nfor 10 coins?");
  press(question, "btnYes", 1.0f);
  EXPECT_EQ(player->laserGenerator, 2);
  EXPECT_EQ(player->credits, 40);
  EXPECT_EQ(textOf(detail, "lblItemCost"), "40");
  // The shop below still shows the old figures until the detail closes.
  EXPECT_EQ(shop->priceLabel(LASER_GENERATOR)->getString(), "10");

  press(detail, "pu_btnBack", 0.5f);  // zooms out in 0.5 s, then reports
  frames(2);
  EXPECT_EQ(top<PowerUpDetail>(), nullptr);
  EXPECT_EQ(shop->creditCounter()->currentValue(), 40);
  EXPECT_EQ(shop->priceLabel(LASER_GENERATOR)->getString(), "40");
  EXPECT_FLOAT_EQ(shop->gauge(LASER_GENERATOR)->targetValue(), 1.0f / 9.0f);
  EXPECT_TRUE(opener->names.empty());
}

TEST_F(PowerUpTest, DetailAtLevelTenShowsMaxAndHidesItsBuyButton) {
  player->shieldGenerator = 10;
  player->credits = 99999;
  PowerUpDialog* shop = openShop();
  shop->showItemDetail(SHIELD_GENERATOR);
  seconds(0.6f);
  PowerUpDetail* detail = top<PowerUpDetail>();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(textOf(detail, "lblItemCost"), "MAX");
  EXPECT_FALSE(named(detail, "btnItemBuy")->isVisible());
  detail->ZQButtonClickedForUniqueName("btnItemBuy");
  frames(1);
  EXPECT_EQ(top<YNDialog>(), nullptr);
  EXPECT_EQ(player->credits, 99999);
}

TEST_F(PowerUpTest, CoinStorePacksChangeNothingAndItsCloseRefreshesTheCoins) {
  player->credits = 30;
  PowerUpDialog* shop = openShop();
  press(shop, "pu_btnBuyCoins");
  BuyCreditsDialog* store = top<BuyCreditsDialog>();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->getParent(), shop);
  EXPECT_EQ(textOf(store, "iapItem0"), "1000\nStar\nCoins");
  EXPECT_EQ(textOf(store, "iapItem5"), "15000\nStar\nCoins");
  auto* coins = dynamic_cast<ZQScoreCounter*>(named(store, "lblCredits"));
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->currentValue(), 30);
  for (int pack = 0; pack < BuyCreditsDialog::kPackCount; ++pack) {
    press(store, "iapBuyItem" + std::to_string(pack), 0.2f);
  }
  EXPECT_EQ(top<BuyCreditsDialog>(), store) << "the store stays open";
  EXPECT_EQ(player->credits, 30);

  player->credits = 75;  // as a gift accepted meanwhile would
  press(store, "iap_btnBack", 0.5f);
  frames(2);
  EXPECT_EQ(top<BuyCreditsDialog>(), nullptr);
  EXPECT_EQ(shop->creditCounter()->currentValue(), 75);
}

TEST_F(PowerUpTest, BackSlidesOutRightThenReportsItsName) {
  PowerUpDialog* shop = openShop();
  press(shop, "pu_btnBack", 0.35f);
  EXPECT_GT(shop->getPositionX(), 0.0f);  // on its way out to the right
  EXPECT_TRUE(opener->names.empty());
  seconds(0.25f);
  ASSERT_EQ(opener->names.size(), 1u);
  EXPECT_EQ(opener->names[0], "pu_btnBack");
  frames(2);
  EXPECT_EQ(top<PowerUpDialog>(), nullptr);
  EXPECT_TRUE(opener->isGUIEnabled());
}

// Each dialog on both designs: the 568-point screen shows the 480-point layout 44 points higher,
// with the pieces the code places (the detail's picture) moved alike.
class PowerUpScreensTest : public PowerUpTest, public testing::WithParamInterface<bool> {};

TEST_P(PowerUpScreensTest, DocumentsStandInTheMiddleOfEitherScreenWithoutAComplaint) {
  LogCapture log;
  const bool tall = GetParam();
  if (tall) useScreen(kTallPhone);
  const float up = tall ? 44.0f : 0.0f;
  PowerUpDialog* shop = openShop();
  EXPECT_FLOAT_EQ(named(shop, "pu_title")->getPositionY(), 452 + up);
  EXPECT_FLOAT_EQ(named(shop, "pu_btnBack")->getPositionY(), 50 + up);
  shop->showItemDetail(GUIDING_SYSTEM);
  seconds(0.6f);
  PowerUpDetail* detail = top<PowerUpDetail>();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->picture()->getPosition(), engine::Vec2(160, 139 + up));
  EXPECT_EQ(detail->icon()->getPosition(), named(detail, "pu_base")->getPosition());
  EXPECT_FLOAT_EQ(named(detail, "pu_base")->getPositionY(), 318 + up);
  detail->ZQButtonClickedForUniqueName("pu_btnBuyCoins");
  seconds(0.6f);
  BuyCreditsDialog* store = top<BuyCreditsDialog>();
  ASSERT_NE(store, nullptr);
  EXPECT_FLOAT_EQ(named(store, "iap_btnBack")->getPositionY(), 50 + up);
  EXPECT_TRUE(log.lines.empty()) << log.all();  // every name and frame the code asks for is there
}

INSTANTIATE_TEST_SUITE_P(ShortAndTall, PowerUpScreensTest, testing::Bool());

}  // namespace
}  // namespace dialogs_test

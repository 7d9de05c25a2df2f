// Upgrades bought in the middle of a game, through the settings panel's power-up button: a
// capacity fills the charges in hand, which the board shows as soon as the player is back, and
// a generator never leaves a charge under way waiting longer than its new period.
#include <gtest/gtest.h>

#include "BoardFlowFixture.h"
#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "ZQFramework.x5/ZQProgressBar.h"
#include "ZQFramework.x5/ZQProgressMeter.h"
#include "profile/PowerUps.h"
#include "screens/GameSettingsDialog.h"
#include "screens/PowerUpDialog.h"
#include "screens/YNDialog.h"

namespace gameflow_test {
namespace {

class PowerUpInGameTest : public BoardFlowTest {
 protected:
  // The board's settings panel, its power-up button, the item's add button and Yes; then the
  // shop's Back, which closes the panel too. Leaves the board in play again.
  void buyThroughTheSettings(int item) {
    tapNode(board->namedSprite("st_btnSettings"));
    GameSettingsDialog* settings = boardChild<GameSettingsDialog>();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(runUntil([&] { return settings->isGUIEnabled(); }, 1));
    tapNode(settings->levelLoader()->spriteWithUniqueName("st_btnPu"));
    PowerUpDialog* shop = nullptr;
    ASSERT_TRUE(runUntil([&] { return (shop = childOf<PowerUpDialog>(settings)) != nullptr; }, 1));
    ASSERT_TRUE(runUntil([&] { return shop->isGUIEnabled(); }, 1));
    tapNode(shop->levelLoader()->spriteWithUniqueName(PowerUpDialog::kRows[item].addButton));
    YNDialog* question = nullptr;
    ASSERT_TRUE(runUntil([&] { return (question = childOf<YNDialog>(shop)) != nullptr; }, 1));
    pressButton(question, "btnYes");
    frames(1);
    pressButton(shop, "pu_btnBack");
    frames(2);
    EXPECT_EQ(boardChild<GameSettingsDialog>(), nullptr) << "the panel closes with the shop";
    EXPECT_FALSE(board->isSettingsOpen);
  }
  template <class T>
  static T* childOf(engine::Node* parent) {
    for (engine::Node* child : parent->getChildren()) {
      if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
  }
};

TEST_F(PowerUpInGameTest, LaserCapacityWithOneOfThreeInHandLeavesFourOfFour) {
  player->laserCapacity = 3;
  player->credits = 100;
  startPlaying();
  player->gameLaserCount = 1;
  board->showLaserCharges();
  ASSERT_NEAR(board->laserPointer->value(), 1.0f / 3.0f, 1e-5f);

  buyThroughTheSettings(LASER_FUEL_CELL);
  EXPECT_EQ(player->credits, 0);
  EXPECT_EQ(player->laserCapacity, 4);
  EXPECT_EQ(player->gameLaserCount, 4);
  EXPECT_FLOAT_EQ(board->laserPointer->value(), 1.0f);  // shown at once, back on the board
  EXPECT_TRUE(board->isBoardActive);
  EXPECT_TRUE(isAtRest());
}

TEST_F(PowerUpInGameTest, ShieldCapacityWithOneOfThreeInHandFillsTheShieldDisplay) {
  player->shieldCapacity = 3;
  player->credits = 100;
  startPlaying();
  player->gameShieldCount = 1;
  board->hudSetShieldDisplay(2.0f / 4.0f);

  buyThroughTheSettings(SHIELD_FUEL_CELL);
  EXPECT_EQ(player->shieldCapacity, 4);
  EXPECT_EQ(player->gameShieldCount, 4);
  EXPECT_FLOAT_EQ(board->shieldBatteryDisplay->targetValue(), 1.0f);
}

TEST_F(PowerUpInGameTest, AnEmptyGunBoughtFullIsLitAndItsTimerHidden) {
  player->credits = 10;
  startPlaying();
  player->gameLaserCount = 0;
  board->checkAutoRecharge(1.0f);
  ASSERT_TRUE(board->refillTimer->isVisible());

  buyThroughTheSettings(LASER_FUEL_CELL);
  EXPECT_EQ(player->gameLaserCount, 2);
  EXPECT_FALSE(board->refillTimer->isVisible());
  EXPECT_EQ(board->laserPointer->getColor(), (engine::Color3B{255, 255, 255}));
}

// The refill clocks read the new period at once; a charge under way keeps what is left of its
// wait unless that is longer than the new period.
TEST_F(PowerUpInGameTest, AGeneratorShortensTheWaitOfTheChargeUnderWay) {
  struct Case {
    int item;
    float left, expected;
  } cases[] = {{LASER_GENERATOR, 440, 420}, {LASER_GENERATOR, 100, 100},
               {SHIELD_GENERATOR, 449, 420}, {SHIELD_GENERATOR, 30, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    player->laserGenerator = player->shieldGenerator = 1;
    player->laserNextRefillTime = player->shieldNextRefillTime = c.left;
    player->credits = 10;
    ASSERT_TRUE(PowerUps::purchase(*player, c.item, 10));
    const float next = c.item == LASER_GENERATOR ? player->laserNextRefillTime
                                                 : player->shieldNextRefillTime;
    EXPECT_FLOAT_EQ(next, c.expected);
  }
  // The laser clock then counts the new period for the next charge.
  player->laserGenerator = 2;
  player->laserCapacity = 2;
  player->gameLaserCount = 0;
  player->laserNextRefillTime = 0.5f;
  EXPECT_FLOAT_EQ(player->getLaserNextRefillTimeInSeconds(1.0f), 0.0f);
  EXPECT_FLOAT_EQ(player->laserNextRefillTime, Player::refillPeriodForGenerator(2));
}

TEST_F(PowerUpInGameTest, PurchasesThatCannotBePaidOrNamedChangeNothing) {
  LogCapture log;
  player->credits = 39;
  player->shieldCapacity = 2;
  EXPECT_FALSE(PowerUps::purchase(*player, SHIELD_FUEL_CELL, 40));
  EXPECT_FALSE(PowerUps::purchase(*player, 6, 0));
  EXPECT_FALSE(PowerUps::purchase(*player, -1, 0));
  EXPECT_FALSE(PowerUps::purchase(*player, POLARIZER, -10));
  player->laserAiming = 10;
  EXPECT_FALSE(PowerUps::purchase(*player, GUIDING_SYSTEM, 0));
  EXPECT_EQ(player->credits, 39);
  EXPECT_EQ(player->shieldCapacity, 2);
  EXPECT_EQ(player->laserPower, 1);
  EXPECT_EQ(player->laserAiming, 10);
  EXPECT_EQ(log.countText("PowerUps: no purchase of item"), 3);
}

}  // namespace
}  // namespace gameflow_test

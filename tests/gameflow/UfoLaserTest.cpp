// UFOs landing after a move, the laser gun fired by its button, and the refill clocks with the
// gun's and the shield's displays.
#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "ZQFramework.x5/ZQProgressBar.h"
#include "ZQFramework.x5/ZQProgressMeter.h"
#include "gameflow/BoardFlowFixture.h"

using namespace gameflow_test;

namespace {

class UfoLaserTest : public BoardFlowTest {
 protected:
  int ufoCount() const {
    int n = 0;
    for (const std::string& row : grid()) n += static_cast<int>(std::count(row.begin(), row.end(), 'U'));
    return n;
  }
  // The darkening the laser puts over the screen, or null.
  engine::Node* darkening() const {
    for (engine::Node* child : board->getChildren()) {
      if (child->getZOrder() == GameBoard::kDarkenZ) return child;
    }
    return nullptr;
  }
  void landPending(int count) {
    board->pendingSpecialTiles = count;
    board->effectDelay = 0;
    board->getFSM()->changeState(GameBoard::kDropSpecialTilesState);
  }
  engine::Node* gun() const { return board->namedSprite("gp_laserGunPlate"); }
};

}  // namespace

TEST_F(UfoLaserTest, PendingUFOsLandFromAboveTheScreenOneStepApart) {
  startPlaying();
  setBoard({"012301230123"});
  landPending(2);
  EXPECT_EQ(state(), GameBoard::kWaitForTouchState);
  EXPECT_EQ(board->pendingSpecialTiles, 0);
  ASSERT_EQ(ufoCount(), 2);
  std::vector<TileClass*> ufos;
  for (int x = 0; x < 12; ++x) {
    for (int y = 0; y < 13; ++y) {
      if (board->tileAt(x, y) && board->tileAt(x, y)->isSpecial()) ufos.push_back(board->tileAt(x, y));
    }
  }
  // Both start 17 rows above their cells; the first waits 0.08 s, the second 0.16 s.
  std::vector<engine::Vec2> start;
  for (TileClass* ufo : ufos) start.push_back(ufo->getPosition());
  seconds(0.12f);
  const int moved = (ufos[0]->getPosition() != start[0]) + (ufos[1]->getPosition() != start[1]);
  EXPECT_EQ(moved, 1);
  ASSERT_TRUE(runUntil([&] { return board->isBoardStable(); }, 3));
  EXPECT_EQ(grid()[12], "012301230123");
  EXPECT_EQ(ufoCount(), 2);
}

TEST_F(UfoLaserTest, UFOsAreLostWhenNoColumnHasItsSecondRowFree) {
  LogCapture log;
  startPlaying();
  std::vector<std::string> full;
  for (int y = 1; y < 13; ++y) full.push_back(y % 2 ? "012301230123" : "230123012301");
  setBoard(full);
  landPending(2);
  EXPECT_EQ(ufoCount(), 0);
  EXPECT_EQ(state(), GameBoard::kWaitForTouchState);
  EXPECT_EQ(log.count("GameBoard: no column can take a UFO; it is lost"), 2);
}

struct ShotCase {
  int power;
  int aiming;
  int hits;  // on a board whose two bottom rows are all of the target colour
};

class LaserShotTest : public UfoLaserTest, public testing::WithParamInterface<ShotCase> {};

TEST_P(LaserShotTest, GunButtonFiresPowerTimesThreeStarsOfTheTargetColour) {
  startPlaying();
  player->laserPower = GetParam().power;
  player->laserAiming = GetParam().aiming;
  player->gameLaserCount = 1;
  player->laserCapacity = 2;
  setBoard({"111111111111", "000000000000", "000000000000"});
  tapNode(gun());
  EXPECT_EQ(player->gameLaserCount, 0);
  EXPECT_FLOAT_EQ(board->laserPointer->value(), 0.0f);
  EXPECT_EQ(state(), GameBoard::kDropTilesState);
  EXPECT_NE(darkening(), nullptr);
  // A hit star bursts (and leaves its cell) when its turn comes: count the stars still standing.
  int standing[2] = {0, 0};
  for (int x = 0; x < 12; ++x) {
    for (int y = 0; y < 13; ++y) {
      TileClass* tile = board->tileAt(x, y);
      if (tile && !tile->isDeleting) ++standing[tile->subType];
    }
  }
  EXPECT_EQ(24 - standing[0], GetParam().hits);
  EXPECT_EQ(standing[1], 12);  // never a star of another colour
  int points = 0;  // the k-th star hit scores k x k at multiplier 1
  for (int k = 1; k <= GetParam().hits; ++k) points += k * k;
  EXPECT_EQ(player->levelScore, points);
  seconds(2);
  EXPECT_EQ(darkening(), nullptr);  // faded out and gone
}

INSTANTIATE_TEST_SUITE_P(PowerAndAiming, LaserShotTest,
                         testing::Values(ShotCase{1, 10, 3}, ShotCase{4, 10, 12},
                                         ShotCase{6, 10, 18}));

// A UFO resting on a star the laser hits is shot down with it and counts for the level.
TEST_F(UfoLaserTest, LaserShootsDownTheUFOOnAStarItHits) {
  startPlaying();
  player->laserPower = 1;  // three stars
  player->laserAiming = 10;
  player->gameLaserCount = 1;
  player->levelSpecialTileEarned = 0;
  setBoard({"U", "0", "0", "0"});
  TileClass* ufo = board->tileAt(0, 9);
  ASSERT_TRUE(ufo && ufo->isSpecial());
  tapNode(gun());
  EXPECT_EQ(player->levelSpecialTileEarned, 1);
  EXPECT_NE(board->tileAt(0, 9), ufo);  // it left its cell at once
}

// A UFO lands only in a column whose stars are at rest: one still settling could move under it.
TEST_F(UfoLaserTest, AUFOLandsOnlyInAColumnThatIsAtRest) {
  startPlaying();
  for (int drop = 0; drop < 4; ++drop) {  // four random starting columns
    setBoard(std::vector<std::string>(4, "012301230123"));
    for (int x = 0; x < 12; ++x) {
      if (x != 7) board->tileAt(x, 12)->isMoving = true;  // settling
    }
    ASSERT_TRUE(board->dropOneSpecialTile());
    TileClass* ufo = board->tileAt(7, 8);
    EXPECT_TRUE(ufo && ufo->isSpecial()) << "drop " << drop << "\n" << testing::PrintToString(grid());
  }
}

TEST_F(UfoLaserTest, GunWithoutChargeDoesNothingNotEvenTheShake) {
  startPlaying();
  player->gameLaserCount = 0;
  const std::vector<std::string> before = grid();
  const engine::Vec2 at = board->getPosition();
  tapNode(gun());
  EXPECT_EQ(board->numberOfRunningActions(), 0u);
  EXPECT_EQ(board->getPosition(), at);
  EXPECT_EQ(darkening(), nullptr);
  EXPECT_EQ(deletingCount(), 0);
  EXPECT_EQ(grid(), before);
  EXPECT_EQ(state(), GameBoard::kWaitForTouchState);
}

TEST_F(UfoLaserTest, EmptyLaserShowsTheTimerGreyThenARefillRestoresAndBlinksTheGun) {
  startPlaying();
  player->gameLaserCount = 0;
  player->laserCapacity = 2;
  player->laserNextRefillTime = 65.5f;
  board->checkAutoRecharge(1.0f);
  ASSERT_NE(board->refillTimer, nullptr);
  EXPECT_TRUE(board->refillTimer->isVisible());
  EXPECT_EQ(board->refillTimer->getString(), "01:04");
  EXPECT_EQ(gun()->getColor(), (engine::Color3B{128, 128, 128}));
  EXPECT_EQ(board->laserPointer->getColor(), (engine::Color3B{128, 128, 128}));

  board->checkAutoRecharge(65.0f);  // the clock runs out: one charge
  EXPECT_EQ(player->gameLaserCount, 1);
  EXPECT_FALSE(board->refillTimer->isVisible());
  EXPECT_EQ(gun()->getColor(), (engine::Color3B{255, 255, 255}));
  EXPECT_FLOAT_EQ(board->laserPointer->value(), 0.5f);
  EXPECT_EQ(recorder()->timesPlayed("laserCharge3.mp3"), 1);
  EXPECT_GT(gun()->numberOfRunningActions(), 0u);
  seconds(2.1f);  // 8 blinks in 2 s, then shown
  EXPECT_TRUE(gun()->isVisible());
}

class ShieldRefillTest : public UfoLaserTest, public testing::WithParamInterface<bool> {};

TEST_P(ShieldRefillTest, RefillShowsTheDisplayForThreeSecondsUnlessInDanger) {
  const bool danger = GetParam();
  startPlaying();
  player->gameShieldCount = 0;
  player->shieldCapacity = 2;
  player->shieldNextRefillTime = 0.5f;
  if (danger) {  // a column reaching the top rows
    setBoard({"0", "1", "0", "1", "0", "1", "0", "1", "0", "1", "0", "1"});
    board->shakeFilledCols();
    ASSERT_TRUE(board->dangerMode);
  }
  board->checkAutoRecharge(1.0f);
  EXPECT_EQ(player->gameShieldCount, 1);
  EXPECT_EQ(recorder()->timesPlayed("laserCharge3.mp3"), 1);
  EXPECT_TRUE(board->shieldBatteryDisplay->isVisible());
  EXPECT_TRUE(board->shieldBatteryOutline->isVisible());
  EXPECT_FLOAT_EQ(board->shieldBatteryDisplay->targetValue(), 2.0f / 3.0f);
  seconds(3.1f);
  EXPECT_EQ(board->shieldBatteryDisplay->isVisible(), danger);
  EXPECT_EQ(board->shieldBatteryOutline->isVisible(), danger);
}

INSTANTIATE_TEST_SUITE_P(CalmAndDanger, ShieldRefillTest, testing::Bool());

// The pressure of the game on a real board: the incoming row and how fast it rises, its insertion
// under the stack, the shield that clears the top row, game over with no charge left, and danger
// mode while the stack reaches the second row.
#include "BoardFixture.h"

#include "ZQFramework.x5/Music.h"
#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "ZQFramework.x5/ZQProgressBar.h"

namespace {

// A column of 13 alternating stars (no group anywhere), from row 0 to row 12.
std::vector<std::string> fullColumns(const std::string& top, const std::string& below) {
  std::vector<std::string> rows{top};
  for (int y = 1; y < Blocks::kMaxRows; ++y) rows.push_back(y % 2 ? below : top);
  return rows;
}

}  // namespace

TEST_F(BoardTest, IncomingRowWaitsBelowTheBoardAndFadesIn) {
  NewRow* row = board->getNewRow();
  row->prepareWithTileSet(params->tileSet, NewRow::kSlots);
  std::vector<engine::RefPtr<TileClass>> first;
  for (int x = 0; x < NewRow::kSlots; ++x) {
    TileClass* star = row->getBlock(x);
    ASSERT_NE(star, nullptr);
    first.emplace_back(star);
    EXPECT_EQ(star->getParent(), params->tileBatch);
    EXPECT_EQ(star->tileType, TILE_TYPE_NORMAL);
    EXPECT_TRUE(star->isMoving);
    EXPECT_EQ(board->getBlocks()->getBlockPosByObject(star), engine::Vec2(-1, -1));
    EXPECT_EQ(star->getPosition(), design(17 + 26 * x, 62));  // 12 points below row 13
    EXPECT_EQ(star->mainSprite->getOpacity(), 0);
    EXPECT_EQ(star->getAnchorPoint(), engine::Vec2(0.5f, 1.5f));
  }
  const struct {
    float p, stored;
    int opacity;
  } steps[] = {{0.3f, 0.3f, 150}, {0.51f, 0.51f, 255}, {1.05f, 1.0f, 255}};
  for (const auto& step : steps) {
    row->setProgress(step.p);
    EXPECT_FLOAT_EQ(row->progress, step.stored);
    EXPECT_EQ(row->getBlock(5)->mainSprite->getOpacity(), step.opacity) << step.p;
    EXPECT_NEAR(row->getBlock(5)->getAnchorPoint().y, 1.5f - step.p, 1e-6f);  // unclamped
  }
  // Preparing again takes the waiting stars out of the scene.
  row->prepareWithTileSet(params->tileSet, NewRow::kSlots);
  for (auto& star : first) EXPECT_EQ(star->getParent(), nullptr);
  EXPECT_FLOAT_EQ(row->progress, 0.0f);
}

// On a tall screen the row shows in the band between the bottom bar and the board: grown, it
// lies right against the board's bottom row, with no empty band between.
TEST_F(BoardTest, OnATallScreenTheGrownRowTouchesTheBoardsBottomRow) {
  useScreen(kTallPhone);
  NewRow* row = board->getNewRow();
  row->prepareWithTileSet(params->tileSet, NewRow::kSlots);
  row->setProgress(1.0f);
  for (int x : {0, 5, 11}) {
    TileClass* star = row->getBlock(x);
    ASSERT_NE(star, nullptr);
    const engine::Vec2 above = board->positionOfTileAtXY(x, 12);
    EXPECT_FLOAT_EQ(star->getPositionX(), above.x);
    EXPECT_NEAR(star->getPositionY() + params->tileHalfSize, above.y - params->tileHalfSize, 0.01f);
  }
  useScreen(kPhone);
}

TEST_F(BoardTest, RowRisesSlowerOnAHighStackAndInTenRunsWhenStuck) {
  // Level 1 (rowSpeed 0.4) with a playable group: 0.4 / 60 a run, braked by the stack's height.
  const struct {
    int height;
    double perSecond;
  } speeds[] = {{0, 0.4}, {8, 0.4 * (1 - 8 * 0.9 / 13)}};
  for (const auto& speed : speeds) {
    makeBoard();
    board->getNewRow()->prepareWithTileSet(params->tileSet, NewRow::kSlots);
    layout({"000"});
    put(11, 12 - speed.height, '1');
    ASSERT_EQ(board->highestRow(), speed.height);
    board->startAdvanceNewRow();
    seconds(1.0f);
    EXPECT_NEAR(board->getNewRow()->progress, speed.perSecond, 0.01) << speed.height;
    board->stopAdvanceNewRow();
    EXPECT_FLOAT_EQ(board->getNewRow()->progress, 0.0f);
  }

  // No playable group on a board at rest: 0.1 a run, the row enters on the tenth.
  makeBoard();
  NewRow* row = board->getNewRow();
  row->prepareWithTileSet(params->tileSet, NewRow::kSlots);
  layout({"01", "10"});
  TileClass* bottom = board->tileAt(0, 12);
  TileClass* above = board->tileAt(0, 11);
  std::vector<TileClass*> incoming;
  for (int x = 0; x < NewRow::kSlots; ++x) incoming.push_back(row->getBlock(x));
  board->startAdvanceNewRow();
  frames(9);
  EXPECT_NEAR(row->progress, 0.9f, 1e-5f);
  EXPECT_EQ(board->tileAt(0, 12), bottom);
  // Where the complete row shows its stars: centred 12 points below the board's row 13.
  std::vector<float> shownAt;
  for (TileClass* star : incoming) {
    shownAt.push_back(star->getPositionY() +
                      (0.5f - star->getAnchorPoint().y) * star->getContentSize().height);
  }
  frames(1);
  // The stack moved up a row and the row's stars took the bottom row, rising on from where they
  // were shown (no hop out of the cover: at most one frame of their 0.15 s climb).
  EXPECT_EQ(board->tileAt(0, 11), bottom);
  EXPECT_EQ(board->tileAt(0, 10), above);
  for (int x = 0; x < NewRow::kSlots; ++x) {
    ASSERT_EQ(board->tileAt(x, 12), incoming[x]) << x;
    EXPECT_TRUE(incoming[x]->isMoving);
    EXPECT_EQ(incoming[x]->mainSprite->getOpacity(), 255);
    EXPECT_EQ(incoming[x]->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_NEAR(incoming[x]->getPositionY(), shownAt[x], 38.0f / 9.0f) << x;
  }
  EXPECT_NE(row->getBlock(0), incoming[0]);  // the next row is waiting
  EXPECT_LT(row->progress, 0.2f);
  seconds(0.17f);
  for (int x = 0; x < NewRow::kSlots; ++x) {
    EXPECT_FALSE(incoming[x]->isMoving);
    EXPECT_EQ(incoming[x]->getPosition(), board->positionOfTileAtXY(x, 12));
  }
  EXPECT_EQ(bottom->getPosition(), board->positionOfTileAtXY(0, 11));
  // Paused, the row does not move.
  const float progress = row->progress;
  board->levelLoader()->setPaused(true);
  frames(10);
  EXPECT_FLOAT_EQ(row->progress, progress);
  board->levelLoader()->setPaused(false);
}

TEST_F(BoardTest, ShieldClearsTheTopRowOnceThenTheGameIsOver) {
  // Two full columns, a UFO on top of the second: no group, so every row comes in ten runs.
  std::vector<std::string> rows = fullColumns("01", "10");
  rows[0] = "0U";
  layout(rows);
  ASSERT_EQ(player->gameShieldCount, 1);
  ASSERT_EQ(player->shieldCapacity, 1);
  std::vector<TileClass*> rowOne = {board->tileAt(0, 1), board->tileAt(1, 1)};
  TileClass* topStar = board->tileAt(0, 0);
  NewRow* row = board->getNewRow();
  row->prepareWithTileSet(params->tileSet, NewRow::kSlots);
  // The first incoming row alternates 2 and 3 (colours only matter to the rules), so the board
  // stays without a group and the following row comes in ten runs too.
  for (int x = 0; x < NewRow::kSlots; ++x) row->getBlock(x)->subType = 2 + x % 2;
  board->startAdvanceNewRow();
  frames(10);
  // The row is complete but cannot enter: the shield fires.
  EXPECT_EQ(player->gameShieldCount, 0);
  EXPECT_FLOAT_EQ(board->shieldBatteryDisplay->targetValue(), 0.5f);  // (0 + 1) / (1 + 1)
  EXPECT_EQ(recorder()->timesPlayed("ufoHit1.mp3"), 1);
  EXPECT_EQ(player->levelSpecialTileEarned, 1);  // the shot UFO counts toward the level
  EXPECT_EQ(board->specialReqLabel->getString(), "x1");
  EXPECT_TRUE(topStar->isDeleting);
  EXPECT_EQ(state(), GameBoard::kWaitForTouchState);
  EXPECT_FLOAT_EQ(row->progress, 1.0f);  // it waits, complete

  // Once the destroyed stars are gone (within 0.5 s) the row enters; the former row 1 is the
  // top row now.
  for (int i = 0; i < 36 && board->tileAt(0, 0) != rowOne[0]; ++i) frames(1);
  EXPECT_EQ(board->tileAt(0, 0), rowOne[0]);
  EXPECT_EQ(board->tileAt(1, 0), rowOne[1]);
  EXPECT_EQ(player->gameShieldCount, 0);
  EXPECT_NE(state(), GameBoard::kGameOverState);

  // The next complete row finds row 0 full and no charge: game over, the display shows 0.
  seconds(0.4f);
  EXPECT_EQ(state(), GameBoard::kGameOverState);
  EXPECT_FLOAT_EQ(board->shieldBatteryDisplay->targetValue(), 0.0f);
  EXPECT_FALSE(board->isNewRowRunning);
  EXPECT_EQ(board->tileAt(0, 0), rowOne[0]);  // no charge: nothing destroyed
  EXPECT_FALSE(rowOne[0]->isDeleting);
}

TEST_F(BoardTest, ShieldWithoutChargeOnAnEmptyTopRowAndAUFOThatWinsTheLevel) {
  player->gameShieldCount = 0;
  layout({"0", "1"});
  board->getFSM()->changeState(GameBoard::kDestroyTilesByShieldState);
  EXPECT_EQ(state(), GameBoard::kWaitForTouchState);

  // The level's last UFO shot down by the shield wins the level (level 1 asks for two).
  makeBoard();
  player->gameShieldCount = 2;
  player->levelSpecialTileEarned = 1;
  layout(fullColumns("U", "0"));
  board->getFSM()->changeState(GameBoard::kDestroyTilesByShieldState);
  EXPECT_EQ(player->levelSpecialTileEarned, 2);
  EXPECT_EQ(player->gameShieldCount, 1);
  EXPECT_EQ(state(), GameBoard::kLevelUpState);
}

// A rising row that pushes a column up to the second row starts danger mode as it enters,
// before the player's next move.
TEST_F(BoardTest, ARisingRowThatFillsAColumnToTheSecondRowStartsDanger) {
  std::vector<std::string> rows = {"", ""};
  for (int y = 2; y < Blocks::kMaxRows; ++y) rows.push_back(y % 2 ? "0" : "1");
  layout(rows);  // column 0 from row 2 down, no group
  NewRow* row = board->getNewRow();
  row->prepareWithTileSet(params->tileSet, NewRow::kSlots);
  for (int x = 0; x < NewRow::kSlots; ++x) row->getBlock(x)->subType = 2 + x % 2;
  board->startAdvanceNewRow();
  frames(10);  // no group: the row comes in ten runs
  ASSERT_NE(board->tileAt(0, 1), nullptr);
  EXPECT_TRUE(board->dangerMode);
  EXPECT_TRUE(board->tileAt(0, 1)->isShaking);
  EXPECT_EQ(recorder()->currentMusic(), "themeIntense.mp3");
}

TEST_F(BoardTest, DangerModeWhileAColumnReachesTheSecondRow) {
  const std::string level = Music::musicNameForLevel(player->gameLevel);
  std::vector<std::string> rows(12, "0U");
  rows.push_back("11");
  layout(rows);  // rows 0..11: column 0 stars, column 1 UFOs
  put(3, 12, '2');
  board->shakeFilledCols();
  EXPECT_TRUE(board->dangerMode);
  EXPECT_TRUE(board->tileAt(0, 5)->isShaking);
  EXPECT_FALSE(board->tileAt(1, 5)->isShaking);  // UFOs never shake
  EXPECT_FALSE(board->tileAt(3, 12)->isShaking);  // a low column stays still
  EXPECT_EQ(recorder()->currentMusic(), "themeIntense.mp3");
  EXPECT_TRUE(recorder()->isMusicLooping());
  EXPECT_EQ(recorder()->timesPlayed("shaking2.mp3"), 1);
  EXPECT_TRUE(board->redWarning->isVisible());
  EXPECT_TRUE(board->shieldBatteryDisplay->isVisible());
  EXPECT_TRUE(board->shieldBatteryOutline->isVisible());
  seconds(0.2f);
  EXPECT_NEAR(board->redWarning->getOpacity(), 120, 3);  // the warning flashes

  // Its colour follows the shield charges every time; the sounds play only on entering.
  const struct {
    int charges;
    engine::Color3B colour;
  } colours[] = {{3, {0, 255, 0}}, {4, {0, 255, 0}}, {2, {255, 128, 0}}, {1, {255, 0, 0}},
                 {0, {255, 0, 0}}};
  for (const auto& c : colours) {
    player->gameShieldCount = c.charges;
    board->shakeFilledCols();
    EXPECT_EQ(board->redWarning->getColor(), c.colour) << c.charges;
  }
  EXPECT_EQ(recorder()->timesPlayed("shaking2.mp3"), 1);

  // The stack falls below row 1: danger ends.
  board->getBlocks()->setBlockToNullAtXY(0, 1);
  board->getBlocks()->setBlockToNullAtXY(1, 1);
  board->shakeFilledCols();
  EXPECT_FALSE(board->dangerMode);
  EXPECT_FALSE(board->tileAt(0, 5)->isShaking);
  EXPECT_EQ(recorder()->currentMusic(), level);
  EXPECT_FALSE(board->redWarning->isVisible());
  EXPECT_EQ(board->redWarning->numberOfRunningActions(), 0u);
  EXPECT_FALSE(board->shieldBatteryDisplay->isVisible());
  EXPECT_FALSE(board->shieldBatteryOutline->isVisible());
}

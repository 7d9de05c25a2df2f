// The saved board on a real board: what saveGameState stores in the profile (read back after a
// restart), when it stores nothing, and the board loadBoardFromString rebuilds, also from texts
// that are broken.
#include "BoardFixture.h"

namespace {

std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

}  // namespace

TEST_F(BoardTest, SavedBoardIsWrittenCellByCellAndSurvivesARestart) {
  put(0, 0, '0');
  put(11, 12, 'U');
  board->saveGameState();
  const std::string expected = "~02,00" + repeat("~ ", 154) + "~03,04";
  EXPECT_EQ(player->levelBoardString, expected);
  EXPECT_TRUE(log.containsText("saveGameState"));
  EXPECT_EQ(restartProfile()->levelBoardString, expected);  // saveGameState saved the profile

  // Moving tiles are written at their destination, stars waiting for their deletion as well.
  makeBoard();
  layout({"1", "000"});
  board->checkForMatchesAtXY(1, 12);
  board->tileAt(0, 11)->isMoving = true;
  board->saveGameState();
  EXPECT_EQ(player->levelBoardString,
            repeat("~ ", 132) + "~02,01" + repeat("~ ", 11) + "~ ~02,00~02,00" + repeat("~ ", 9));
}

TEST_F(BoardTest, NothingIsSavedOutsidePlayOrFromAnEmptyBoard) {
  board->saveGameState();
  EXPECT_EQ(player->levelBoardString, "");
  layout({"012"});
  for (const char* state : {GameBoard::kLevelUpState, GameBoard::kGameOverState}) {
    player->levelBoardString = "stale";
    board->getFSM()->changeState(state);
    board->saveGameState();
    EXPECT_EQ(player->levelBoardString, "") << state;
  }
  EXPECT_EQ(restartProfile()->levelBoardString, "");
}

TEST_F(BoardTest, RestoredBoardIsAtRestAndMayBeInDanger) {
  // Row 1 of column 0 holds a star: the restored stack is in danger at once.
  player->levelBoardString =
      repeat("~ ", 12) + "~02,03" + repeat("~ ", 11) + "~03,01" + repeat("~ ", 130) + "~02,04";
  board->loadBoardFromString();
  TileClass* high = board->tileAt(0, 1);
  TileClass* ufo = board->tileAt(0, 2);
  TileClass* boss = board->tileAt(11, 12);
  ASSERT_NE(high, nullptr);
  ASSERT_NE(ufo, nullptr);
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(high->subType, 3);
  EXPECT_EQ(ufo->tileType, TILE_TYPE_SPECIAL);
  EXPECT_EQ(ufo->subType, 4);  // whatever followed the comma
  EXPECT_EQ(boss->subType, 4);  // a boss star of the fifth colour
  for (TileClass* tile : {high, ufo, boss}) {
    EXPECT_FALSE(tile->isMoving);
    EXPECT_EQ(tile->getParent(), params->tileBatch);
    EXPECT_EQ(tile->getPosition(),
              board->positionOfTileAtXY(board->getBlocks()->getBlockPosByObject(tile).x,
                                        board->getBlocks()->getBlockPosByObject(tile).y));
  }
  EXPECT_TRUE(board->isBoardStable());
  EXPECT_TRUE(board->dangerMode);
  EXPECT_TRUE(high->isShaking);
  EXPECT_EQ(grid()[3], "............");

  // Saved again, the board gives back the same text (the special tile as "03,04").
  board->saveGameState();
  EXPECT_EQ(player->levelBoardString,
            repeat("~ ", 12) + "~02,03" + repeat("~ ", 11) + "~03,04" + repeat("~ ", 130) + "~02,04");
}

TEST_F(BoardTest, BrokenSavedBoardsGiveValidTilesOnly) {
  const struct {
    const char* name;
    std::string text;
    int tiles;
  } cases[] = {
      {"empty", "", 0},
      {"no separator", "garbage", 0},
      {"unknown kinds and colours", "~09,01~02,07~xx,yy~02,01", 1},
      {"far too long", repeat("~02,01", 3000), 156},
      // Read the way the C library reads numbers: "02,0\x01" is a star of colour 0.
      {"binary", std::string("~02,0\x01~\xff\xfe~02,02", 15), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeBoard();
    player->levelBoardString = c.text;
    board->loadBoardFromString();
    int count = 0;
    for (int x = 0; x < Blocks::kMaxCols; ++x) {
      for (int y = 0; y < Blocks::kMaxRows; ++y) {
        TileClass* tile = board->tileAt(x, y);
        if (!tile) continue;
        ++count;
        EXPECT_TRUE((tile->tileType == TILE_TYPE_NORMAL && tile->subType >= 0 &&
                     tile->subType <= 4) ||
                    (tile->tileType == TILE_TYPE_SPECIAL && tile->subType == 4));
      }
    }
    EXPECT_EQ(count, c.tiles);
  }
  EXPECT_TRUE(log.containsText("loadBoardFromString"));
}

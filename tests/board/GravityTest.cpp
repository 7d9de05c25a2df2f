// Settling after a clear, driven through the play states: columns wait for their deletions,
// tiles fall by the gaps below them, empty columns close toward the centre.
#include "BoardFixture.h"

TEST_F(BoardTest, BoardQueries) {
  EXPECT_EQ(board->highestRow(), 0);
  EXPECT_EQ(board->holeOnBoard(), engine::Vec2(-1, -1));
  layout({"0.", "0.", ".1", "01"});
  EXPECT_EQ(board->highestRow(), 3);
  EXPECT_EQ(board->holeOnBoard(), engine::Vec2(0, 11));
  EXPECT_TRUE(board->isColEmpty(2));
  EXPECT_FALSE(board->isColEmpty(1));
  board->tileAt(0, 9)->isMoving = true;
  EXPECT_FALSE(board->isColStable(0));
  EXPECT_FALSE(board->isBoardStable());
  EXPECT_EQ(board->holeOnBoard(), engine::Vec2(-1, -1));  // unstable columns are skipped
  EXPECT_TRUE(board->isColStable(2));  // an empty column is stable

  put(5, 0, '2');
  EXPECT_EQ(board->highestRow(), 12);
  makeBoard();
  layout({"012"});
  EXPECT_EQ(board->highestRow(), 0);  // only the bottom row
}

TEST_F(BoardTest, ColumnWaitingForItsDeletionDropsOnlyOnceItIsEmpty) {
  // A row of five 0s with a star on top of each (the rest of the board full, so no column
  // closes): the deletions are 0.08 s apart, so column 4 still holds its cleared star while
  // column 0 has already dropped.
  layout({"121213434343", "000001212121"});
  std::vector<TileClass*> above;
  for (int x = 0; x < 5; ++x) above.push_back(board->tileAt(x, 11));
  ASSERT_EQ(board->checkForMatchesAtXY(0, 12), 5);
  board->getFSM()->changeState(GameBoard::kDropTilesState);
  seconds(0.2f);
  EXPECT_EQ(board->tileAt(0, 12), above[0]);  // dropped into the emptied cell
  EXPECT_EQ(board->tileAt(4, 11), above[4]);  // its column waits for the deletion at 0.32 s
  ASSERT_NE(board->tileAt(4, 12), nullptr);
  EXPECT_TRUE(board->tileAt(4, 12)->isDeleting);
  EXPECT_EQ(state(), GameBoard::kDropTilesState);
  settle();
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(board->tileAt(x, 12), above[x]) << x;
    EXPECT_EQ(above[x]->getPosition(), board->positionOfTileAtXY(x, 12)) << x;
    EXPECT_FALSE(above[x]->isMoving) << x;
  }
  EXPECT_EQ(state(), GameBoard::kWaitForTouchState);
  EXPECT_EQ(recorder()->timesPlayed("gemDrop2.mp3"), 5);
}

TEST_F(BoardTest, TilesFallByTheGapsBelowThemInOnePass) {
  // Column 0: two separate gaps (rows 8 and 11). Column 1: three stacked tiles over a gap of two.
  // The bottom row is full, so no column closes afterwards.
  layout({"4.",
          "31",
          ".2",
          "23",
          "1.",
          "..",
          "041212121212"});
  TileClass* upper[] = {board->tileAt(0, 6), board->tileAt(0, 7)};
  TileClass* middle[] = {board->tileAt(0, 9), board->tileAt(0, 10)};
  TileClass* stack[] = {board->tileAt(1, 7), board->tileAt(1, 8), board->tileAt(1, 9)};
  board->getFSM()->changeState(GameBoard::kDropTilesState);
  frames(1);  // one pass moves everything at once, straight to its final cell
  EXPECT_EQ(bottomRows(7), (std::vector<std::string>{"............", "............",
                                                     "4...........", "31..........",
                                                     "22..........", "13..........",
                                                     "041212121212"}));
  for (TileClass* tile : upper) EXPECT_TRUE(tile->isMoving);
  for (TileClass* tile : stack) EXPECT_TRUE(tile->isMoving);

  // One row takes 0.1 s, two rows 0.2 s; the stack of three arrives together.
  frames(7);  // 0.133 s since the pass
  for (TileClass* tile : middle) EXPECT_FALSE(tile->isMoving);
  for (TileClass* tile : upper) EXPECT_TRUE(tile->isMoving);
  for (TileClass* tile : stack) EXPECT_TRUE(tile->isMoving);
  int elapsed = 8;
  while (stack[0]->isMoving && stack[1]->isMoving && stack[2]->isMoving && elapsed < 60) {
    frames(1);
    ++elapsed;
  }
  EXPECT_NEAR(elapsed / 60.0f, 0.2f, 1.5f / 60);
  for (TileClass* tile : stack) EXPECT_FALSE(tile->isMoving);
  for (TileClass* tile : upper) EXPECT_FALSE(tile->isMoving);
  for (int y = 9; y <= 11; ++y) {
    EXPECT_EQ(board->tileAt(1, y)->getPosition(), board->positionOfTileAtXY(1, y)) << y;
  }
  EXPECT_EQ(upper[0]->getPosition(), board->positionOfTileAtXY(0, 8));
  EXPECT_EQ(recorder()->timesPlayed("gemDrop2.mp3"), 7);
}

TEST_F(BoardTest, EmptyColumnsCloseTowardTheCentre) {
  const struct {
    const char* name;
    std::vector<std::string> before, after;
    int movingColumn;  // a column whose tiles are still moving, or -1
  } cases[] = {
      {"column 3 empty", {"012.34......", "123.40......"}, {".01234......", ".12340......"}, -1},
      {"column 0 alone", {".12341234123", ".23412341234"}, {".12341234123", ".23412341234"}, -1},
      {"column 11 alone", {"01234123412.", "12341234123."}, {"01234123412.", "12341234123."}, -1},
      {"columns 5 and 6", {"01234..12341", "12340..23412"}, {".0123412341.", ".1234023412."}, -1},
      // The moving column 1 is passed over: column 0 jumps it, and nothing fills its old place.
      {"moving column", {"01.3........", "12.4........"}, {".1..03......", ".2..14......"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeBoard();
    layout(c.before);
    if (c.movingColumn >= 0) {
      for (int y = 11; y <= 12; ++y) board->tileAt(c.movingColumn, y)->isMoving = true;
    }
    board->getFSM()->changeState(GameBoard::kRemoveEmptyColsState);
    EXPECT_EQ(bottomRows(2), c.after);
    // Closing passes on to landing the earned UFOs and back to waiting for a touch.
    EXPECT_EQ(state(), GameBoard::kWaitForTouchState);
  }

  // A slide waits 0.08 s, then takes 0.15 s whatever the distance; the tiles keep their rows.
  makeBoard();
  layout({"01234..12341", "12340..23412"});
  TileClass* outer = board->tileAt(0, 12);
  TileClass* inner = board->tileAt(4, 11);
  board->getFSM()->changeState(GameBoard::kRemoveEmptyColsState);
  EXPECT_TRUE(outer->isMoving);
  seconds(0.2f);
  EXPECT_TRUE(inner->isMoving);
  seconds(0.05f);
  EXPECT_FALSE(outer->isMoving);
  EXPECT_FALSE(inner->isMoving);
  EXPECT_EQ(outer->getPosition(), board->positionOfTileAtXY(1, 12));
  EXPECT_EQ(inner->getPosition(), board->positionOfTileAtXY(5, 11));
  EXPECT_EQ(recorder()->timesPlayed("gemDrop2.mp3"), 0);  // slides land without a sound
}

/*
 * Checks the text form of a board 12 cells wide and 13 high, written row by row with one record
 * per cell. The helpers feed a map of cells to the writer through a callback and build repeated
 * text; the tests compare exact strings and lengths, then give the reader whole, malformed and
 * overlong texts. Writer and reader meet in the round trip, where each tile must come back at its
 * own x and y.
 */
#include "board/BoardString.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace {

using Cells = std::map<std::pair<int, int>, std::pair<int, int>>;

// A cell missing from the map makes the callback return false, which the writer records as empty;
// type and subType are then left untouched.
std::string writeCells(const Cells& cells, bool* anyTile = nullptr) {
  return BoardString::write(
      [&](int x, int y, int& type, int& subType) {
        auto it = cells.find({x, y});
        if (it == cells.end()) return false;
        type = it->second.first;
        subType = it->second.second;
        return true;
      },
      anyTile);
}

std::string repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

}  // namespace

TEST(BoardString, WritesCornersInRowOrder) {
  bool any = false;
  std::string text = writeCells({{{0, 0}, {2, 0}}, {{11, 12}, {3, 4}}}, &any);
  EXPECT_TRUE(any);
  // The second tile is cell 12 * 12 + 11 = 155, so 154 empty records lie between the two.
  EXPECT_EQ(text, "~02,00" + repeat("~ ", 154) + "~03,04");
}

TEST(BoardString, EmptyBoardWritesOnlyEmptyRecords) {
  // Starts true so that the test fails unless the writer clears the flag itself.
  bool any = true;
  std::string text = writeCells({}, &any);
  EXPECT_FALSE(any);
  EXPECT_EQ(text.size(), 312u);
}

TEST(BoardString, FullBoardRoundTrips) {
  Cells cells;
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 12; ++x) cells[{x, y}] = {(x + y) % 7 == 0 ? 3 : 2, (x * 3 + y) % 5};
  // The reader gives type 3 the subtype 4 whatever the text says, so another value would not
  // survive the round trip.
  for (auto& [cell, tile] : cells)
    if (tile.first == 3) tile.second = 4;
  std::string text = writeCells(cells);
  EXPECT_EQ(text.size(), 936u);
  auto tiles = BoardString::read(text);
  ASSERT_EQ(tiles.size(), 156u);
  for (const auto& t : tiles) {
    auto expected = cells.at({t.x, t.y});
    EXPECT_EQ(t.tileType, expected.first);
    EXPECT_EQ(t.subType, expected.second);
  }
}

TEST(BoardString, ReaderRules) {
  struct Case {
    const char* name;
    std::string text;
    int count;
    int x, y, type, subType;  // of the first tile when count > 0
  };
  // In "~ ~~~02,01" the blank piece takes cell 0 and the three separators lead to one piece, so
  // the tile lands at x = 1.
  const Case cases[] = {
      {"no separator", "02,03", 0, 0, 0, 0, 0},
      {"nothing after the separator", "~", 0, 0, 0, 0, 0},
      {"leading text before the first separator is skipped", "xx~02,03", 1, 0, 0, 2, 3},
      {"runs of separators count as one", "~ ~~~02,01", 1, 1, 0, 2, 1},
      {"special tiles take the fifth colour", "~03,01", 1, 0, 0, 3, 4},
      {"boss stars of the fifth colour", "~ ~ ~02,04", 1, 2, 0, 2, 4},
      {"second row starts at piece 12", repeat("~ ", 12) + "~02,02", 1, 0, 1, 2, 2},
      {"unknown type leaves the cell empty", "~07,01~02,01", 1, 1, 0, 2, 1},
      {"colour out of range leaves the cell empty", "~02,09~02,01", 1, 1, 0, 2, 1},
      {"negative numbers are not tiles", "~-2,-1", 0, 0, 0, 0, 0},
      {"short records advance the cell", "~02,1~02,01", 1, 1, 0, 2, 1},
  };
  for (const auto& c : cases) {
    auto tiles = BoardString::read(c.text);
    // A wrong count ends the test here, so tiles[0] is not read from an empty list.
    ASSERT_EQ(static_cast<int>(tiles.size()), c.count) << c.name;
    if (c.count > 0) {
      EXPECT_EQ(tiles[0].x, c.x) << c.name;
      EXPECT_EQ(tiles[0].y, c.y) << c.name;
      EXPECT_EQ(tiles[0].tileType, c.type) << c.name;
      EXPECT_EQ(tiles[0].subType, c.subType) << c.name;
    }
  }
}

TEST(BoardString, ReadingStopsAtTheLastCellAndCutsLongTexts) {
  // 200 tiles: only the first 156 pieces place tiles.
  auto tiles = BoardString::read(repeat("~02,01", 200));
  EXPECT_EQ(tiles.size(), 156u);
  EXPECT_EQ(tiles.back().x, 11);
  EXPECT_EQ(tiles.back().y, 12);

  // A text longer than the working buffer is cut: the tile beyond it is lost, nothing breaks.
  std::string padded = "~" + std::string(5000, 'z') + "~02,01";
  EXPECT_TRUE(BoardString::read(padded).empty());

  // Text after an embedded NUL is not part of the board.
  std::string withNul = std::string("~02,01") + '\0' + "~02,02";
  EXPECT_EQ(BoardString::read(withNul).size(), 1u);
}

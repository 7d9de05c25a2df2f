// The committed boss table Resources/boss.csv, read through the game's own reader and boss-board
// rules: it has a designed board for at least the first twelve boss levels, none of which the
// rules have to repair, and the boards get no easier from one boss level to the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZQFramework.x5/ZQBossTable.h"
#include "engine/file_utils.h"
#include "support/log_capture.h"

namespace {

class BossTableFile : public testing::Test {
 protected:
  void SetUp() override {
    savedSearchPaths_ = engine::FileUtils::sharedFileUtils()->getSearchPaths();
    engine::FileUtils::sharedFileUtils()->addSearchPath(LUMIGRID_RESOURCES_DIR);
  }
  void TearDown() override {
    engine::FileUtils::sharedFileUtils()->setSearchPaths(savedSearchPaths_);
  }
  LogCapture log;

 private:
  std::vector<std::string> savedSearchPaths_;
};

TEST_F(BossTableFile, EveryBoardReadsAsDesignedWithoutARepair) {
  std::optional<ZQCSVFileReader::Table> table = ZQBossTable::load();
  ASSERT_TRUE(table);
  ASSERT_GE(table->size(), 12u) << "fewer designed boards than twelve boss levels";

  int previousRows = 0;
  int previousFifth = -1;
  for (size_t r = 0; r < table->size(); ++r) {
    SCOPED_TRACE("row " + std::to_string(r + 1));
    const ZQCSVFileReader::Row& row = (*table)[r];
    const std::vector<ZQBossTable::Cell> cells = ZQBossTable::cellsForRow(row, static_cast<int>(r));
    // Whole board rows of values 1..5: every field becomes one cell, nothing is dropped or
    // replaced by a random colour (which the rules would log).
    ASSERT_EQ(cells.size(), row.size());
    const int boardRows = static_cast<int>(cells.size()) / ZQBossTable::kColumns;
    EXPECT_GE(boardRows, 1);
    EXPECT_LE(boardRows, ZQBossTable::kRows - 3) << "too little room left above the board";
    int fifth = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
      EXPECT_EQ(cells[i].colourIndex, ZQCSVFileReader::intValue(row[i]) - 1);
      EXPECT_GE(cells[i].row, ZQBossTable::kRows - boardRows) << "cells sit at the bottom";
      fifth += cells[i].colourIndex == 4;
    }
    // Harder or equal, step by step: never fewer rows, and from the first board with the fifth
    // colour on, never a board without it.
    EXPECT_GE(boardRows, previousRows);
    if (previousFifth > 0) {
      EXPECT_GT(fifth, 0);
    }
    previousRows = boardRows;
    previousFifth = fifth;
  }
  for (const std::string& line : log.lines) ADD_FAILURE() << "logged: " << line;
}

}  // namespace

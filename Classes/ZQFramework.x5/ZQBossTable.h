// The boss boards: table "boss" (boss.csv), one row per boss level (row N for level 5 x N), each
// field the colour value 1..5 of one cell of the board's lowest rows, 12 per board row, left to
// right and top to bottom. This turns a row into cells that are always on the 12 x 13 board with
// a colour index 0..4, whatever the table holds; every flaw is logged and the board stays
// playable (the rules are in docs/boss-table.md).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ZQFramework.x5/ZQCSVFileReader.h"

class ZQBossTable {
 public:
  static constexpr int kColumns = 12;
  static constexpr int kRows = 13;
  static constexpr int kMaxFields = kColumns * kRows;
  static constexpr const char* kTableName = "boss";

  struct Cell {
    int column;       // 0 .. kColumns - 1
    int row;          // 0 .. kRows - 1, 0 is the top row
    int colourIndex;  // 0 .. 4 (4 only on boss boards)
  };

  // Reads the table (name without ".csv") through the resource search paths; none when missing
  // or empty (logged).
  static std::optional<ZQCSVFileReader::Table> load(const std::string& name = kTableName);
  // The row for boss `bossNumber` (1 for level 5): that row when the table has it, else a random
  // row; -1 when the table has no rows (logged).
  static int rowIndexForBoss(const ZQCSVFileReader::Table& table, int bossNumber);
  // The cells of one table row, at the bottom of the board. Fields past whole board rows or past
  // 13 rows are dropped, a value outside 1..5 becomes a random normal colour (0..3); all logged.
  // Empty when the row has fewer than 12 fields: the caller then fills the board as on a normal
  // level.
  static std::vector<Cell> cellsForRow(const ZQCSVFileReader::Row& row, int rowIndex);
  // load + rowIndexForBoss + cellsForRow; empty (logged) when the table gives no board.
  static std::vector<Cell> cellsForBoss(int bossNumber, const std::string& name = kTableName);
};

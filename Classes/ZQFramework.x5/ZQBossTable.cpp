/*
 * Turns one row of the boss table into coloured cells for the bottom of the board. cellsForBoss
 * runs the steps in order: load the table, choose a row, convert its fields. A missing table, an
 * empty table or a row too short for one board row ends in an empty list rather than an error.
 */
#include "ZQFramework.x5/ZQBossTable.h"

#include "ZQFramework.x5/ZQMath.h"
#include "engine/log.h"

std::optional<ZQCSVFileReader::Table> ZQBossTable::load(const std::string& name) {
  ZQCSVFileReader* reader = ZQCSVFileReader::alloc();
  reader->initWithFilePath(name);
  std::optional<ZQCSVFileReader::Table> table = reader->readFile();
  // The table is already in a local, so the reader can be released before returning.
  reader->release();
  return table;
}

int ZQBossTable::rowIndexForBoss(const ZQCSVFileReader::Table& table, int bossNumber) {
  const int rows = static_cast<int>(table.size());
  if (rows == 0) {
    engine::log("ZQBossTable: boss.csv has no rows, boss %d is played on a normal board",
                bossNumber);
    return -1;
  }
  int index = bossNumber - 1;
  // With 3 rows, boss 2 uses index 1, while boss 4 would need index 3 and gets a random one from 0
  // to 2.
  if (index < 0 || index >= rows) index = ZQMath::RandomIntStartAtendAt(0, rows - 1);
  return index;
}

std::vector<ZQBossTable::Cell> ZQBossTable::cellsForRow(const ZQCSVFileReader::Row& row,
                                                        int rowIndex) {
  int fields = static_cast<int>(row.size());
  // Capping at 156 fields keeps the board at 13 rows at most, so the row computed below cannot be
  // negative.
  if (fields > kMaxFields) {
    engine::log("ZQBossTable: boss.csv row %d has %d fields, only the first %d are used",
                rowIndex + 1, fields, kMaxFields);
    fields = kMaxFields;
  }
  if (fields % kColumns != 0) {
    engine::log(
        "ZQBossTable: boss.csv row %d has %d fields, not whole rows of %d: the last %d "
        "are dropped",
        rowIndex + 1, fields, kColumns, fields % kColumns);
    // A row of 30 fields loses its last 6 and keeps 24, which is two board rows.
    fields -= fields % kColumns;
  }
  std::vector<Cell> cells;
  if (fields == 0) {
    engine::log("ZQBossTable: boss.csv row %d has no full board row, a normal board is used",
                rowIndex + 1);
    return cells;
  }
  const int boardRows = fields / kColumns;
  cells.reserve(static_cast<size_t>(fields));
  for (int i = 0; i < fields; ++i) {
    const std::string& field = row[static_cast<size_t>(i)];
    int value = ZQCSVFileReader::intValue(field);
    int colour = value - 1;
    if (value < 1 || value > 5) {
      colour = ZQMath::RandomIntStartAtendAt(0, 3);
      engine::log("ZQBossTable: boss.csv row %d field %d is \"%s\", not 1 to 5: random colour %d",
                  rowIndex + 1, i, field.c_str(), colour);
    }
    // With 24 fields boardRows is 2, so field 0 lands at column 0, row 11, and field 13 at column
    // 1, row 12, the lowest row.
    cells.push_back(Cell{i % kColumns, i / kColumns + kRows - boardRows, colour});
  }
  return cells;
}

std::vector<ZQBossTable::Cell> ZQBossTable::cellsForBoss(int bossNumber, const std::string& name) {
  std::optional<ZQCSVFileReader::Table> table = load(name);
  if (!table) {
    engine::log("ZQBossTable: no boss table, boss %d is played on a normal board", bossNumber);
    return {};
  }
  int index = rowIndexForBoss(*table, bossNumber);
  if (index < 0) return {};
  return cellsForRow((*table)[static_cast<size_t>(index)], index);
}

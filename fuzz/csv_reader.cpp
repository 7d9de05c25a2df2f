// Fuzzes the table reader and the boss-board rules on arbitrary bytes: no crash, no field over
// the limit, no tab left, and every boss cell on the 12 x 13 board with a colour 0..4.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ZQFramework.x5/ZQBossTable.h"
#include "ZQFramework.x5/ZQCSVFileReader.h"
#include "ZQFramework.x5/ZQMath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ZQMath::setSeed(1);  // every input draws the same numbers, so a crash repeats
  std::string text(reinterpret_cast<const char*>(data), size);
  ZQCSVFileReader::Table table = ZQCSVFileReader::parseText(text, "fuzz.csv");
  for (const ZQCSVFileReader::Row& row : table) {
    for (const std::string& field : row) {
      if (field.size() > ZQCSVFileReader::kMaxFieldBytes) std::abort();
      if (field.find('\t') != std::string::npos) std::abort();
    }
  }
  for (size_t r = 0; r < table.size(); ++r) {
    for (const ZQBossTable::Cell& cell : ZQBossTable::cellsForRow(table[r], static_cast<int>(r))) {
      if (cell.column < 0 || cell.column >= ZQBossTable::kColumns) std::abort();
      if (cell.row < 0 || cell.row >= ZQBossTable::kRows) std::abort();
      if (cell.colourIndex < 0 || cell.colourIndex > 4) std::abort();
    }
  }
  if (!table.empty()) {
    int index = ZQBossTable::rowIndexForBoss(table, static_cast<int>(size % 40) - 5);
    if (index < 0 || index >= static_cast<int>(table.size())) std::abort();
  }
  return 0;
}

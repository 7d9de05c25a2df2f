// Fuzzes the saved-board reader: any stored text must give at most one valid tile per cell.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "board/BoardString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  auto tiles = BoardString::read(text);
  if (tiles.size() > 156) std::abort();
  std::set<int> cells;
  for (const auto& t : tiles) {
    if (t.x < 0 || t.x >= 12 || t.y < 0 || t.y >= 13) std::abort();
    if (!cells.insert(t.x * 13 + t.y).second) std::abort();
    bool star = t.tileType == 2 && t.subType >= 0 && t.subType <= 4;
    bool special = t.tileType == 3 && t.subType == 4;
    if (!star && !special) std::abort();
  }
  return 0;
}

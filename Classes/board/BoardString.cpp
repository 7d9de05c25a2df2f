#include "board/BoardString.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/log.h"

namespace {

constexpr int kTypeNormal = 2;
constexpr int kTypeSpecial = 3;
constexpr int kSpecialSubType = 4;
constexpr int kMaxSubType = 4;
constexpr size_t kTileRecordLength = 5;

// A piece of exactly five characters is a tile: the leading number is its type, the number from
// the fourth character on its subType, read the way the C library reads integers.
bool parseTilePiece(const std::string& piece, int cell, BoardStringTile& tile) {
  int type = std::atoi(piece.c_str());
  int subType = std::atoi(piece.c_str() + 3);
  if (type == kTypeSpecial) {
    subType = kSpecialSubType;  // a special tile is always of the fifth colour
  } else if (type != kTypeNormal || subType < 0 || subType > kMaxSubType) {
    engine::log("loadBoardFromString: cell %d holds \"%s\", not a tile; left empty", cell,
                piece.c_str());
    return false;
  }
  tile.x = cell % BoardString::kCols;
  tile.y = cell / BoardString::kCols;
  tile.tileType = type;
  tile.subType = subType;
  return true;
}

}  // namespace

std::string BoardString::write(
    const std::function<bool(int x, int y, int& type, int& subType)>& tileAt, bool* anyTile) {
  std::string text;
  text.reserve(kCols * kRows * (1 + kTileRecordLength));
  bool occupied = false;
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kCols; ++x) {
      int type = 0;
      int subType = 0;
      text += '~';
      if (tileAt(x, y, type, subType)) {
        char record[32];
        std::snprintf(record, sizeof record, "%02d,%02d", type, subType);
        text += record;
        occupied = true;
      } else {
        text += ' ';
      }
    }
  }
  if (anyTile) *anyTile = occupied;
  return text;
}

std::vector<BoardStringTile> BoardString::read(const std::string& stored) {
  // The text is read as C text in a fixed working buffer: it ends at the first NUL and a longer
  // text is cut to fit.
  std::string text(stored.c_str(), std::min(std::strlen(stored.c_str()), kWorkingBufferSize - 1));
  if (text.size() != stored.size()) {
    engine::log("loadBoardFromString: stored board of %zu bytes cut to %zu", stored.size(),
                text.size());
  }
  std::vector<BoardStringTile> tiles;
  size_t start = text.find('~');
  if (start == std::string::npos) return tiles;

  int cell = 0;
  size_t pos = start;
  const int cellCount = kCols * kRows;
  while (pos < text.size() && cell < cellCount) {
    while (pos < text.size() && text[pos] == '~') ++pos;  // runs of separators count as one
    if (pos >= text.size()) break;
    size_t end = text.find('~', pos);
    if (end == std::string::npos) end = text.size();
    std::string piece = text.substr(pos, end - pos);
    BoardStringTile tile;
    if (piece.size() == kTileRecordLength) {
      if (parseTilePiece(piece, cell, tile)) tiles.push_back(tile);
    } else if (piece != " ") {
      engine::log("loadBoardFromString: cell %d holds a record of %zu bytes; left empty", cell,
                  piece.size());
    }
    ++cell;
    pos = end;
  }
  return tiles;
}

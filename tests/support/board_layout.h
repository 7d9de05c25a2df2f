// Board grids as text, for the tests that set up or read a board cell by cell:
//
//   '.' empty   '0'..'4' a star of that subType   'U' a UFO
//
// A layout lists rows from the top down and is aligned to the bottom row (row 12), so
// {"0.", "01"} puts stars at (0, 11), (0, 12) and (1, 12). Shorter lines leave the right empty.
#pragma once

#include <string>
#include <vector>

#include "board/Blocks.h"
#include "board/GameBoard.h"
#include "board/GameParams.h"
#include "board/TileClass.h"

namespace board_layout {

// A tile of kind `what` put at rest into cell (x, y); null for '.'.
inline TileClass* put(GameBoard* board, int x, int y, char what) {
  if (what == '.') return nullptr;
  const int tileSet = GameParams::sharedManager()->tileSet;
  TileClass* tile = what == 'U' ? TileClass::initWithType(TILE_TYPE_SPECIAL, 0, tileSet)
                                : TileClass::initWithType(TILE_TYPE_NORMAL, what - '0', tileSet);
  tile->setPosition(board->positionOfTileAtXY(x, y));
  tile->isMoving = false;
  board->getBlocks()->setBlock(tile, x, y);
  return tile;
}

// Puts the layout's tiles into the grid; cells it leaves empty are not touched.
inline void place(GameBoard* board, const std::vector<std::string>& rows) {
  const int top = Blocks::kMaxRows - static_cast<int>(rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t x = 0; x < rows[r].size() && x < Blocks::kMaxCols; ++x) {
      put(board, static_cast<int>(x), top + static_cast<int>(r), rows[r][x]);
    }
  }
}

// Takes every tile out of the grid and off the board.
inline void clear(GameBoard* board) {
  for (int x = 0; x < Blocks::kMaxCols; ++x) {
    for (int y = 0; y < Blocks::kMaxRows; ++y) {
      if (TileClass* tile = board->tileAt(x, y)) {
        board->getBlocks()->setBlock(nullptr, x, y);
        tile->removeFromParentAndCleanup(true);
      }
    }
  }
}

// The grid as layout text, all 13 rows.
inline std::vector<std::string> read(const GameBoard* board) {
  std::vector<std::string> rows;
  for (int y = 0; y < Blocks::kMaxRows; ++y) {
    std::string row;
    for (int x = 0; x < Blocks::kMaxCols; ++x) {
      TileClass* tile = board->tileAt(x, y);
      row += !tile ? '.' : tile->isSpecial() ? 'U' : static_cast<char>('0' + tile->subType);
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace board_layout

/*
 * Keeps the board's cells in one flat array of plain pointers. Reads and writes by cell pass a
 * bounds check against the full capacity, while the search for a tile covers only the active size.
 * The point forms truncate and hand over to the integer forms, so the checks live in one place.
 */
#include "board/Blocks.h"

#include <algorithm>

#include "engine/log.h"

int Blocks::cols = Blocks::kMaxCols;
int Blocks::rows = Blocks::kMaxRows;

namespace {

// Truncates toward zero: 3.9 gives 3, and -0.5 gives 0, while -1 stays outside the grid.
int cellOf(float coordinate) { return static_cast<int>(coordinate); }

}  // namespace

Blocks* Blocks::alloc() { return new Blocks(); }

bool Blocks::initWithCols(int newCols, int newRows) {
  if (newCols < 0 || newCols > kMaxCols || newRows < 0 || newRows > kMaxRows) {
    engine::log("Blocks::initWithCols: %d x %d exceeds the grid of %d x %d; limited", newCols,
                newRows, kMaxCols, kMaxRows);
  }
  // These are shared by all grids, so a new size also changes the searches of any other live grid.
  // A request for 14 x 13 becomes 12 x 13.
  cols = std::clamp(newCols, 0, kMaxCols);
  rows = std::clamp(newRows, 0, kMaxRows);
  setAllBlocksToNull();
  return true;
}

void Blocks::setAllBlocksToNull() { std::fill(std::begin(cells_), std::end(cells_), nullptr); }

TileClass* Blocks::getBlockAtXY(int x, int y) const {
  return isInside(x, y) ? cells_[indexOf(x, y)] : nullptr;
}

TileClass* Blocks::getBlockAtPos(engine::Vec2 cell) const {
  return getBlockAtXY(cellOf(cell.x), cellOf(cell.y));
}

void Blocks::setBlock(TileClass* tile, int x, int y) {
  if (!isInside(x, y)) {
    engine::log("Blocks::setBlock: cell (%d, %d) is outside the grid; ignored", x, y);
    return;
  }
  cells_[indexOf(x, y)] = tile;
}

void Blocks::setBlock(TileClass* tile, engine::Vec2 cell) {
  setBlock(tile, cellOf(cell.x), cellOf(cell.y));
}

void Blocks::moveBlock(int x1, int y1, int x2, int y2) {
  if (!isInside(x1, y1) || !isInside(x2, y2)) {
    engine::log("Blocks::moveBlock: (%d, %d) -> (%d, %d) leaves the grid; ignored", x1, y1, x2, y2);
    return;
  }
  TileClass* tile = cells_[indexOf(x1, y1)];
  // The source is emptied before the target is written, so moving a tile onto its own cell keeps
  // it.
  cells_[indexOf(x1, y1)] = nullptr;
  cells_[indexOf(x2, y2)] = tile;
}

void Blocks::moveBlock(engine::Vec2 from, engine::Vec2 to) {
  moveBlock(cellOf(from.x), cellOf(from.y), cellOf(to.x), cellOf(to.y));
}

void Blocks::swapBlocks(int x1, int y1, int x2, int y2) {
  if (!isInside(x1, y1) || !isInside(x2, y2)) {
    engine::log("Blocks::swapBlocks: (%d, %d) <-> (%d, %d) leaves the grid; ignored", x1, y1, x2,
                y2);
    return;
  }
  std::swap(cells_[indexOf(x1, y1)], cells_[indexOf(x2, y2)]);
}

void Blocks::swapBlocks(engine::Vec2 a, engine::Vec2 b) {
  swapBlocks(cellOf(a.x), cellOf(a.y), cellOf(b.x), cellOf(b.y));
}

void Blocks::removeBlock(const TileClass* tile) {
  engine::Vec2 cell = getBlockPosByObject(tile);
  // A column of -1 means the tile was not found, and nothing is changed.
  if (cell.x >= 0) setBlock(nullptr, cell);
}

// A null tile answers (-1, -1) at once; the scan would otherwise match the first empty cell.
engine::Vec2 Blocks::getBlockPosByObject(const TileClass* tile) const {
  if (tile) {
    for (int x = 0; x < cols; ++x) {
      for (int y = 0; y < rows; ++y) {
        if (cells_[indexOf(x, y)] == tile) {
          return engine::Vec2(static_cast<float>(x), static_cast<float>(y));
        }
      }
    }
  }
  return engine::Vec2(-1, -1);
}

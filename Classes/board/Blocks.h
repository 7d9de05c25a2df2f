// The board's grid: 12 columns x 13 rows of tile references. Cell (x, y): x is the column, 0 at
// the left; y is the row, 0 at the top, 12 at the bottom (where new rows enter). Stored column by
// column, cell (x, y) at index x * 13 + y.
//
// The grid does not own its tiles: a tile belongs to the sprite batch it was added to, and a cell
// only points at it. A tile that leaves the scene empties its own cell (TileClass's destructor),
// so a cell never points at a freed tile. An empty cell holds null.
//
// The active size (cols, rows) is process-wide and set by initWithCols; the capacity is always
// 12 x 13. A cell outside the capacity is never read or written: lookups answer empty and writes
// are logged and dropped.
#pragma once

#include "engine/geometry.h"
#include "engine/ref.h"

class TileClass;

class Blocks : public engine::Ref {
 public:
  static constexpr int kMaxCols = 12;
  static constexpr int kMaxRows = 13;
  static constexpr int kCellCount = kMaxCols * kMaxRows;

  // The active size the scans use (12 and 13 in this game).
  static int cols;
  static int rows;

  // A new, empty grid with one reference owned by the caller.
  static Blocks* alloc();
  // Sets the process-wide size (limited to the capacity) and empties all cells; returns true.
  bool initWithCols(int cols, int rows);
  void setAllBlocksToNull();

  bool isNullAtXY(int x, int y) const { return getBlockAtXY(x, y) == nullptr; }
  bool isNotNullAtXY(int x, int y) const { return getBlockAtXY(x, y) != nullptr; }
  bool isNullAtPos(engine::Vec2 cell) const { return getBlockAtPos(cell) == nullptr; }
  bool isNotNullAtPos(engine::Vec2 cell) const { return getBlockAtPos(cell) != nullptr; }

  TileClass* getBlockAtXY(int x, int y) const;
  // The point forms truncate x and y to whole cells.
  TileClass* getBlockAtPos(engine::Vec2 cell) const;

  // Overwrites the cell; a tile that was there is forgotten, not released.
  void setBlock(TileClass* tile, int x, int y);
  void setBlock(TileClass* tile, engine::Vec2 cell);
  void replaceBlock(int x, int y, TileClass* tile) { setBlock(tile, x, y); }
  void setBlockToNullAtXY(int x, int y) { setBlock(nullptr, x, y); }
  void setBlockToNullAtPos(engine::Vec2 cell) { setBlock(nullptr, cell); }

  // Copies the first cell to the second (overwriting it) and empties the first.
  void moveBlock(int x1, int y1, int x2, int y2);
  void moveBlock(engine::Vec2 from, engine::Vec2 to);
  void swapBlocks(int x1, int y1, int x2, int y2);
  void swapBlocks(engine::Vec2 a, engine::Vec2 b);

  // Empties the first cell holding the tile (columns 0.., rows 0.. within a column).
  void removeBlock(const TileClass* tile);
  // The (x, y) of the first cell holding the tile, in the same order, or (-1, -1).
  engine::Vec2 getBlockPosByObject(const TileClass* tile) const;

  static bool isInside(int x, int y) { return x >= 0 && x < kMaxCols && y >= 0 && y < kMaxRows; }

 private:
  Blocks() = default;
  static int indexOf(int x, int y) { return x * kMaxRows + y; }

  TileClass* cells_[kCellCount] = {};  // non-owning, see the header comment
};

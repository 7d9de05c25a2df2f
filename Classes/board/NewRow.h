// The incoming row: twelve random stars waiting below the board and rising into view as the
// board's timer raises `progress` from 0 to 1. When the row is complete and the board is at
// rest, the board moves the stack up and takes the stars into its bottom row
// (clearArrayWithoutReleaseTiles); then a new row is prepared.
//
// Ownership: the waiting stars are ordinary tiles in the tile batch like every other tile; each
// slot also holds a reference, so a slot never points at a freed tile. They are not in the grid
// and keep isMoving set until the board takes them.
#pragma once

#include "engine/geometry.h"
#include "engine/ref.h"

class GameParams;
class TileClass;

class NewRow : public engine::Ref {
 public:
  static constexpr int kSlots = 12;
  // Design points the row's stars sit below the board's own formula on a 480-point screen, where
  // the bottom bar's cover hides them; on a tall screen the row shows in the band between the bar
  // and the board and rises against the board's bottom row, with no drop (rowDrop()).
  static constexpr float kRowDrop = 12.0f;
  static float rowDrop();

  // A new, empty row with one reference owned by the caller; call init() next.
  static NewRow* alloc();
  ~NewRow() override;
  // Takes the GameParams singleton and empties the slots; returns true.
  virtual bool init();

  // Removes the stars still waiting, then makes `count` (at most 12) random stars of the current
  // level's tile set (GameParams::tileSet; the argument is kept for callers) and places star x
  // under column x; progress goes back to 0.
  void prepareWithTileSet(int tileSet, int count);
  // The row's own geometry: the board's cell centres 12 points lower.
  engine::Vec2 positionOfTileAtXY(int x, int y) const;
  // Stores min(p, 1); fades the stars in (fully opaque from p ~ 0.51) and raises them by one
  // tile height (anchor (0.5, 1.5 - p)), both from the unclamped p.
  void setProgress(float p);
  float getProgress() const { return progress; }
  // The star waiting in slot x, or null.
  TileClass* getBlock(int x) const;
  int getCount() const { return count; }
  // The board has taken the stars: restore their looks and empty the slots (the stars stay
  // alive: they belong to the board now).
  void clearArrayWithoutReleaseTiles();

  GameParams* params = nullptr;  // the singleton
  engine::RefPtr<TileClass> tiles[kSlots];
  int count = 0;
  float progress = 0.0f;

 private:
  NewRow() = default;
};

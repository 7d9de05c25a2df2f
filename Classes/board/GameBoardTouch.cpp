// Touches on the board. A touch-down on a group of three or more clears it at once; a finger that
// slides shows the group under it selected and clears that group when it lifts, unless the touch
// already cleared one when it went down. Touches outside the board or while the game is not in
// play are left to others (the buttons, a dialog).
#include "board/GameBoard.h"
#include "board/TileClass.h"
#include "engine/touch.h"
#include "leveldoc/level_loader.h"

namespace {

bool isOutside(engine::Vec2 cell) { return cell.x < 0 || cell.y < 0; }

}  // namespace

bool GameBoard::isFrozen() const {
  leveldoc::LevelLoader* loader = levelLoader();
  return loader && loader->isPaused();
}

engine::Vec2 GameBoard::cellOfTouch(engine::Touch* touch) const {
  return getTileIndexAtPosition(touch->getLocation());
}

bool GameBoard::touchBegan(engine::Touch* touch) {
  touchedTile = nullptr;
  isTouchConsumed = false;
  if (!isInProgress()) return false;
  const engine::Vec2 cell = cellOfTouch(touch);
  if (isOutside(cell)) return false;
  const int x = static_cast<int>(cell.x);
  const int y = static_cast<int>(cell.y);
  TileClass* tile = tileAt(x, y);
  if (!tile || tile->isMoving) return true;
  touchedTile = tile;
  if (checkForMatchesAtXY(x, y) == 0) return true;
  if (isInProgress()) {
    isTouchConsumed = true;
    changeState(kDropTilesState);
  }
  return true;
}

void GameBoard::touchMoved(engine::Touch* touch) {
  if (!isInProgress()) return;
  const engine::Vec2 cell = cellOfTouch(touch);
  TileClass* tile = isOutside(cell) ? nullptr
                                    : tileAt(static_cast<int>(cell.x), static_cast<int>(cell.y));
  if (!tile || tile->isMoving) {
    touchedTile = nullptr;
    deSelectAllTiles();
    return;
  }
  if (tile == touchedTile || isTouchConsumed) return;
  touchedTile = tile;
  deSelectAllTiles();
  selectedTile(cell);
}

void GameBoard::touchEnded(engine::Touch* touch) {
  deSelectAllTiles();
  // A finger that went down before a dialog or a tutorial message froze the board clears
  // nothing when it lifts under it.
  if (!isInProgress() || isFrozen()) return;
  const engine::Vec2 cell = cellOfTouch(touch);
  if (isOutside(cell)) return;
  const int x = static_cast<int>(cell.x);
  const int y = static_cast<int>(cell.y);
  TileClass* tile = tileAt(x, y);
  if (!tile || tile->isMoving || isTouchConsumed) return;
  if (checkForMatchesAtXY(x, y) > 0 && isInProgress()) changeState(kDropTilesState);
}

void GameBoard::touchCancelled(engine::Touch* touch) {
  (void)touch;
  // The application left the screen mid-touch: forget the preview, clear nothing.
  touchedTile = nullptr;
  deSelectAllTiles();
}

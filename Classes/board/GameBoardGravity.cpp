// Settling the board: the queries (stable columns, holes, the stack's height), the landing
// callbacks, the drop pass of "fsmDropTiles" and the closing of empty columns toward the centre.
#include "ZQFramework.x5/ZQMusicBox.h"
#include "board/Blocks.h"
#include "board/GameBoard.h"
#include "board/GameParams.h"
#include "board/TileClass.h"
#include "engine/actions.h"

namespace {

// Drops run 1.5 times faster than the per-row time (0.1 s a row).
constexpr float kDropSpeedUp = 1.5f;
// The board's centre line lies between these two columns.
constexpr int kLeftCentreColumn = 5;
constexpr int kRightCentreColumn = 6;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Queries

bool GameBoard::isColStable(int x) const {
  for (int y = 0; y < Blocks::rows; ++y) {
    TileClass* tile = tileAt(x, y);
    if (tile && tile->isMoving) return false;
  }
  return true;
}

bool GameBoard::isBoardStable() const {
  for (int x = 0; x < Blocks::cols; ++x) {
    if (!isColStable(x)) return false;
  }
  return true;
}

bool GameBoard::isColEmpty(int x) const {
  for (int y = 0; y < Blocks::rows; ++y) {
    if (tileAt(x, y)) return false;
  }
  return true;
}

engine::Vec2 GameBoard::holeOnBoard() const {
  for (int x = 0; x < Blocks::cols; ++x) {
    if (!isColStable(x)) continue;
    bool occupiedAbove = false;
    for (int y = 0; y < Blocks::rows; ++y) {
      if (tileAt(x, y)) {
        occupiedAbove = true;
      } else if (occupiedAbove) {
        return engine::Vec2(static_cast<float>(x), static_cast<float>(y));
      }
    }
  }
  return engine::Vec2(-1, -1);
}

int GameBoard::highestRow() const {
  for (int y = 0; y < Blocks::rows; ++y) {
    for (int x = 0; x < Blocks::cols; ++x) {
      if (tileAt(x, y)) return Blocks::rows - 1 - y;
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Landing

void GameBoard::doneMovingTile(engine::Node* node) {
  if (auto* tile = dynamic_cast<TileClass*>(node)) tile->isMoving = false;
  if (holeOnBoard().x >= 0 && isInProgress()) changeState(kDropTilesState);
}

void GameBoard::doneMovingTileWithDropSfx(engine::Node* node) {
  ZQMusicBox::sharedEngine()->playEffect("gemDrop2.mp3");
  doneMovingTile(node);
}

void GameBoard::moveTileTo(TileClass* tile, int x, int y, float seconds, float delay,
                           bool dropSound) {
  engine::SelCallFuncN done = dropSound ? callfuncN_selector(GameBoard::doneMovingTileWithDropSfx)
                                        : callfuncN_selector(GameBoard::doneMovingTile);
  engine::FiniteTimeAction* move = engine::MoveTo::create(seconds, positionOfTileAtXY(x, y));
  engine::FiniteTimeAction* land = engine::CallFuncN::create(this, done);
  if (delay > 0) {
    tile->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), move, land, nullptr));
  } else {
    tile->runAction(engine::Sequence::create(move, land, nullptr));
  }
}

// ---------------------------------------------------------------------------------------------
// "fsmDropTiles"

void GameBoard::fsmDropTilesOnEnter() { effectDelay = 0; }

void GameBoard::fsmDropTilesOnExecute(float /*dt*/) {
  const bool moved = dropTilesPass();
  if (!moved && isBoardStable()) changeState(kRemoveEmptyColsState);
}

bool GameBoard::dropTilesPass() {
  if (!blocks) return false;
  bool moved = false;
  for (int x = 0; x < Blocks::cols; ++x) {
    // A column with a tile still moving or waiting for its deletion waits for a later tick.
    if (!isColStable(x)) continue;
    for (int a = Blocks::rows - 1; a >= 1; --a) {
      if (tileAt(x, a)) continue;
      int n = a - 1;
      while (n >= 0 && !tileAt(x, n)) --n;
      if (n < 0) break;  // nothing above this gap
      TileClass* tile = tileAt(x, n);
      if (tile->isMoving) continue;
      tile->isMoving = true;
      blocks->moveBlock(x, n, x, a);
      tile->stopAllActions();
      const float seconds = static_cast<float>(a - n) * params->dropTimePerRow / kDropSpeedUp;
      moveTileTo(tile, x, a, seconds, 0, true);
      moved = true;
    }
  }
  return moved;
}

// ---------------------------------------------------------------------------------------------
// "fsmRemoveEmptyCols"

void GameBoard::fsmRemoveEmptyColsOnEnter() {
  removeEmptyCols();
  changeState(kDropSpecialTilesState);
}

void GameBoard::removeEmptyCols() {
  if (!blocks) return;
  auto slideColumn = [this](int from, int to) {
    for (int y = 0; y < Blocks::rows; ++y) {
      TileClass* tile = tileAt(from, y);
      if (!tile) continue;
      tile->isMoving = true;
      blocks->moveBlock(from, y, to, y);
      moveTileTo(tile, to, y, params->dropTimePerRow, params->tileDelayStep, false);
    }
  };
  // The source is the nearest column on the outer side that has tiles and is at rest; a column
  // whose tiles still move is passed over.
  auto usable = [this](int x) { return !isColEmpty(x) && isColStable(x); };
  // Targets from the centre outward: each column moves at most once, straight to its place.
  for (int target = kLeftCentreColumn; target >= 1; --target) {
    if (!isColEmpty(target)) continue;
    for (int source = target - 1; source >= 0; --source) {
      if (usable(source)) {
        slideColumn(source, target);
        break;
      }
    }
  }
  for (int target = kRightCentreColumn; target <= Blocks::cols - 2; ++target) {
    if (!isColEmpty(target)) continue;
    for (int source = target + 1; source < Blocks::cols; ++source) {
      if (usable(source)) {
        slideColumn(source, target);
        break;
      }
    }
  }
}

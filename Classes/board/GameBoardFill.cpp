// The first tiles of a level ("fsmFillTiles"): five rows of random stars on an ordinary level, the
// board of the boss table on a boss level. Every star falls in from above the screen.
#include "ZQFramework.x5/ZQBossTable.h"
#include "ZQFramework.x5/ZQEaseSmallBounceOut.h"
#include "ZQFramework.x5/ZQMath.h"
#include "board/Blocks.h"
#include "board/GameBoard.h"
#include "board/GameParams.h"
#include "board/TileClass.h"
#include "engine/actions.h"
#include "engine/log.h"

namespace {

// An ordinary level starts with its stars in rows 8 to 12.
constexpr int kFirstFilledRow = 8;
// Where the stars start: far above the screen.
constexpr int kOrdinaryStartOffset = 18;
constexpr int kBossStartOffset = 17;
// The wait before a boss star falls, the same range for every star.
constexpr float kBossDelayMin = 0.08f;
constexpr float kBossDelayMax = 0.16f;

}  // namespace

void GameBoard::dropNewTile(TileClass* tile, int x, int y, int fromRow, float delay) {
  blocks->setBlock(tile, x, y);
  tile->setPosition(positionOfTileAtXY(x, fromRow));
  const float seconds = static_cast<float>(params->boardRows - y) * params->dropTimePerRow;
  tile->runAction(engine::Sequence::create(
      engine::DelayTime::create(delay),
      ZQEaseSmallBounceOut::create(engine::MoveTo::create(seconds, positionOfTileAtXY(x, y))),
      engine::CallFuncN::create(this, callfuncN_selector(GameBoard::doneMovingTileWithDropSfx)),
      nullptr));
}

void GameBoard::fillOrdinaryLevel() {
  if (!blocks) return;
  const int rows = params->boardRows;
  for (int x = 0; x < params->boardCols; ++x) {
    if (!isColStable(x)) continue;
    int empty = 0;  // empty cells from row 8 down to the first occupied one
    while (kFirstFilledRow + empty < rows && tileAt(x, kFirstFilledRow + empty) == nullptr) {
      ++empty;
    }
    if (empty == 0) continue;
    effectDelay = 0;
    for (int y = kFirstFilledRow - 1 + empty; y >= kFirstFilledRow; --y) {
      TileClass* tile = TileClass::initWithRandomType(TILE_TYPE_NORMAL, params->tileSet);
      if (!tile) return;  // logged by the tile
      const float delay =
          ZQMath::RandomFloatStartAtendAt(effectDelay, effectDelay + params->tileDelayStep);
      dropNewTile(tile, x, y, y - kOrdinaryStartOffset, delay);
      effectDelay += params->tileDelayStep;
    }
  }
}

void GameBoard::fillBossLevel() {
  if (!blocks) return;
  const std::vector<ZQBossTable::Cell> cells = ZQBossTable::cellsForBoss(params->bossIndex);
  if (cells.empty()) {
    engine::log("GameBoard: no boss board for boss %d; the level starts as an ordinary one",
                params->bossIndex);
    fillOrdinaryLevel();
    return;
  }
  for (const ZQBossTable::Cell& cell : cells) {
    TileClass* tile = TileClass::initWithType(TILE_TYPE_NORMAL, cell.colourIndex, params->tileSet);
    if (!tile) return;
    const float delay = ZQMath::RandomFloatStartAtendAt(kBossDelayMin, kBossDelayMax);
    dropNewTile(tile, cell.column, cell.row, cell.row - kBossStartOffset, delay);
  }
}

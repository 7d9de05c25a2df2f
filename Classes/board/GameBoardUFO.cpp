// Landing the UFOs the board has earned by score ("fsmDropSpecialTiles"), once the board has
// settled after a move.
#include "ZQFramework.x5/ZQMath.h"
#include "board/Blocks.h"
#include "board/GameBoard.h"
#include "board/GameParams.h"
#include "board/TileClass.h"
#include "engine/log.h"

namespace {

// The tutorial step that waits for a landed UFO.
constexpr int kTutorialUFOLanded = 5;
// UFOs start above the screen.
constexpr int kUFOStartOffset = 17;
// A column takes a UFO only while its second row from the top is free.
constexpr int kFreeRow = 1;

}  // namespace

void GameBoard::fsmDropSpecialTilesOnEnter() {
  for (int i = 0; i < pendingSpecialTiles; ++i) dropOneSpecialTile();
  pendingSpecialTiles = 0;
  changeState(kWaitForTouchState);
}

bool GameBoard::dropOneSpecialTile() {
  if (!blocks) return false;
  effectDelay += params->tileDelayStep;
  const int cols = params->boardCols;
  const int start = ZQMath::RandomIntStartAtendAt(0, cols - 1);
  int column = -1;
  for (int i = 0; i < cols && column < 0; ++i) {
    const int x = (start + i) % cols;
    if (tileAt(x, kFreeRow) == nullptr && isColStable(x)) column = x;
  }
  if (column < 0) {
    engine::log("GameBoard: no column can take a UFO; it is lost");
    return false;
  }
  int row = -1;
  for (int y = params->boardRows - 1; y >= 0 && row < 0; --y) {
    if (tileAt(column, y) == nullptr) row = y;
  }
  TileClass* ufo = TileClass::initWithRandomType(TILE_TYPE_SPECIAL, params->tileSet);
  if (!ufo) return false;  // logged by the tile
  dropNewTile(ufo, column, row, row - kUFOStartOffset, effectDelay);
  tutorialEventAtStep(kTutorialUFOLanded, ufo);
  return true;
}

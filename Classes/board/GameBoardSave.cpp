// The saved board: the board string written into the profile when the game is interrupted, and
// the board rebuilt from it when the level is continued. The text format is BoardString's.
#include "board/Blocks.h"
#include "board/BoardString.h"
#include "board/GameBoard.h"
#include "board/GameParams.h"
#include "board/TileClass.h"
#include "engine/log.h"
#include "profile/Player.h"

void GameBoard::saveGameState(engine::Ref* /*observer*/) {
  engine::log("saveGameState");
  bool anyTile = false;
  const std::string text = BoardString::write(
      [this](int x, int y, int& type, int& subType) {
        TileClass* tile = tileAt(x, y);
        if (!tile) return false;
        type = static_cast<int>(tile->tileType);
        subType = tile->subType;
        return true;
      },
      &anyTile);
  // Only a level in play with something on the board can be continued.
  const bool kept = anyTile && isInProgress();
  player->levelBoardString = kept ? text : std::string();
  // The look of the board goes with it, so the level continues as it was left.
  player->levelColorOrder = kept ? params->colorOrderText() : std::string();
  player->levelBackground = kept ? backgroundNumber : 0;
  player->savePlayer();
}

void GameBoard::continueSavedLevel() {
  params->setGameLevel(player->gameLevel);
  if (player->levelBoardString.empty() || player->levelColorOrder.empty()) return;
  params->restoreColorOrder(player->levelColorOrder);
}

void GameBoard::loadBoardFromString() {
  if (!blocks) {
    engine::log("loadBoardFromString: the board has no grid yet; nothing restored");
    return;
  }
  for (const BoardStringTile& saved : BoardString::read(player->levelBoardString)) {
    if (TileClass* old = tileAt(saved.x, saved.y)) {
      // A restore goes onto an empty grid; anything in the way leaves the board.
      blocks->setBlockToNullAtXY(saved.x, saved.y);
      old->deleteTile();
    }
    TileClass* tile = TileClass::initWithType(static_cast<TILE_TYPE>(saved.tileType),
                                              saved.subType, params->tileSet);
    if (!tile) continue;
    tile->setPosition(positionOfTileAtXY(saved.x, saved.y));
    tile->isMoving = false;
    blocks->setBlock(tile, saved.x, saved.y);
  }
  shakeFilledCols();
}

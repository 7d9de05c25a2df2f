// The pressure of the game: the rising row and its insertion, danger mode while the stack
// reaches the second row, and the shield that destroys the top row when the stack is full.
#include "ZQFramework.x5/ZQMath.h"
#include "ZQFramework.x5/ZQMusicBox.h"
#include "board/Blocks.h"
#include "board/GameBoard.h"
#include "board/GameParams.h"
#include "board/NewRow.h"
#include "board/TileClass.h"
#include "engine/actions.h"
#include "leveldoc/level_loader.h"
#include "leveldoc/level_sprite.h"
#include "profile/Player.h"

namespace {

// With no playable group the row rises this much per run: complete within ten runs.
constexpr double kStuckRise = 0.1;
// Each row of stack height slows the row down by this share of 1/13.
constexpr double kHeightBrake = 0.9;
constexpr double kRunsPerSecond = 60.0;
constexpr int kFullStack = 12;
constexpr int kDangerRow = 1;
constexpr int kTutorialDanger = 7;
constexpr float kShieldStarDelayMax = 0.5f;

engine::Color3B warningColorForShield(int charges) {
  if (charges >= 3) return engine::Color3B{0, 255, 0};
  if (charges == 2) return engine::Color3B{255, 128, 0};
  return engine::Color3B{255, 0, 0};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The rising row

void GameBoard::startAdvanceNewRow() {
  schedule(schedule_selector(GameBoard::advanceNewRow), kNewRowInterval);
  isNewRowRunning = true;
}

void GameBoard::stopAdvanceNewRow() {
  unschedule(schedule_selector(GameBoard::advanceNewRow));
  isNewRowRunning = false;
  if (newRow) newRow->setProgress(0);
}

void GameBoard::advanceNewRow(float /*dt*/) {
  leveldoc::LevelLoader* loader = levelLoader();
  if (!loader || loader->isPaused() || !newRow || !blocks) return;
  const int height = highestRow();
  // Every run adds a fixed step whatever time has passed (the timer runs once a frame at most).
  double next;
  if (isBoardStable() && getValidMove().x < 0) {
    next = static_cast<double>(newRow->progress) + kStuckRise;
  } else {
    next = static_cast<double>(newRow->progress) +
           (static_cast<double>(params->rowSpeed) / kRunsPerSecond) *
               (1.0 - static_cast<double>(height) * kHeightBrake / Blocks::kMaxRows);
  }
  newRow->setProgress(static_cast<float>(next));
  if (newRow->progress < 1.0f || !isBoardStable()) return;
  if (highestRow() == kFullStack) {
    // The row stays complete and waits for the shield to make room.
    changeState(kDestroyTilesByShieldState);
    return;
  }
  insertNewRow();
}

void GameBoard::insertNewRow() {
  const int bottom = Blocks::rows - 1;
  for (int x = 0; x < Blocks::cols; ++x) {
    for (int y = 0; y < bottom; ++y) {
      TileClass* tile = tileAt(x, y + 1);
      if (!tile) continue;
      tile->isMoving = true;
      blocks->moveBlock(x, y + 1, x, y);
      moveTileTo(tile, x, y, params->dropTimePerRow, 0, false);
    }
  }
  // The stars rise on from where the complete row shows them (NewRow::rowDrop() below the
  // board's row 13, NewRow::positionOfTileAtXY): starting them at the board's row 13 would make the whole row
  // hop up 12 points out of the cover in one frame at every insertion.
  for (int x = 0; x < Blocks::cols; ++x) {
    TileClass* star = newRow->getBlock(x);
    if (!star) continue;
    blocks->setBlock(star, x, bottom);
    star->setPosition(newRow->positionOfTileAtXY(x, bottom + 1));
    moveTileTo(star, x, bottom, params->dropTimePerRow, 0, false);
  }
  newRow->clearArrayWithoutReleaseTiles();
  shakeFilledCols();
  newRow->prepareWithTileSet(params->tileSet, NewRow::kSlots);
}

// ---------------------------------------------------------------------------------------------
// Danger mode

void GameBoard::fsmWaitForTouchOnEnter() { shakeFilledCols(); }

void GameBoard::shakeFilledCols() {
  bool danger = false;
  for (int x = 0; x < Blocks::cols; ++x) {
    const bool reaches = tileAt(x, kDangerRow) != nullptr;
    danger = danger || reaches;
    for (int y = 0; y < Blocks::rows; ++y) {
      TileClass* tile = tileAt(x, y);
      if (!tile) continue;
      if (reaches) {
        tile->startShaking();
      } else {
        tile->stopShaking();
      }
    }
  }
  ZQMusicBox* music = ZQMusicBox::sharedEngine();
  if (danger) {
    if (redWarning) redWarning->setColor(warningColorForShield(player->gameShieldCount));
    if (dangerMode) return;
    dangerMode = true;
    tutorialEventAtStep(kTutorialDanger, nullptr);
    music->playBackgroundMusic("themeIntense.mp3", true);
    music->playEffect("shaking2.mp3");
    if (redWarning) {
      redWarning->setVisible(true);
      redWarning->runAction(engine::RepeatForever::create(engine::Sequence::create(
          engine::FadeTo::create(0.2f, 120),
          engine::EaseSineOut::create(engine::FadeTo::create(2.0f, 0)), nullptr)));
    }
    hudShowShield(true);
    return;
  }
  if (!dangerMode) return;
  music->playBackgroundMusicForLevel(player->gameLevel);
  endDangerMode();
}

void GameBoard::endDangerMode() {
  dangerMode = false;
  if (redWarning) {
    redWarning->stopAllActions();
    redWarning->setVisible(false);
  }
  hudShowShield(false);
}

// ---------------------------------------------------------------------------------------------
// The shield

void GameBoard::fsmDestroyTilesByShieldOnEnter() {
  specialTilesHit = 0;
  auto topRowOccupied = [this] {
    for (int x = 0; x < Blocks::cols; ++x) {
      if (tileAt(x, 0)) return true;
    }
    return false;
  };
  const bool hadCharge = player->gameShieldCount > 0;
  if (hadCharge) {
    bool fired = false;
    for (int x = 0; x < Blocks::cols; ++x) {
      TileClass* tile = tileAt(x, 0);
      if (!tile) continue;
      fired = true;
      if (tile->isSpecial()) {
        ZQMusicBox::sharedEngine()->playEffect("ufoHit1.mp3");
        ++specialTilesHit;
        tile->effectDeleteUFODelay(0);
      } else {
        tile->effectDeleteDelay(ZQMath::RandomFloatStartAtendAt(0, kShieldStarDelayMax));
      }
    }
    if (fired) {
      player->gameShieldCount -= 1;
      hudSetShieldDisplay(static_cast<float>(player->gameShieldCount + 1) /
                          static_cast<float>(player->shieldCapacity + 1));
    }
    if (specialTilesHit > 0) scoreUpdated(0, specialTilesHit);
  }
  // The game is over only when there was no charge to fire: the stars the last charge destroys
  // still sit in row 0 until their delayed deletion, and must not count against it.
  if (!hadCharge && topRowOccupied()) {
    hudSetShieldDisplay(0);
    changeState(kGameOverState);
    return;
  }
  if (isInProgress()) changeState(kWaitForTouchState);
}

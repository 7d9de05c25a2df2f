// Keys on the board. The arrows move a highlight ring over the cells (it starts in the middle of
// the board and never leaves it); Space or Enter shows the group under the ring while held and
// taps the cell when let go, with the keyboard's own touch at the cell's centre, so the tap
// follows every rule a finger's does; L presses the laser gun and P the settings button the same
// way. The first key after the ring was hidden only shows it; a finger's touch hides it.
#include <algorithm>
#include <memory>

#include "ZQFramework.x5/ZQKeyTouch.h"
#include "board/GameBoard.h"
#include "board/GameParams.h"
#include "engine/log.h"
#include "leveldoc/level_loader.h"

namespace {

constexpr const char* kRingFrame = "gp_keyRing";

}  // namespace

bool GameBoard::keyPressed(engine::KeyCode key) {
  int dx = 0, dy = 0;
  switch (key) {
    case engine::KeyCode::Left: dx = -1; break;
    case engine::KeyCode::Right: dx = 1; break;
    case engine::KeyCode::Up: dy = -1; break;
    case engine::KeyCode::Down: dy = 1; break;
    case engine::KeyCode::Space:
    case engine::KeyCode::Enter: {
      if (!isKeyRingShown()) {
        showKeyRing();
        return true;
      }
      keyPreviewing = true;
      deSelectAllTiles();
      if (isInProgress() && isBoardActive) selectedTile(engine::Vec2(keyColumn, keyRow));
      return true;
    }
    default:
      if (key == engine::letterKey('l')) return pressButtonByKey("gp_laserGunPlate");
      if (key == engine::letterKey('p')) return pressButtonByKey("st_btnSettings");
      return false;
  }
  if (isKeyRingShown()) {
    keyColumn = std::clamp(keyColumn + dx, 0, params->boardCols - 1);
    keyRow = std::clamp(keyRow + dy, 0, params->boardRows - 1);
  }
  showKeyRing();
  return true;
}

void GameBoard::keyReleased(engine::KeyCode key) {
  if ((key != engine::KeyCode::Space && key != engine::KeyCode::Enter) || !keyPreviewing) return;
  keyPreviewing = false;
  deSelectAllTiles();
  ZQKeyTouch::tap(convertToWorldSpace(positionOfTileAtXY(keyColumn, keyRow)));
}

bool GameBoard::isKeyRingShown() const { return keyRing != nullptr && keyRing->isVisible(); }

void GameBoard::showKeyRing() {
  if (keyRing == nullptr) {
    leveldoc::LevelLoader* loader = levelLoader();
    keyRing = loader ? loader->createSpriteWithName(kRingFrame, "gp", "gp.pshs", this) : nullptr;
    if (keyRing == nullptr) {
      engine::log("GameBoard: no \"%s\" picture; the keys' ring is not drawn", kRingFrame);
      return;
    }
    reorderChild(keyRing, kKeyRingZ);
    keyWatcher = std::make_unique<ZQKeyTouch>([this] { hideKeyRing(); });
  }
  keyRing->setPosition(positionOfTileAtXY(keyColumn, keyRow));
  keyRing->setVisible(true);
  keyWatcher->start();
}

void GameBoard::hideKeyRing() {
  if (keyRing) keyRing->setVisible(false);
  if (keyPreviewing) {
    keyPreviewing = false;
    deSelectAllTiles();
  }
}


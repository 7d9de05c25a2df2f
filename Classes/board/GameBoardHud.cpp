// The heads-up display of "gp": which widget each unique name is, and what the rules show on it.
#include <string>

#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "ZQFramework.x5/ZQProgressBar.h"
#include "ZQFramework.x5/ZQProgressMeter.h"
#include "ZQFramework.x5/ZQProgressRadial.h"
#include "ZQFramework.x5/ZQScoreCounter.h"
#include "ZQFramework.x5/ZQString.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "board/GameBoard.h"
#include "engine/log.h"
#include "leveldoc/level_sprite.h"
#include "leveldoc/level_loader.h"

namespace {

// A null loader, an unknown name and a sprite of another type all end as one logged null, so a
// caller must test the pointer it gets before using it.
template <class Widget>
Widget* bind(leveldoc::LevelLoader* loader, const char* name) {
  leveldoc::LevelSprite* sprite = loader ? loader->spriteWithUniqueName(name) : nullptr;
  auto* widget = dynamic_cast<Widget*>(sprite);
  if (!widget) {
    engine::log("GameBoard: \"%s\" is missing from the board's document or of the wrong kind",
                name);
  }
  return widget;
}

}  // namespace

// Fills the widget pointers that the hud methods, danger mode and the pause code use. Each name is
// bound on its own, so one failure leaves the rest working.
void GameBoard::bindHudWidgets() {
  leveldoc::LevelLoader* loader = levelLoader();
  scoreCounter = bind<ZQScoreCounter>(loader, "scoreCounter");
  speedBonusBar = bind<ZQProgressBar>(loader, "gp_speedBonusColor");
  ufoPlateProgress = bind<ZQProgressRadial>(loader, "gp_UFOPlateProgress");
  specialReqLabel = bind<ZQLabelBMFont>(loader, "specialReqLabel");
  levelLabel = bind<ZQLabelBMFont>(loader, "levelLabel");
  refillTimer = bind<ZQLabelBMFont>(loader, "refillTimer");
  laserPointer = bind<ZQProgressMeter>(loader, "gp_pointer");
  shieldBatteryDisplay = bind<ZQProgressBar>(loader, "gp_shieldBatteryDisplay");
  shieldBatteryOutline = bind<leveldoc::LevelSprite>(loader, "gp_shieldBatteryOutline");
  redWarning = bind<leveldoc::LevelSprite>(loader, "redWarning");
  const char* pictures[] = {"gp_speedBonus2x", "gp_speedBonus3x", "gp_speedBonus4x"};
  // Entry 0 is the 2x picture, as the first level has none; the bound must not exceed the three
  // names above.
  for (int i = 0; i < kSpeedBonusLevels - 1; ++i) {
    speedBonusPictures[i] = bind<leveldoc::LevelSprite>(loader, pictures[i]);
  }
  const char* marks[] = {"gp_speedBonusMark1", "gp_speedBonusMark2", "gp_speedBonusMark3"};
  for (int i = 0; i < kSpeedBonusMarks; ++i) {
    speedBonusMarks[i] = bind<leveldoc::LevelSprite>(loader, marks[i]);
    if (speedBonusMarks[i]) speedBonusMarks[i]->setScale(ZQUtilMgr->_ZQscale(1));
  }
}

void GameBoard::hudShowScore(long score) {
  if (scoreCounter) scoreCounter->setValue(score);
}

// The bounding box is in the parent's coordinates, so the parent converts it; its origin is the
// lower left corner, which makes y the bottom edge. Without a panel or parent the fixed
// kHudBottomY stands in.
float GameBoard::hudBottomEdge() const {
  leveldoc::LevelSprite* panel = namedSprite("gp_hudTop");
  if (!panel || !panel->getParent()) return ZQUtilMgr->_ZQccpY(kHudBottomY);
  return panel->getParent()->convertToWorldSpace(panel->boundingBox().origin).y;
}

engine::Vec2 GameBoard::scoreCounterPosition() const {
  return scoreCounter ? scoreCounter->getPosition() : ZQUtilMgr->_ZQccp(160, 460);
}

float GameBoard::hudSpeedBonusValue() const {
  return speedBonusBar ? speedBonusBar->targetValue() : 0.0f;
}

void GameBoard::hudSetSpeedBonusValue(float value) {
  if (speedBonusBar) speedBonusBar->setValue(value);
}

void GameBoard::hudSetUFOProgress(float value) {
  if (ufoPlateProgress) ufoPlateProgress->setValue(value);
}

void GameBoard::hudSetSpecialRequired(int left) {
  if (specialReqLabel) specialReqLabel->setString(ZQString::stringWithFormat("x%d", left));
}

// The shield code passes (charges + 1) / (capacity + 1): with a capacity of 3, spending the last
// charge shows 1/4, and 0 is sent only at game over.
void GameBoard::hudSetShieldDisplay(float value) {
  if (shieldBatteryDisplay) shieldBatteryDisplay->setValue(value);
}

void GameBoard::hudShowShield(bool visible) {
  // The cast gives both list elements one type, which the braced list needs; a null bar stays null
  // and is skipped below.
  for (leveldoc::LevelSprite* sprite :
       {static_cast<leveldoc::LevelSprite*>(shieldBatteryDisplay), shieldBatteryOutline}) {
    if (!sprite) continue;
    // Actions left on the sprite could go on changing it after it is shown, so they end first;
    // hiding leaves them alone.
    if (visible) sprite->stopAllActions();
    sprite->setVisible(visible);
  }
}

// The laser gun: firing a charge, the shot's effect on the board, and the refill clocks of the
// laser and the shield with their displays.
#include "ZQFramework.x5/ZQEffect.h"
#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "ZQFramework.x5/ZQMusicBox.h"
#include "ZQFramework.x5/ZQProgressBar.h"
#include "ZQFramework.x5/ZQProgressMeter.h"
#include "ZQFramework.x5/ZQRemoveFromParentAndCleanUp.h"
#include "ZQFramework.x5/ZQString.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "board/GameBoard.h"
#include "board/GameParams.h"
#include "board/LaserSweep.h"
#include "board/TileClass.h"
#include "engine/actions.h"
#include "leveldoc/level_loader.h"
#include "profile/Player.h"

namespace {

// Spends laser charges on a sweep over the board and keeps the refill displays up to date. A shot
// picks a target colour, lets LaserSweep report its hits, and gives each hit a deletion, a score
// and a bolt staggered by the shared effectDelay. The totals then go to the score, and the board
// moves to its drop state. Separately, checkAutoRecharge asks the player's two refill clocks on
// each scheduled call and updates the gun, the timer and the shield display from their answers.
constexpr const char* kGunPlate = "gp_laserGunPlate";
constexpr const char* kChargeSound = "laserCharge3.mp3";
constexpr float kShakeAmplitude = 8.0f;
constexpr float kBoltSeconds = 0.13f;
constexpr float kSpeedBonusPerStar = 0.01f;
// The darkening over the screen while the shot runs.
constexpr float kDarkenScale = 27.0f;
constexpr uint8_t kDarkenOpacity = 140;
constexpr float kDarkenInSeconds = 0.2f;
constexpr float kDarkenOutSeconds = 0.5f;
// A refilled gun blinks 8 times in 2 s; the shield display shows 3 s after a refill.
constexpr float kRefillBlinkSeconds = 2.0f;
constexpr unsigned kRefillBlinks = 8;
constexpr float kShieldShowSeconds = 3.0f;
constexpr engine::Color3B kCharged{255, 255, 255};
constexpr engine::Color3B kEmpty{128, 128, 128};

}  // namespace

void GameBoard::showLaserCharges() {
  // The capacity test also guards the division: 2 charges of 4 set the pointer to 0.5.
  if (!laserPointer || player->laserCapacity <= 0) return;
  laserPointer->setValue(static_cast<float>(player->gameLaserCount) /
                         static_cast<float>(player->laserCapacity));
}

// The charge is spent before the sweep, so a shot that hits nothing still costs one. Whether the
// game is in progress is checked by the button handler, not here.
void GameBoard::fireLaserGun() {
  if (player->gameLaserCount <= 0) return;
  ZQEffect::sharedManager()->shakeScreen(this, kShakeAmplitude);
  --player->gameLaserCount;
  showLaserCharges();
  clearOneTileSubType();
}

void GameBoard::clearOneTileSubType() {
  effectDelay = 0;
  const int limit = LaserSweep::limitForPower(player->laserPower);
  // A star already waiting for its deletion (a group just cleared, the shield) is gone for the
  // laser: it has scored once and must not score again.
  auto cellAt = [this](int x, int y) {
    // An empty cell and a star being deleted both return this untouched default, so the sweep sees
    // them alike.
    LaserSweep::Cell cell;
    TileClass* tile = tileAt(x, y);
    if (!tile || tile->isDeleting) return cell;
    cell.occupied = true;
    cell.special = tile->isSpecial();
    cell.subType = tile->subType;
    return cell;
  };
  const int target = LaserSweep::chooseTargetColor(cellAt, params->colorCount);
  long points = 0;
  const engine::Vec2 boltFrom = scoreCounterPosition();
  const int hits = LaserSweep::sweep(
      cellAt, target, limit, player->laserAiming, params->colorCount, [&](int x, int y, int k) {
        // Used without a null test, so the sweep must report only cells that cellAt gave as
        // occupied.
        TileClass* tile = tileAt(x, y);
        const engine::Vec2 at = positionOfTileAtXY(x, y);
        tile->effectDeleteDelay(effectDelay);
        // Hits follow each other at half a step, twice as fast as in a cleared group; UFOs hit by
        // checkForSpecialAtXY add a full step each.
        effectDelay += 0.5f * params->tileDelayStep;
        // With k = 3 and bonus level 2 the star gives 3 * 3 * 2 = 18 points.
        const int score = k * k * speedBonusLevel;
        showTravelScore(at, score, effectDelay);
        points += score;
        ZQEffect::sharedManager()->lightning(this, boltFrom, at, effectDelay, kBoltSeconds);
        checkForSpecialAtXY(x, y);
      });

  ZQUtil* util = ZQUtilMgr;
  // The darkening comes before the test for hits, so it also shows for an empty shot: 0.2 s in, no
  // hold and 0.5 s out. With hits, it holds for the whole accumulated effectDelay.
  if (leveldoc::LevelLoader* loader = levelLoader()) {
    if (leveldoc::LevelSprite* dark = loader->createSpriteWithName("fixPt", "gp", "gp.pshs")) {
      dark->setPosition(util->_ZQccp(160, 240));
      dark->setColor(engine::Color3B{0, 0, 0});
      dark->setScale(util->_ZQscale(kDarkenScale));
      dark->setOpacity(0);
      addChild(dark, kDarkenZ);
      dark->runAction(engine::Sequence::create(
          engine::FadeTo::create(kDarkenInSeconds, kDarkenOpacity),
          engine::DelayTime::create(effectDelay), engine::FadeTo::create(kDarkenOutSeconds, 0),
          ZQRemoveFromParentAndCleanUp::action(), nullptr));
    }
  }
  // Without hits nothing is scored and the state stays as it is, as there is nothing to drop.
  if (hits == 0) return;
  hudSetSpeedBonusValue(hudSpeedBonusValue() + static_cast<float>(hits) * kSpeedBonusPerStar);
  showPopUpScore(util->_ZQccp(160, 240), static_cast<int>(points), effectDelay);
  scoreUpdated(points, specialTilesHit);
  if (isInProgress()) changeState(kDropTilesState);
}

void GameBoard::tintLaserGun(bool charged) {
  const engine::Color3B& color = charged ? kCharged : kEmpty;
  if (leveldoc::LevelSprite* plate = namedSprite(kGunPlate)) plate->setColor(color);
  if (laserPointer) laserPointer->setColor(color);
  // Only hiding is done here; checkAutoRecharge shows the timer when the gun is empty.
  if (charged && refillTimer) refillTimer->setVisible(false);
}

void GameBoard::showChargesInHand() {
  if (player->gameLaserCount > 0) tintLaserGun(true);
  showLaserCharges();
  // Adding 1 to both sides keeps the bar above zero with no shields left: 0 of 3 shows 1 / 4 =
  // 0.25, and 3 of 3 shows 1.
  hudSetShieldDisplay(static_cast<float>(player->gameShieldCount + 1) /
                      static_cast<float>(player->shieldCapacity + 1));
}

void GameBoard::checkAutoRecharge(float dt) {
  if (!isInProgress()) return;
  leveldoc::LevelSprite* plate = namedSprite(kGunPlate);
  const float laserLeft = player->getLaserNextRefillTimeInSeconds(dt);
  if (laserLeft <= 0.0f) {  // a charge was just added
    tintLaserGun(true);
    showLaserCharges();
    ZQMusicBox::sharedEngine()->playEffect(kChargeSound);
    if (plate) {
      // Show comes last so that the plate is visible whatever phase the blinking ends in.
      plate->runAction(engine::Sequence::create(
          engine::Blink::create(kRefillBlinkSeconds, kRefillBlinks), engine::Show::create(),
          nullptr));
    }
  } else if (player->gameLaserCount < 1) {
    if (refillTimer) {
      refillTimer->setVisible(true);
      // The cast drops the fraction, so 59.9 s left is shown as 59.
      refillTimer->setString(ZQString::secondsConvertToMMSS(static_cast<int>(laserLeft)));
    }
    tintLaserGun(false);
  } else if (refillTimer && refillTimer->isVisible()) {
    // A charge is in hand but the timer is still up, so the charge did not come from this call's
    // refill. Tinting hides the timer, which keeps this branch from running again on the next
    // call.
    tintLaserGun(true);
    showLaserCharges();
  }

  if (player->getShieldNextRefillTimeInSeconds(dt) <= 0.0f) {
    ZQMusicBox::sharedEngine()->playEffect(kChargeSound);
    hudSetShieldDisplay(static_cast<float>(player->gameShieldCount + 1) /
                        static_cast<float>(player->shieldCapacity + 1));
    // A display that is already visible gets no hide timer, so one shown for danger mode is not
    // taken away after 3 s.
    if (shieldBatteryDisplay && !shieldBatteryDisplay->isVisible()) {
      hudShowShield(true);
      scheduleOnce(
          [this](float) { hideShieldProtector(); }, "hideShieldProtector", kShieldShowSeconds);
    }
  }
}

void GameBoard::hideShieldProtector() {
  // Tested when the timer fires, because danger mode may have begun during those 3 s and needs the
  // display kept.
  if (!dangerMode) hudShowShield(false);
}

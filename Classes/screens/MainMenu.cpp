/*
 * Builds the menu from its loaded document, animates it, and routes button taps and the Back key
 * to dialogs or other scenes. Set-up runs once in init and ends with the daily bonus check, whose
 * dialog comes later through a delayed call. Input is gated by flags: m_isDailyBonusPending and
 * m_isLeaving make button taps do nothing, while m_isBackKeyEnabled is cleared when a dialog goes
 * up and set again by that dialog's close callback. Sparks and flicker are two separate timers
 * that re-arm themselves, both started by the last steps of the ornament's intro.
 */
#include "screens/MainMenu.h"
#include "social/ZQFBUtil.h"
#include "screens/Toast.h"

#include <vector>

#include "ZQFramework.x5/ZQEffect.h"
#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "ZQFramework.x5/ZQMath.h"
#include "ZQFramework.x5/ZQMusicBox.h"
#include "ZQFramework.x5/ZQString.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "board/GameBoard.h"
#include "engine/actions.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "profile/Player.h"
#include "screens/DailyBonusDialog.h"
#include "screens/GameSettingsDialog.h"
#include "screens/LeaderBoardScene.h"
#include "screens/PowerUpDialog.h"
#include "screens/TallScreenLayout.h"
#include "screens/YNDialog.h"
#include "social/JavaBridge.h"

namespace {

// Drop-in delays of the buttons and the title's pop-in.
struct DropIn {
  const char* name;
  float delay;
};
constexpr DropIn kButtonDropIns[] = {
    {"mm_btnPlay", 2.3f}, {"mm_btnPowerup", 2.5f}, {"mm_btnScore", 2.7f},
    {"mm_btnMoreGames", 2.9f}};
constexpr float kTitleDelay = 3.2f;

// What moves up 44 points on tall screens (the buttons stay near the bottom).
const std::vector<std::string> kTallScreenNames = {
    "hiScoreLbl", "hiScoreTxt", "mm_title", "mm_two", "mm_redStar", "mm_blueStar"};
// The settings button keeps its corner: the settings panel opens over it at the top edge.
const std::vector<std::string> kTallScreenTopEdge = {"st_btnSettings"};

constexpr float kSparkMinInterval = 0.1f, kSparkMaxInterval = 3.0f;
constexpr float kFlashMinInterval = 0.5f, kFlashMaxInterval = 4.0f;
constexpr float kFlickerMin = 0.01f, kFlickerMax = 0.08f;

// A new action with a newly drawn length on each call, so the pauses inside one flicker differ
// from each other.
engine::FiniteTimeAction* flickerPause() {
  return engine::DelayTime::create(ZQMath::RandomFloatStartAtendAt(kFlickerMin, kFlickerMax));
}

}  // namespace

MainMenu* MainMenu::create() {
  return engine::initialized(new MainMenu());
}

engine::Scene* MainMenu::scene() {
  return engine::Scene::createWith(MainMenu::create());
}

bool MainMenu::init() {
  if (!LayerNoAd::init()) return false;
  m_player = Player::sharedPlayer();
  // The document has to be loaded before setupBackground, which finds its widgets by name through
  // sprite(); m_player has to be set by then too, for the best score and the bonus check.
  loadLevel(kLevelName);
  m_isBackKeyEnabled = true;
  setupBackground();
  return true;
}

void MainMenu::onEnter() {
  LayerNoAd::onEnter();
  ZQEffect::sharedManager()->sceneEnterEffectWithTarget(this, nullptr);
  gameWillResume();
}

void MainMenu::onExit() {
  // The reverse of onEnter: the menu pauses first, then the base class leaves the stage.
  gameWillPause();
  LayerNoAd::onExit();
}

void MainMenu::gameWillResume() {
  ZQMusicBox* music = ZQMusicBox::sharedEngine();
  // Volumes go in before the track is started, so it begins at the loudness stored in the profile.
  music->setBackgroundMusicVolume(m_player->musicVolume);
  music->setEffectsVolume(m_player->sfxVolume);
  music->playBackgroundMusic(kMusic, true);
  LayerNoAd::gameWillResume();
}

void MainMenu::gameWillPause() { LayerNoAd::gameWillPause(); }

void MainMenu::keyBackClicked() {
  if (!m_isBackKeyEnabled) return;
  if (!engine::Application::asksBeforeQuitting()) {
    quitGame();
    return;
  }
  if (YNDialog::ask(this, callfuncO_selector(MainMenu::quitAnswered), kQuitQuestion, ZQDialogStyleInZoom) == nullptr) {
    quitGame();  // logged; the Back key still does what it always did
    return;
  }
  // Set only once the question is really up. With the key off, a second Back press cannot stack
  // another question; quitAnswered turns it on again.
  m_isBackKeyEnabled = false;
  m_isAskingToQuit = true;
}

void MainMenu::quitAnswered(engine::Ref* answer) {
  // Cleared before popDailyBonusDialog can run below; were it still set, that method would put the
  // bonus on hold again and no later answer would release it.
  m_isAskingToQuit = false;
  m_isBackKeyEnabled = true;
  if (YNDialog::isYes(answer)) {
    quitGame();
    return;
  }
  if (m_isBonusHeldByQuestion) {
    m_isBonusHeldByQuestion = false;
    popDailyBonusDialog();
  }
}

void MainMenu::quitGame() {
  if (m_isDailyBonusPending) {
    // The bonus was recorded for today but not shown yet: keep it due for the next start.
    m_player->DBLastAwardDay = m_lastAwardDayBefore;
    m_player->DBAwardedDay = m_awardedDayBefore;
  }
  // Saving comes after the day record has been put back, so the restored days are what gets
  // stored, and before the director is told to end.
  m_player->savePlayer();
  engine::Director::sharedDirector()->end();
}

void MainMenu::ZQButtonClickedForUniqueName(std::string uniqueName) {
  if (m_isDailyBonusPending || m_isLeaving) return;
  if (uniqueName == "mm_btnPlay") {
    // Set before the exit effect starts: changeToGameScene runs only when the effect calls back,
    // and until then further taps on any button are dropped.
    m_isLeaving = true;
    ZQEffect::sharedManager()->sceneExitEffectWithTarget(
        this, callfunc_selector(MainMenu::changeToGameScene));
  } else if (uniqueName == "st_btnSettings") {
    GameSettingsDialog* dialog = GameSettingsDialog::initWithTarget(
        this, callfuncO_selector(MainMenu::gameSettingsClicked));
    // Without a dialog there would be no close callback to turn the Back key on again, so the key
    // is switched off only after this test. The shop and the bonus dialog follow the same order.
    if (dialog == nullptr) return;
    m_isBackKeyEnabled = false;
    addChild(dialog, kDialogZOrder);
  } else if (uniqueName == "mm_btnPowerup") {
    PowerUpDialog* shop =
        PowerUpDialog::initWithTarget(this, callfuncO_selector(MainMenu::powerUpClicked));
    if (shop == nullptr) return;
    m_isBackKeyEnabled = false;
    addChild(shop, kDialogZOrder);
    shop->playStyleIn(ZQDialogStyleInFromLeft);
  } else if (uniqueName == "mm_btnScore") {
    changeToLeaderBoardScene();
  } else if (uniqueName == "mm_btnMoreGames") {
    // The page is the host's to open; without one the player is told so.
    if (ZQFBUtil::hasNetwork()) {
      Toast::show(Toast::kOpeningMoreGames);
      openURLJNI();
    } else {
      Toast::show(Toast::kNoMoreGames);
    }
  }
}

void MainMenu::gameSettingsClicked(engine::Ref*) { m_isBackKeyEnabled = true; }

void MainMenu::powerUpClicked(engine::Ref*) { m_isBackKeyEnabled = true; }

void MainMenu::dailyBonusClicked(engine::Ref*) {
  // This is what releases the menu's buttons, which have been ignored since checkDailyBonus found
  // the bonus.
  m_isDailyBonusPending = false;
  m_isBackKeyEnabled = true;
}

void MainMenu::popDailyBonusDialog() {
  if (m_isAskingToQuit) {
    m_isBonusHeldByQuestion = true;  // it comes when the player stays
    return;
  }
  DailyBonusDialog* dialog =
      DailyBonusDialog::initWithTarget(this, callfuncO_selector(MainMenu::dailyBonusClicked));
  if (dialog == nullptr) {
    engine::log("MainMenu: the daily bonus dialog could not be made; the menu stays usable");
    // The bonus counts as dealt with here: the buttons work again, and a later quit keeps the day
    // record as it now stands instead of putting the old one back.
    m_isDailyBonusPending = false;
    return;
  }
  m_isBackKeyEnabled = false;
  addChild(dialog, kDialogZOrder);
  dialog->playStyleIn(ZQDialogStyleInFromTop);
}

// At once, without the exit effect: the leaderboard has its own entrance.
void MainMenu::changeToLeaderBoardScene() {
  engine::Scene* leaderboard = LeaderBoardScene::scene();
  if (leaderboard == nullptr) {
    engine::log("MainMenu: the leaderboard could not be made; staying on the menu");
    return;
  }
  // Set only when the scene exists, so a failed leaderboard leaves the buttons working.
  m_isLeaving = true;
  engine::Director::sharedDirector()->replaceScene(leaderboard);
}

void MainMenu::changeToGameScene() {
  engine::Scene* board = GameBoard::scene();
  if (board == nullptr) {
    engine::log("MainMenu: the game board could not be made; staying on the menu");
    // Undoes the flag set by the Play tap; otherwise the menu would stay on screen with all its
    // buttons ignored.
    m_isLeaving = false;
    return;
  }
  engine::Director::sharedDirector()->replaceScene(board);
}

// --- Set-up -----------------------------------------------------------------------------------

void MainMenu::setupBackground() {
  // The different half periods keep the stars out of step: full pulses last 1.4 s and 2.2 s, so
  // they meet again only every 15.4 s (11 blue pulses, 7 red ones).
  pulseStar("mm_blueStar", 0.7f);
  pulseStar("mm_redStar", 1.1f);

  // The cast gives null for a missing sprite as well as for one that is not a bitmap-font label,
  // so either label may be absent without stopping the set-up.
  auto* caption = dynamic_cast<ZQLabelBMFont*>(sprite("hiScoreLbl"));
  auto* best = dynamic_cast<ZQLabelBMFont*>(sprite("hiScoreTxt"));
  if (caption) caption->setString("Hi-Score");
  if (best) best->setString(ZQString::localizedNumber(m_player->totalHighScore));
  // Aligned after both texts are set, because the widths of the labels depend on their strings.
  ZQUtilMgr->ZQalignSpritesHorizontalAtX(160, 4, caption, best);

  dropInButtons();
  runOrnamentIntro();
  moveUpLHSpritesForAspectSixteenNine(&kTallScreenNames);
  TallScreenLayout::moveToTopEdge(*this, kTallScreenTopEdge);
  checkDailyBonus();
}

void MainMenu::pulseStar(const char* name, float halfPeriod) {
  leveldoc::LevelSprite* star = sprite(name);
  if (star == nullptr) return;
  ZQUtil* util = ZQUtilMgr;
  // One round shrinks to 0.6 and grows back to 1.0, each half taking halfPeriod. Both scales pass
  // through _ZQscale, so the pulse keeps its proportion to the screen's scaling.
  star->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::EaseSineIn::create(engine::ScaleTo::create(halfPeriod, util->_ZQscale(0.6f))),
      engine::EaseSineOut::create(engine::ScaleTo::create(halfPeriod, util->_ZQscale(1.0f))),
      nullptr)));
}

void MainMenu::dropInButtons() {
  ZQEffect* effects = ZQEffect::sharedManager();
  for (const DropIn& button : kButtonDropIns) {
    if (leveldoc::LevelSprite* node = sprite(button.name)) {
      effects->easeBounceMove(node, button.delay);
    }
  }
  if (leveldoc::LevelSprite* title = sprite("mm_title")) {
    effects->easeBounceScale(title, kTitleDelay);
  }
}

// The ornament flashes in, then starts the sparks and the flicker.
void MainMenu::runOrnamentIntro() {
  leveldoc::LevelSprite* two = sprite("mm_two");
  if (two == nullptr) return;
  // The steps add up to 6.6 s (3.5 + 0.4 + 0.1 + 0.3 + 0.1 + 0.3 + 0.3 + 0.1 + 1.5), which is when
  // sparks and flicker begin. The spark call stands before the flicker call because
  // playFlashTwoEffect stops all actions on this sprite, this sequence included.
  two->runAction(engine::Sequence::create(
      engine::DelayTime::create(3.5f), engine::FadeIn::create(0.4f), engine::FadeOut::create(0.1f),
      engine::DelayTime::create(0.3f), engine::FadeIn::create(0.1f),
      engine::Blink::create(0.3f, 2), engine::DelayTime::create(0.3f),
      engine::Blink::create(0.1f, 1), engine::FadeIn::create(1.5f),
      engine::CallFunc::create([this] { playSparkEffect(0); }),
      engine::CallFunc::create([this] { playFlashTwoEffect(0); }), nullptr));
}

void MainMenu::checkDailyBonus() {
  m_isDailyBonusPending = false;
  // Both days are copied before getDailyBouns, which records the award as it checks; read
  // afterwards, they would no longer hold what quitGame has to restore.
  m_lastAwardDayBefore = m_player->DBLastAwardDay;
  m_awardedDayBefore = m_player->DBAwardedDay;
  if (!m_player->getDailyBouns()) return;
  // Set now, not when the dialog opens, so the buttons are already dead during the delay and
  // nobody can leave the menu through them before the bonus is shown.
  m_isDailyBonusPending = true;
  ZQEffect::sharedManager()->ccCallFuncWithDelay(
      this, callfunc_selector(MainMenu::popDailyBonusDialog), kDailyBonusDelay);
}

// --- Sparks and flicker -------------------------------------------------------------------------

void MainMenu::playSparkEffect(float) {
  leveldoc::LevelSprite* two = sprite("mm_two");
  if (isGUIEnabled() && two != nullptr) {
    ZQUtil* util = ZQUtilMgr;
    const engine::Vec2 at = two->getPosition();
    // The spark lands up to 30 design points to either side of the ornament's position and up to
    // 40 above or below it, converted to screen distances.
    const float dx = util->_ZQdistW(ZQMath::RandomFloatStartAtendAt(-30, 30));
    const float dy = util->_ZQdistH(ZQMath::RandomFloatStartAtendAt(-40, 40));
    if (engine::ParticleSystem* spark = engine::ParticleSystem::create("spark.plist")) {
      spark->setPosition(engine::Vec2(at.x + dx, at.y + dy));
      spark->setScale(util->_ZQParticleScale(1.0f));
      // A spark may come every 0.1 s, so each one has to remove itself when it finishes or the
      // menu would keep gathering dead children.
      spark->setAutoRemoveOnFinish(true);
      addChild(spark, kSparkZOrder);
    }
  }
  // Outside the test above, so the chain goes on while the widgets are disabled and sparks resume
  // by themselves. Each call draws a new interval.
  schedule(schedule_selector(MainMenu::playSparkEffect),
           ZQMath::RandomFloatStartAtendAt(kSparkMinInterval, kSparkMaxInterval));
}

void MainMenu::playFlashTwoEffect(float) {
  leveldoc::LevelSprite* two = sprite("mm_two");
  if (isGUIEnabled() && two != nullptr) {
    ZQMusicBox::sharedEngine()->playEffect("spark.mp3");
    // Drops whatever still runs on the ornament, so two flickers cannot mix their Hide and Show
    // steps.
    two->stopAllActions();
    if (ZQMath::RandomBoolean()) {
      two->runAction(engine::Sequence::create(engine::Hide::create(), flickerPause(),
                                              engine::Show::create(), nullptr));
    } else {
      // Both variants end with Show, so the ornament is left visible. The longer one has three
      // pauses, at most 0.24 s together, which is less than the 0.5 s minimum before the next
      // flicker; it is therefore over before that one stops it.
      two->runAction(engine::Sequence::create(
          engine::Hide::create(), flickerPause(), engine::Show::create(), flickerPause(),
          engine::Hide::create(), flickerPause(), engine::Show::create(), nullptr));
    }
  }
  schedule(schedule_selector(MainMenu::playFlashTwoEffect),
           ZQMath::RandomFloatStartAtendAt(kFlashMinInterval, kFlashMaxInterval));
}

// Null when no document is loaded or the name is not in it; only the second case is logged.
// Callers test the result and leave out the effect concerned.
leveldoc::LevelSprite* MainMenu::sprite(const char* name) const {
  if (!levelLoader()) return nullptr;
  leveldoc::LevelSprite* found = levelLoader()->spriteWithUniqueName(name);
  if (found == nullptr) engine::log("MainMenu: no sprite \"%s\" in \"%s\"", name, kLevelName);
  return found;
}

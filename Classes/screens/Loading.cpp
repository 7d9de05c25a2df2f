/*
 * Drives the loading screen from a repeating timer rather than one long call, so frames can be
 * drawn between the preloads. init loads the document, finds the bar and schedules loadResources;
 * each call takes the next number from m_loadStep, passes it to preloadStep, moves the bar and
 * schedules itself again. Step kFadeStep goes to startFadeOut, whose action ends in loadMainMenu,
 * where the scene is replaced. A missing bar or cover sprite is logged and loading carries on
 * without it.
 */
#include "screens/Loading.h"

#include "ZQFramework.x5/ZQMusicBox.h"
#include "ZQFramework.x5/ZQProgressBar.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "screens/MainMenu.h"
#include "social/ZQFBUtil.h"

namespace {

constexpr const char* kGemClearFamily = "gemClear2-%d.mp3";

}  // namespace

Loading* Loading::create() {
  return engine::initialized(new Loading());
}

engine::Scene* Loading::scene() {
  return engine::Scene::createWith(Loading::create());
}

bool Loading::init() {
  if (!LayerNoAd::init()) return false;
  loadLevel(kLevelName);
  // The cast gives null both for a missing sprite and for one that is not a progress bar, so the
  // log line below covers both cases.
  m_loadingBar = dynamic_cast<ZQProgressBar*>(levelLoader()->spriteWithUniqueName("loadingBar"));
  if (m_loadingBar == nullptr) {
    engine::log("Loading: no progress bar \"loadingBar\" in \"%s\"; loading without it",
                kLevelName);
  }
  m_loadStep = 0;
  schedule(schedule_selector(Loading::loadResources), kStepInterval);
  return true;
}

void Loading::loadResources(float) {
  // Off the schedule while the step works; the wait of kStepInterval is asked for anew once the
  // step is done.
  unschedule(schedule_selector(Loading::loadResources));
  // The counter moves on before the work: the first call runs step 0 and leaves 1 behind, so no
  // step runs twice.
  const int step = m_loadStep++;
  preloadStep(step);
  // Steps 0 to 9 raise the target by 10 x 0.1 = 1.0 in all.
  if (m_loadingBar) m_loadingBar->setValue(m_loadingBar->targetValue() + kBarStep);
  schedule(schedule_selector(Loading::loadResources), kStepInterval);
}

void Loading::preloadStep(int step) {
  ZQMusicBox* music = ZQMusicBox::sharedEngine();
  switch (step) {
    case 0: music->preloadEffect("UIClick.mp3"); break;
    case 1: music->preloadEffectVariants(kGemClearFamily, 1, 2); break;
    case 2: music->preloadEffectVariants(kGemClearFamily, 3, 4); break;
    case 3:
      ZQFBUtil::sharedManager();
      music->preloadEffect("scoreTick1.mp3");
      music->preloadEffect("gemClear5.mp3");
      break;
    case 4:
      music->preloadEffect("stDialog1.mp3");
      music->preloadEffect("gemDrop2.mp3");
      break;
    case 5:
      music->preloadEffect("shaking2.mp3");
      music->preloadEffect("laserCharge3.mp3");
      break;
    case 6: music->preloadEffect("ufoBomb8.mp3"); break;
    case 7: music->preloadEffect("ufoHit1.mp3"); break;
    case 8:
      music->preloadEffect("LevelCompleted2.mp3");
      music->preloadEffect("missionFail.mp3");
      break;
    case 9:
      music->preloadEffect("ready.mp3");
      music->preloadEffect("spark.mp3");
      break;
    case kFadeStep: startFadeOut(); break;
    default: break;  // only the bar moves until the menu takes over
  }
}

// Without the cover the menu still comes, at once.
void Loading::startFadeOut() {
  leveldoc::LevelSprite* cover = levelLoader()->spriteWithUniqueName("fadeOut");
  if (cover == nullptr) {
    engine::log("Loading: no sprite \"fadeOut\" in \"%s\"; the menu comes without the fade",
                kLevelName);
    loadMainMenu();
    return;
  }
  // Made transparent before it is made visible, or the cover could show at full strength before
  // the fade begins.
  cover->setOpacity(0);
  cover->setVisible(true);
  cover->setPosition(ZQUtilMgr->_ZQccp(160, 240));
  cover->runAction(engine::Sequence::create(
      engine::FadeIn::create(kFadeSeconds),
      engine::CallFunc::create(this, callfunc_selector(Loading::loadMainMenu)), nullptr));
}

void Loading::loadMainMenu() {
  // The menu is built completely before the running scene is touched, so a failure here leaves
  // that scene in place.
  engine::Scene* menu = MainMenu::scene();
  if (menu == nullptr) {
    engine::log("Loading: the main menu could not be made; staying on the loading screen");
    return;
  }
  engine::Director::sharedDirector()->replaceScene(menu);
}

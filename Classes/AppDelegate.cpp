#include "AppDelegate.h"

#include "ZQFramework.x5/ZQMusicBox.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/scene.h"
#include "profile/Player.h"
#include "screens/Loading.h"
#include "social/PictureDownloader.h"

engine::Size AppDelegate::designResolutionForFrame(float width, float height) {
  const float ratio = height / width;
  const bool tall = static_cast<double>(ratio) >= kTallRatio;
  return engine::Size(kDesignWidth, tall ? kTallDesignHeight : kDesignHeight);
}

// The host has made the view and its frame; the engine has no statistics display, no art
// stretching of its own and one texture format, so those switches of a phone engine have no
// counterpart here.
bool AppDelegate::applicationDidFinishLaunching() {
  engine::Director* director = engine::Director::sharedDirector();
  const engine::Size frame = director->getFrameSize();
  const engine::Size design = designResolutionForFrame(frame.width, frame.height);
  director->setDesignResolutionSize(design.width, design.height);
  director->setContentScaleFactor(kContentScaleFactor);
  director->setAnimationInterval(1.0 / 60);
  ZQUtilMgr->transformationInit();  // the scaling helpers read the design just set

  engine::Scene* first = Loading::scene();
  if (first == nullptr) {
    engine::log("AppDelegate: the loading scene could not be made");
    return false;
  }
  director->runWithScene(first);
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  engine::Director::sharedDirector()->stopAnimation();
  engine::AudioEngine* audio = engine::AudioEngine::sharedEngine();
  audio->pauseBackgroundMusic();
  audio->pauseAllEffects();
  // A board on screen stores its board string (and saves) before the profile is saved here.
  engine::NotificationCenter::sharedNotificationCenter()->postNotification(
      kSaveGameStateNotification);
  Player::sharedPlayer()->savePlayer();
  // A phone may end a process in the background at any time: no transfer is left writing there.
  PictureDownloader::stopAll();
}

AppDelegate::~AppDelegate() { PictureDownloader::stopAll(); }

void AppDelegate::applicationWillEnterForeground() {
  engine::Director::sharedDirector()->startAnimation();
  engine::AudioEngine* audio = engine::AudioEngine::sharedEngine();
  audio->resumeBackgroundMusic();
  audio->resumeAllEffects();
  ZQMusicBox::sharedEngine()->restoreAudioSession();
}

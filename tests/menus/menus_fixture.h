// What the launch, menu, settings and daily-bonus tests share: the game's application delegate,
// a 640 x 960 frame (320 x 480 design) run at 1/60 s frames with the game's content, a fresh
// in-memory profile on a fixed clock, a Java host that records what the game asks of it, and
// helpers to tap design points and to find the screens the Director shows.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "ZQFramework.x5/ZQLayerLHPhysic.h"
#include "ZQFramework.x5/ZQMath.h"
#include "ZQFramework.x5/ZQMusicBox.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "engine/audio_backend_recording.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/scene.h"
#include "engine/touch_dispatcher.h"
#include "engine/user_store.h"
#include "leveldoc/level_loader.h"
#include "leveldoc/level_sprite.h"
#include "profile/Player.h"
#include "social/JavaHost.h"
#include "social/ZQFBUtil.h"

namespace menus_test {

// Records every call the game makes on the host by method name.
class RecordingHost : public JavaHost {
 public:
  bool callBool(const char* method, const char*) override {
    calls.push_back(method);
    return false;
  }
  void callVoid(const char* method, const char*, const int*, int, const char* const*,
                int) override {
    calls.push_back(method);
  }
  std::string callString(const char* method, const char*) override {
    calls.push_back(method);
    return "";
  }
  int count(const std::string& method) const {
    int n = 0;
    for (const std::string& c : calls) n += c == method ? 1 : 0;
    return n;
  }
  std::vector<std::string> calls;
};

inline engine::Vec2 worldOf(const engine::Node* node) {
  return node->getParent()->convertToWorldSpace(node->getPosition());
}
// The first node of type T in the running scene (depth first), or null.
template <class T>
T* find(engine::Node* root = nullptr) {
  if (root == nullptr) root = engine::Director::sharedDirector()->getRunningScene();
  if (root == nullptr) return nullptr;
  if (auto* hit = dynamic_cast<T*>(root)) return hit;
  for (engine::Node* child : root->getChildren()) {
    if (T* hit = find<T>(child)) return hit;
  }
  return nullptr;
}
inline leveldoc::LevelSprite* named(ZQLayerLHPhysic* layer, const std::string& name) {
  return layer->levelLoader()->spriteWithUniqueName(name);
}

// Frames a button's clicked animation (0.3 s) takes before it reports the click.
constexpr int kClickFrames = 20;

class MenusTest : public testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr std::time_t kDay = 86400;
  // Noon (UTC) of day 16000 since 1970.
  static constexpr std::time_t kToday = 16000 * kDay + 12 * 3600;

  void SetUp() override {
    engine::Director* director = engine::Director::sharedDirector();
    director->reset();
    director->setFrameSize(640, 960);
    // The design the launch chooses for this frame, for tests that build screens without it.
    director->setDesignResolutionSize(320, 480);
    director->setContentScaleFactor(2);
    ZQUtilMgr->transformationInit();
    AppDelegate::registerGameScreens();
    engine::FileUtils::sharedFileUtils()->addSearchPath(LUMIGRID_RESOURCES_DIR);
    ZQMusicBox::sharedEngine()->stopBackgroundMusic();  // forgets the last test's track
    engine::AudioEngine::sharedEngine()->reset();
    recorder()->clear();
    engine::UserStore::shared().close();  // an empty store held in memory
    Player::purgeSharedPlayer();
    now = kToday;
    Player::setClock([this] { return now; });
    player = Player::sharedPlayer();
    JavaHost::install(&host);
    ZQFBUtil::sharedManager()->init();
    ZQMath::setSeed(11);
  }
  void TearDown() override {
    engine::Director::sharedDirector()->reset();
    JavaHost::install(nullptr);
    ZQFBUtil::sharedManager()->init();
    Player::purgeSharedPlayer();
    Player::setClock(nullptr);
  }

  // The launch handler on the fixture's frame (the loading scene comes up on the first frame).
  void launch() { ASSERT_TRUE(app.applicationDidFinishLaunching()); }
  // Runs the given scene as the first one.
  void runScene(engine::Scene* scene) {
    ASSERT_NE(scene, nullptr);
    engine::Director::sharedDirector()->runWithScene(scene);
    frames(1);
  }

  static void frames(int count) {
    engine::Director* director = engine::Director::sharedDirector();
    for (int i = 0; i < count && !director->hasEnded(); ++i) director->mainLoop(kFrame);
  }
  static void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
  static engine::RecordingAudioBackend* recorder() {
    return engine::AudioEngine::sharedEngine()->recordingBackend();
  }
  // A tap at a design point: down, one frame, up, one frame.
  static void tap(engine::Vec2 point) {
    engine::TouchDispatcher* touches = engine::Director::sharedDirector()->getTouchDispatcher();
    touches->touchesBegan(0, point);
    frames(1);
    touches->touchesEnded(0, point);
    frames(1);
  }
  // Presses a button: a tap at its centre, then the clicked animation, after which the click is
  // reported.
  static void tapSprite(const engine::Node* node) {
    ASSERT_NE(node, nullptr);
    tap(worldOf(node));
    frames(kClickFrames);
  }
  // Runs frames until the running scene holds a T (at most `limit` seconds).
  template <class T>
  static T* waitFor(float limit = 10) {
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
      if (T* hit = find<T>()) return hit;
      frames(1);
    }
    return find<T>();
  }
  AppDelegate app;
  RecordingHost host;
  Player* player = nullptr;
  std::time_t now = kToday;
};

}  // namespace menus_test

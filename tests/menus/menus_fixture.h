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
#include "ZQFramework.x5/ZQMusicBox.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "leveldoc/level_loader.h"
#include "leveldoc/level_sprite.h"
#include "social/JavaHost.h"
#include "social/ZQFBUtil.h"
#include "support/headless_game.h"
#include "support/opener_layer.h"
#include "support/recording_host.h"

namespace menus_test {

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

class MenusTest : public HeadlessGameTest {
 protected:
  static constexpr std::time_t kDay = 86400;
  // Noon (UTC) of day 16000 since 1970.
  static constexpr std::time_t kToday = 16000 * kDay + 12 * 3600;

  void SetUp() override {
    ZQMusicBox::sharedEngine()->stopBackgroundMusic();  // forgets the last test's track
    // The phone with the design the launch chooses for it, for tests that build screens without it.
    startWorld(11, [this] { return now; });
    JavaHost::install(&host);
    ZQFBUtil::sharedManager()->init();
  }
  void TearDown() override {
    endWorld();
    JavaHost::install(nullptr);
    ZQFBUtil::sharedManager()->init();
  }

  // The launch handler on the fixture's frame (the loading scene comes up on the first frame).
  void launch() { ASSERT_TRUE(app.applicationDidFinishLaunching()); }
  // Runs the given scene as the first one.
  void runScene(engine::Scene* scene) {
    ASSERT_NE(scene, nullptr);
    HeadlessGameTest::runScene(scene);
  }
  // A tap at a design point: down, one frame, up, one frame.
  static void tap(engine::Vec2 point) {
    HeadlessGameTest::tap(point);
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
  std::time_t now = kToday;  // what the profile's clock reads
};

// A menus test with an empty screen running for a dialog to open over.
class OverOpenerTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    engine::Scene* scene = engine::Scene::create();
    opener = createNode<OpenerLayer>();
    scene->addChild(opener);
    runScene(scene);
  }

  OpenerLayer* opener = nullptr;  // owned by the scene
};

}  // namespace menus_test

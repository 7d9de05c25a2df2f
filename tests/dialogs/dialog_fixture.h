// What the dialog tests share: a running 320 x 480 scene driven at 1/60 s frames with the game's
// content, a fresh in-memory profile, a Java host that records what the game asks of it, and an
// opener layer that records the names its dialogs report and its pause / resume calls.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "ZQFramework.x5/LayerNoAd.h"
#include "ZQFramework.x5/ZQMath.h"
#include "ZQFramework.x5/ZQRefString.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "engine/audio_backend_recording.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/scene.h"
#include "engine/touch_dispatcher.h"
#include "engine/user_store.h"
#include "leveldoc/level_sprite.h"
#include "profile/Player.h"
#include "social/JavaHost.h"
#include "social/ZQFBUtil.h"

namespace dialogs_test {

// Records every call the game makes on the host as "method signature args...".
class RecordingHost : public JavaHost {
 public:
  bool callBool(const char* method, const char* signature) override {
    calls.push_back(std::string(method) + " " + signature);
    return session;
  }
  void callVoid(const char* method, const char* signature, const int* ints, int intCount,
                const char* const* texts, int textCount) override {
    std::string call = std::string(method) + " " + signature;
    for (int i = 0; i < intCount; ++i) call += " " + std::to_string(ints[i]);
    for (int i = 0; i < textCount; ++i) call += " '" + std::string(texts[i]) + "'";
    calls.push_back(call);
  }
  std::string callString(const char* method, const char* signature) override {
    calls.push_back(std::string(method) + " " + signature);
    return uid;
  }
  int count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& c : calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  std::vector<std::string> calls;
  bool session = false;
  std::string uid;  // the logged-in user's id
};

// The screen a dialog is opened over.
class OpenerLayer : public LayerNoAd {
 public:
  static OpenerLayer* create() {
    auto* layer = new OpenerLayer();
    if (!layer->init()) {
      layer->release();
      return nullptr;
    }
    layer->autorelease();
    return layer;
  }
  void dialogClosed(engine::Ref* name) {
    auto* text = dynamic_cast<ZQRefString*>(name);
    names.push_back(text ? text->getString() : std::string("<not a ZQRefString>"));
    closedAtFrame.push_back(engine::Director::sharedDirector()->getTotalFrames());
  }
  void gameWillPause() override {
    ++pauses;
    LayerNoAd::gameWillPause();
  }
  void gameWillResume() override {
    ++resumes;
    LayerNoAd::gameWillResume();
  }
  std::vector<std::string> names;
  std::vector<unsigned long> closedAtFrame;
  int pauses = 0;
  int resumes = 0;
};

class DialogTest : public testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr std::time_t kToday = 1394150400;  // 2014-03-07 00:00 UTC

  void SetUp() override {
    engine::Director* director = engine::Director::sharedDirector();
    director->reset();
    director->setFrameSize(640, 960);
    director->setDesignResolutionSize(320, 480);
    director->setContentScaleFactor(2);
    ZQUtilMgr->transformationInit();
    engine::FileUtils::sharedFileUtils()->addSearchPath(LUMIGRID_RESOURCES_DIR);
    engine::AudioEngine::sharedEngine()->reset();
    recorder()->clear();
    engine::UserStore::shared().close();  // an empty store held in memory
    Player::purgeSharedPlayer();
    Player::setClock([] { return kToday + 12 * 3600; });
    player = Player::sharedPlayer();
    JavaHost::install(&host);
    ZQFBUtil::sharedManager()->init();
    ZQMath::setSeed(7);
    scene = engine::Scene::create();
    director->runWithScene(scene);
    opener = OpenerLayer::create();
    scene->addChild(opener);
    frames(1);
  }
  void TearDown() override {
    engine::Director::sharedDirector()->reset();
    JavaHost::install(nullptr);
    ZQFBUtil::sharedManager()->init();
    Player::purgeSharedPlayer();
    Player::setClock(nullptr);
  }

  // Switches to the tall design, 320 x 568 points on a 640 x 1136 frame.
  static void useTallScreen() {
    engine::Director* director = engine::Director::sharedDirector();
    director->setFrameSize(640, 1136);
    director->setDesignResolutionSize(320, 568);
    ZQUtilMgr->transformationInit();
  }
  static void frames(int count) {
    for (int i = 0; i < count; ++i) engine::Director::sharedDirector()->mainLoop(kFrame);
  }
  static void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
  static engine::RecordingAudioBackend* recorder() {
    return engine::AudioEngine::sharedEngine()->recordingBackend();
  }
  // A tap at a design point: down, one frame, up.
  static void tap(engine::Vec2 point) {
    engine::TouchDispatcher* touches = engine::Director::sharedDirector()->getTouchDispatcher();
    touches->touchesBegan(0, point);
    frames(1);
    touches->touchesEnded(0, point);
  }
  // The world position of a dialog's sprite, for tapping it.
  static engine::Vec2 worldOf(const engine::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
  }
  engine::SelCallFuncO closed() const { return callfuncO_selector(OpenerLayer::dialogClosed); }

  RecordingHost host;
  Player* player = nullptr;
  engine::Scene* scene = nullptr;   // owned by the Director
  OpenerLayer* opener = nullptr;    // owned by the scene
};

}  // namespace dialogs_test

// What the dialog tests share: a running 320 x 480 scene driven at 1/60 s frames with the game's
// content, a fresh in-memory profile, a Java host that records what the game asks of it, and an
// opener layer that records the names its dialogs report and its pause / resume calls.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "leveldoc/level_sprite.h"
#include "social/JavaHost.h"
#include "social/ZQFBUtil.h"
#include "support/headless_game.h"
#include "support/opener_layer.h"
#include "support/recording_host.h"

namespace dialogs_test {

class DialogTest : public HeadlessGameTest {
 protected:
  static constexpr std::time_t kToday = 1394150400;  // 2014-03-07 00:00 UTC

  void SetUp() override {
    startWorld(7, [] { return kToday + 12 * 3600; });
    JavaHost::install(&host);
    ZQFBUtil::sharedManager()->init();
    scene = engine::Scene::create();
    director()->runWithScene(scene);
    opener = createNode<OpenerLayer>();
    scene->addChild(opener);
    frames(1);
  }
  void TearDown() override {
    endWorld();
    JavaHost::install(nullptr);
    ZQFBUtil::sharedManager()->init();
  }

  engine::SelCallFuncO closed() const { return callfuncO_selector(OpenerLayer::dialogClosed); }

  RecordingHost host;
  engine::Scene* scene = nullptr;   // owned by the Director
  OpenerLayer* opener = nullptr;    // owned by the scene
};

}  // namespace dialogs_test

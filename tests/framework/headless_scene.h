// A running scene driven the way the headless host drives it: 1/60 s frames through the Director.
#pragma once

#include "engine/scene.h"
#include "support/headless_framework.h"

class HeadlessSceneTest : public HeadlessFrameworkTest {
 protected:
  void SetUp() override {
    director()->reset();
    useSearchPaths({LUMIGRID_RESOURCES_DIR});
    resetSound();
    scene = runScene(engine::Scene::create());
  }
  void TearDown() override { director()->reset(); }

  engine::Scene* scene = nullptr;  // owned by the Director
};

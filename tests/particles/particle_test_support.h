// Shared set-up of the particle tests: a running scene driven at 1/60 s, fixture files on the
// search path, a renderer that keeps what it was given, and a log catcher.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/particle_description.h"
#include "engine/particle_system.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "support/headless_engine.h"
#include "support/log_capture.h"

namespace particles_test {

constexpr float kFrame = 1.0f / 60.0f;

// Keeps every submission's vertices of the last frame.
class CapturingRenderer : public engine::BatchingRenderer {
 public:
  struct Submission {
    engine::Texture* texture;
    engine::BlendMode blend;
    std::vector<engine::Vertex> vertices;
  };
  std::vector<Submission> submissions;

 protected:
  void onBeginFrame(engine::Color4B) override { submissions.clear(); }
  void submit(engine::Texture* texture, const engine::Vertex* vertices, int count,
              engine::BlendMode blend, const engine::ScissorRect&) override {
    submissions.push_back({texture, blend, std::vector<engine::Vertex>(vertices, vertices + count)});
  }
  void onEndFrame() override {}
};

class ParticleScene : public HeadlessEngineTest {
 protected:
  void SetUp() override {
    director()->reset();
    savedSearchPaths_ = engine::FileUtils::sharedFileUtils()->getSearchPaths();
    engine::FileUtils::sharedFileUtils()->addSearchPath(LUMIGRID_TEST_FIXTURES_DIR "/particles");
    engine::ParticleSystem::setDefaultSeed(1234);
    engine::ParticleDescription::purgeCache();  // every test reads (and logs) its files afresh
    director()->setRenderer(&renderer);
    scene = runScene(engine::Scene::create());
  }
  void TearDown() override {
    director()->setRenderer(nullptr);
    director()->reset();
    engine::FileUtils::sharedFileUtils()->setSearchPaths(savedSearchPaths_);
  }

  engine::Scene* scene = nullptr;  // owned by the director
  CapturingRenderer renderer;
  LogCapture log;

 private:
  std::vector<std::string> savedSearchPaths_;
};

}  // namespace particles_test

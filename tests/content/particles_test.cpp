// The committed particle descriptions in Resources/, run by the engine's particle systems in a
// scene at 1/60 s: each file the game loads is there, reads without a single warning (so no key
// is misspelt and no colour clamped), and behaves as its effect needs: bursts end and remove
// themselves, trails go on until their owner stops them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/particle_system.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "support/headless_engine.h"
#include "support/log_capture.h"

namespace {

using engine::ParticleSystem;

class ParticleFiles : public HeadlessEngineTest {
 protected:
  void SetUp() override {
    director()->reset();
    savedSearchPaths_ = engine::FileUtils::sharedFileUtils()->getSearchPaths();
    engine::FileUtils::sharedFileUtils()->addSearchPath(LUMIGRID_RESOURCES_DIR);
    ParticleSystem::setDefaultSeed(77);
    scene = runScene(engine::Scene::create());
  }
  void TearDown() override {
    director()->reset();
    engine::FileUtils::sharedFileUtils()->setSearchPaths(savedSearchPaths_);
  }

  // Runs frames until `system` has left the scene or `seconds` have passed; returns the most
  // particles it had alive at once.
  int runUntilGone(ParticleSystem* system, float seconds) {
    int most = 0;
    for (int i = 0; i < static_cast<int>(seconds / kFrame) && system->getParent(); ++i) {
      most = std::max(most, system->particleCount());
      frames(1);
    }
    return most;
  }

  engine::Scene* scene = nullptr;  // owned by the director
  LogCapture log;

 private:
  std::vector<std::string> savedSearchPaths_;
};

struct Effect {
  const char* file;
  bool endless;  // trails that run until the game removes them
};

// Every particle file the game creates a system from.
const Effect kEffects[] = {
    {"tileDestory.plist", false},
    {"ufoDestory.plist", false},
    {"fairyDust.plist", true},
    {"explosion2.plist", false},
    {"explosingYellowStarsInRoundSmall.plist", false},
    {"spark.plist", false},
    {"fireworkTail.plist", true},
    {"fireworkExplode1.plist", false},
    {"fireworkExplode2.plist", false},
    {"fireworkExplode3.plist", false},
    {"gemDust.plist", false},
    {"RectStarTransition.plist", false},
};

TEST_F(ParticleFiles, EveryFileLoadsWithItsTextureAndWithoutAWarning) {
  for (const Effect& e : kEffects) {
    SCOPED_TRACE(e.file);
    log.lines.clear();
    ParticleSystem* system = ParticleSystem::create(e.file);
    ASSERT_NE(system, nullptr);
    EXPECT_NE(system->getTexture(), nullptr) << "no texture: particles would be plain squares";
    for (const std::string& line : log.lines) ADD_FAILURE() << "logged: " << line;
  }
}

TEST_F(ParticleFiles, BurstsEmitThenRemoveThemselvesAndTrailsKeepGoing) {
  for (const Effect& e : kEffects) {
    SCOPED_TRACE(e.file);
    ParticleSystem* system = ParticleSystem::create(e.file);
    ASSERT_NE(system, nullptr);
    engine::RefPtr<ParticleSystem> keep(system);  // so it can be looked at after it left
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system);
    if (e.endless) {
      runUntilGone(system, 3.0f);
      ASSERT_EQ(system->getParent(), scene) << "a trail ended by itself";
      EXPECT_TRUE(system->isActive());
      EXPECT_GT(system->particleCount(), 0);
      system->removeFromParentAndCleanup(true);
      continue;
    }
    const float lifetime = system->getDuration() + system->getLife() + system->getLifeVar();
    const int most = runUntilGone(system, lifetime + 0.5f);
    EXPECT_GT(most, 0) << "emitted nothing";
    EXPECT_EQ(system->getParent(), nullptr) << "still on the scene after " << lifetime << " s";
  }
}

TEST_F(ParticleFiles, FireworkBurstsLoseNoParticleToTheLifeVarianceTheGameSets) {
  // The game draws each burst's life variance from 0.4 to 1.0 s; a particle whose drawn life is
  // 0 or less is not emitted, so even at 1.0 every burst must come out whole.
  for (const char* file : {"fireworkExplode1.plist", "fireworkExplode2.plist", "fireworkExplode3.plist"}) {
    SCOPED_TRACE(file);
    ParticleSystem* system = ParticleSystem::create(file);
    ASSERT_NE(system, nullptr);
    engine::RefPtr<ParticleSystem> keep(system);
    system->setLifeVar(1.0f);
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system);
    EXPECT_EQ(runUntilGone(system, 5.0f), system->getTotalParticles());
  }
}

}  // namespace

// The engine showcase shows every kind of thing the engine draws, and they move.
#include <gtest/gtest.h>

#include <functional>

#include "desktop/engine_showcase_scene.h"
#include "desktop/showcase_art.h"
#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label_bmfont.h"
#include "engine/label_ttf.h"
#include "engine/null_renderer.h"
#include "engine/particle_system.h"
#include "engine/progress_timer.h"
#include "engine/sprite_batch_node.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace {

// Counts the root and everything below it. The cast also matches subclasses, so a node can be
// counted under several types.
template <class T>
int countOf(engine::Node* root) {
  int n = dynamic_cast<T*>(root) ? 1 : 0;
  for (engine::Node* child : root->getChildren()) n += countOf<T>(child);
  return n;
}

// Visits a parent before its children. The visitor must not add or remove children, since the
// lists are being iterated.
void walk(engine::Node* root, const std::function<void(engine::Node*)>& visit) {
  visit(root);
  for (engine::Node* child : root->getChildren()) walk(child, visit);
}

class Showcase : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director* director = engine::Director::sharedDirector();
    director->reset();
    director->setFrameSize(640, 960);
    director->setDesignResolutionSize(320, 480);
    director->setContentScaleFactor(2);
    // The director gets a plain pointer to a member of this fixture, so TearDown must take it back
    // before the fixture is destroyed.
    director->setRenderer(&renderer_);
    engine::FileUtils::sharedFileUtils()->setSearchPaths({LUMIGRID_RESOURCES_DIR});
  }
  void TearDown() override {
    engine::Director::sharedDirector()->setRenderer(nullptr);
    engine::Director::sharedDirector()->reset();
    engine::FileUtils::sharedFileUtils()->reset();
  }
  engine::NullRenderer renderer_;
};

TEST_F(Showcase, HasEveryKindOfDrawingAndItMoves) {
  host::EngineShowcaseScene* scene = host::EngineShowcaseScene::create();
  ASSERT_TRUE(scene);
  engine::Director::sharedDirector()->runWithScene(scene);
  engine::Director::sharedDirector()->mainLoop(1.0f / 60);
  // Bitmap font labels are counted as batch nodes too; taking them away leaves the one plain
  // batch.
  EXPECT_EQ(countOf<engine::SpriteBatchNode>(scene) - countOf<engine::LabelBMFont>(scene), 1);
  EXPECT_GE(countOf<engine::ClippingNode>(scene), 1);
  EXPECT_EQ(countOf<engine::ProgressTimer>(scene), 1);
  EXPECT_GE(countOf<engine::LabelBMFont>(scene), 2);
  EXPECT_GE(countOf<engine::LabelTTF>(scene), 2);
  EXPECT_EQ(countOf<engine::ParticleSystem>(scene), 1);

  // Rotated and tinted sprites; a running animation changes a sprite's frame.
  int rotatedTinted = 0;
  walk(scene, [&](engine::Node* n) {
    // Both conditions must hold for the same sprite: turned, and of a colour other than the
    // default.
    if (dynamic_cast<engine::Sprite*>(n) && n->getRotation() != 0 && n->getColor() != engine::Color3B{}) ++rotatedTinted;
  });
  EXPECT_GE(rotatedTinted, 4);

  // With the frame above this makes 120 frames of 1/60 s, which is two seconds.
  for (int i = 0; i < 119; ++i) engine::Director::sharedDirector()->mainLoop(1.0f / 60);
  // Two seconds of a four-second sweep.
  EXPECT_NEAR(scene->progress()->getPercentage(), 50, 1);
  // The emitter has gone once round its circle and left particles along it.
  engine::ParticleSystem* particles = scene->particles();
  ASSERT_TRUE(particles);
  EXPECT_GT(particles->particleCount(), 5);
  // After a full turn the emitter is back at the rightmost point of its circle, one radius to the
  // right of the centre at (255, 165).
  EXPECT_NEAR(particles->getPositionX(), 255 + host::EngineShowcaseScene::kOrbitRadius, 0.5);
  EXPECT_NEAR(particles->getPositionY(), 165, 0.5);
  // Everything goes out in a modest number of submissions.
  EXPECT_GT(renderer_.submissionCount(), 5);
  // The upper limit would catch sprites that are no longer batched and go out one by one.
  EXPECT_LT(renderer_.submissionCount(), 30);
}

}  // namespace

// Particle batches: one submission for all their systems, a shared capacity.
#include "engine/null_renderer.h"
#include "engine/particle_batch_node.h"
#include "engine/particle_system.h"
#include "particle_test_support.h"

namespace particles_test {
namespace {

using engine::ParticleBatchNode;
using engine::ParticleSystem;

// Checks how a batch node draws and limits the particle systems added to it. Systems go into the
// batch, the batch into the scene, and frames() runs both emission and drawing; the results are
// read from particle counts, the renderer's submissions and the log. Expected counts follow from
// the fixtures' rates at 60 frames a second.
class ParticleBatchTest : public ParticleScene {};

TEST_F(ParticleBatchTest, AllSystemsOfABatchAreOneSubmission) {
  engine::NullRenderer counter;
  director()->setRenderer(&counter);
  ParticleBatchNode* batch = ParticleBatchNode::create("dot.png", 500);
  scene->addChild(batch);
  for (int i = 0; i < 5; ++i) {
    ParticleSystem* burst = ParticleSystem::create("burst.plist");
    burst->setPosition(40.0f + 50 * i, 200);
    batch->addChild(burst, i);
  }
  frames(3);
  // At 400 a second, 3 frames emit 20 particles per burst: 100 in all, well below the capacity of
  // 500.
  EXPECT_EQ(batch->particleCount(), 5 * 20);
  EXPECT_EQ(counter.submissionCount(), 1);
  // Five systems outside a batch with alternating blends are five submissions.
  scene->removeAllChildrenWithCleanup(true);
  // Even indices are alpha fountains and odd ones additive bursts, so no two neighbours share a
  // blend and could be merged.
  for (int i = 0; i < 5; ++i) {
    ParticleSystem* system = ParticleSystem::create(i % 2 ? "burst.plist" : "fountain.plist");
    scene->addChild(system, i);
  }
  frames(3);
  EXPECT_EQ(counter.submissionCount(), 5);
  // The counter is a local, so the fixture's renderer must be back before it goes out of scope.
  director()->setRenderer(&renderer);
}

TEST_F(ParticleBatchTest, BatchDrawsWithItsTextureAndTheFirstSystemsBlend) {
  ParticleBatchNode* batch = ParticleBatchNode::create("dot.png", 500);
  scene->addChild(batch);
  batch->addChild(ParticleSystem::create("fountain.plist"));  // alpha
  batch->addChild(ParticleSystem::create("burst.plist"));     // additive: logged, drawn alpha
  frames(2);
  ASSERT_EQ(renderer.submissions.size(), 1u);
  EXPECT_EQ(renderer.submissions[0].texture, batch->getTexture());
  EXPECT_EQ(renderer.submissions[0].blend, engine::BlendMode::Alpha);
  // Each particle is a quad of two triangles, hence 6 vertices.
  EXPECT_EQ(renderer.submissions[0].vertices.size(),
            static_cast<size_t>(batch->particleCount()) * 6);
  EXPECT_TRUE(log.has({"burst.plist", "blend"}));
}

TEST_F(ParticleBatchTest, CapacityIsSharedByItsSystems) {
  ParticleBatchNode* batch = ParticleBatchNode::create("dot.png", 30);
  scene->addChild(batch);
  ParticleSystem* first = ParticleSystem::create("burst.plist");
  ParticleSystem* second = ParticleSystem::create("burst.plist");
  batch->addChild(first);
  batch->addChild(second);
  // Each burst alone would emit 40 within 6 frames, and none dies before frame 31, so only the
  // shared limit can hold the total at 30.
  frames(10);
  EXPECT_EQ(batch->particleCount(), 30);
  EXPECT_EQ(first->particleCount() + second->particleCount(), 30);
}

TEST_F(ParticleBatchTest, FinishedSystemsLeaveTheBatch) {
  ParticleBatchNode* batch = ParticleBatchNode::create("dot.png", 500);
  scene->addChild(batch);
  ParticleSystem* burst = ParticleSystem::create("burst.plist");
  burst->setAutoRemoveOnFinish(true);
  batch->addChild(burst);
  // The last particles are emitted in frame 6 and live 30 frames, so the burst finishes in frame
  // 36.
  frames(36);
  EXPECT_TRUE(batch->getChildren().empty());
  frames(1);
  EXPECT_EQ(renderer.submissions.size(), 0u);
}

TEST_F(ParticleBatchTest, BadChildrenTextureAndCapacityAreLoggedNotFatal) {
  ParticleBatchNode* batch = ParticleBatchNode::create("no_such_atlas.png", 0);
  ASSERT_NE(batch, nullptr);
  // The requested 0 is raised to 1.
  EXPECT_EQ(batch->getCapacity(), 1);
  EXPECT_EQ(batch->getTexture(), nullptr);
  EXPECT_TRUE(log.has({"no_such_atlas.png"}));
  EXPECT_TRUE(log.has({"capacity"}));
  batch->addChild(engine::Node::create());
  EXPECT_TRUE(batch->getChildren().empty());
  EXPECT_TRUE(log.has({"only particle systems"}));
  scene->addChild(batch);
  batch->addChild(ParticleSystem::create("fountain.plist"));
  frames(5);
  // Five frames at 100 a second would give 8 particles; the capacity of 1 stops that.
  EXPECT_EQ(batch->particleCount(), 1);
  ASSERT_EQ(renderer.submissions.size(), 1u);
  EXPECT_EQ(renderer.submissions[0].texture, nullptr) << "plain squares";
}

}  // namespace
}  // namespace particles_test

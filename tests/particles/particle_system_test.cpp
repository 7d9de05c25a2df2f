// Particle systems in a running scene, frames at 1/60 s, a fixed seed.
#include <cmath>

#include "engine/particle_system.h"
#include "particle_test_support.h"

namespace particles_test {
namespace {

using engine::ParticleSystem;
using engine::Vec2;

class ParticleSystemTest : public ParticleScene {};

// burst.plist: 400 a second for 0.1 s (40 particles in 6 frames), each lives 0.5 s (30 frames).
TEST_F(ParticleSystemTest, BurstCountsFollowRateDurationAndLife) {
  ParticleSystem* burst = ParticleSystem::create("burst.plist");
  ASSERT_NE(burst, nullptr);
  burst->setAutoRemoveOnFinish(true);
  scene->addChild(burst);

  struct Expect {
    int frame;  // frames run since the system was added
    int count;
    bool active;
  };
  const Expect timeline[] = {
      {1, 6, true},   {2, 13, true},  {3, 20, true},  {5, 33, true},  {6, 40, false},
      {30, 40, false}, {31, 34, false}, {32, 27, false}, {35, 7, false},
  };
  int run = 0;
  for (const Expect& e : timeline) {
    frames(e.frame - run);
    run = e.frame;
    EXPECT_EQ(burst->particleCount(), e.count) << "after frame " << e.frame;
    EXPECT_EQ(burst->isActive(), e.active) << "after frame " << e.frame;
  }
  ASSERT_EQ(burst->getParent(), scene) << "still has particles";
  frames(1);  // frame 36: the last particles, emitted in frame 6, die
  EXPECT_TRUE(scene->getChildren().empty()) << "a finished system removes itself";
}

TEST_F(ParticleSystemTest, WithoutAutoRemoveAFinishedSystemStays) {
  ParticleSystem* burst = ParticleSystem::create("burst.plist");
  scene->addChild(burst);
  frames(60);
  EXPECT_EQ(burst->particleCount(), 0);
  EXPECT_EQ(burst->getParent(), scene);
  burst->resetSystem();
  frames(1);
  EXPECT_TRUE(burst->isActive());
  EXPECT_EQ(burst->particleCount(), 6) << "a reset system emits again";
}

TEST_F(ParticleSystemTest, EndlessSystemHoldsMaxParticlesUntilStopped) {
  ParticleSystem* fountain = ParticleSystem::create("fountain.plist");  // max 20, 100/s, life 1
  ASSERT_NE(fountain, nullptr);
  fountain->setAutoRemoveOnFinish(true);
  scene->addChild(fountain);
  frames(600);
  EXPECT_TRUE(fountain->isActive());
  EXPECT_EQ(fountain->particleCount(), 20);
  fountain->stopSystem();
  EXPECT_FALSE(fountain->isActive());
  // Stopped: nothing new, the living particles finish their life (at most 1 s).
  int previous = fountain->particleCount();
  int framesToFinish = 0;
  while (!scene->getChildren().empty() && framesToFinish < 100) {
    EXPECT_LE(fountain->particleCount(), previous) << "no new particles once stopped";
    previous = fountain->particleCount();
    frames(1);
    ++framesToFinish;
  }
  // Every particle was emitted at most one second (60 frames) before the stop.
  EXPECT_GE(framesToFinish, 1);
  EXPECT_LE(framesToFinish, 61);
  EXPECT_TRUE(scene->getChildren().empty()) << "the finished system removed itself";
}

TEST_F(ParticleSystemTest, EmissionDurationSetFromCodeEndsAnEndlessSystem) {
  ParticleSystem* fountain = ParticleSystem::create("fountain.plist");
  fountain->setDuration(0.5f);
  scene->addChild(fountain);
  frames(29);
  EXPECT_TRUE(fountain->isActive());
  frames(1);
  EXPECT_FALSE(fountain->isActive());
  EXPECT_FLOAT_EQ(fountain->getDuration(), 0.5f);
}

TEST_F(ParticleSystemTest, ZeroDurationEmitsNothing) {
  ParticleSystem* fountain = ParticleSystem::create("fountain.plist");
  fountain->setDuration(0);
  fountain->setAutoRemoveOnFinish(true);
  scene->addChild(fountain);
  frames(1);
  EXPECT_TRUE(scene->getChildren().empty());
}

// One burst of 50 particles with life 1 ± 0.5 s: none dies before 0.5 s, all are gone by 1.5 s,
// and the deaths are spread in between.
TEST_F(ParticleSystemTest, LifeVarianceSpreadsLifetimesWithinTheirRange) {
  ParticleSystem* burst = ParticleSystem::create("burst.plist");
  burst->setEmissionRate(50 * 60);  // all in the first frame
  burst->setDuration(kFrame);
  burst->setLife(1.0f);
  burst->setLifeVar(0.5f);
  scene->addChild(burst);
  frames(1);
  ASSERT_EQ(burst->particleCount(), 40);
  frames(29);  // 0.5 s after emission
  EXPECT_EQ(burst->particleCount(), 40);
  frames(30);  // 1.0 s
  int atOneSecond = burst->particleCount();
  EXPECT_GT(atOneSecond, 5);
  EXPECT_LT(atOneSecond, 35);
  frames(31);  // just past 1.5 s
  EXPECT_EQ(burst->particleCount(), 0);
}

std::vector<engine::Vertex> drawnVertices(const CapturingRenderer& renderer) {
  std::vector<engine::Vertex> all;
  for (const auto& s : renderer.submissions) all.insert(all.end(), s.vertices.begin(), s.vertices.end());
  return all;
}

TEST_F(ParticleSystemTest, SameSeedSameParticlesOtherSeedOthers) {
  auto run = [this](uint64_t seed) {
    scene->removeAllChildrenWithCleanup(true);
    ParticleSystem::setDefaultSeed(seed);
    ParticleSystem* burst = ParticleSystem::create("burst.plist");
    burst->setPosition(160, 240);
    scene->addChild(burst);
    frames(10);
    return drawnVertices(renderer);
  };
  std::vector<engine::Vertex> first = run(99), again = run(99), other = run(100);
  ASSERT_EQ(first.size(), 40u * 6);
  ASSERT_EQ(again.size(), first.size());
  bool same = true, differs = false;
  for (size_t i = 0; i < first.size(); ++i) {
    same = same && first[i].x == again[i].x && first[i].y == again[i].y &&
           first[i].color == again[i].color;
    differs = differs || first[i].x != other[i].x;
  }
  EXPECT_TRUE(same);
  EXPECT_TRUE(differs);
}

// Centre of the quads of the first particle drawn, in frame pixels.
Vec2 firstQuadCentre(const CapturingRenderer& renderer) {
  std::vector<engine::Vertex> v = drawnVertices(renderer);
  if (v.size() < 6) return Vec2(NAN, NAN);
  return Vec2((v[0].x + v[5].x) / 2, (v[0].y + v[5].y) / 2);
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereEmittedGroupedOnesFollow) {
  // orbit.plist has one particle; as a gravity emitter with no speed it stands still.
  auto description = engine::ParticleDescription::load("orbit.plist");
  ASSERT_TRUE(description);
  description->mode = engine::ParticleDescription::EmitterMode::Gravity;
  for (auto type : {engine::ParticleDescription::PositionType::Free,
                    engine::ParticleDescription::PositionType::Grouped}) {
    scene->removeAllChildrenWithCleanup(true);
    description->positionType = type;
    ParticleSystem* system = ParticleSystem::createWithDescription(*description, "still");
    system->setPosition(100, 100);
    scene->addChild(system);
    frames(1);
    Vec2 before = firstQuadCentre(renderer);
    system->setPosition(150, 100);  // 50 points right: 50 pixels at the default 320 x 480 frame
    frames(1);
    Vec2 after = firstQuadCentre(renderer);
    float expectedShift = type == engine::ParticleDescription::PositionType::Free ? 0 : 50;
    EXPECT_NEAR(after.x - before.x, expectedShift, 0.01f);
    EXPECT_NEAR(after.y, before.y, 0.01f);
  }
}

TEST_F(ParticleSystemTest, GravityAndRadialMotion) {
  auto description = engine::ParticleDescription::load("orbit.plist");
  ASSERT_TRUE(description);
  // Radial: radius 10 -> 30 over a life of 10 s, 90 degrees a second counter-clockwise.
  ParticleSystem* orbit = ParticleSystem::createWithDescription(*description, "orbit");
  orbit->setPosition(160, 240);
  scene->addChild(orbit);
  frames(1);  // emitted at angle 0, radius 10: 10 points right of the emitter
  Vec2 start = firstQuadCentre(renderer);
  EXPECT_NEAR(start.x, 170, 0.01f);
  EXPECT_NEAR(start.y, 240, 0.01f);  // frame y is down: y 240 of 480 is the middle either way
  frames(60);  // one second: a quarter turn, radius 12
  Vec2 quarter = firstQuadCentre(renderer);
  EXPECT_NEAR(quarter.x, 160, 0.05f);
  EXPECT_NEAR(quarter.y, 240 - 12, 0.05f);  // up in design points is up the frame

  // Gravity: no speed, gravity (0, -100); after n frames y = -100 dt^2 n (n + 1) / 2.
  scene->removeAllChildrenWithCleanup(true);
  description->mode = engine::ParticleDescription::EmitterMode::Gravity;
  description->gravity = {0, -100};
  ParticleSystem* drop = ParticleSystem::createWithDescription(*description, "drop");
  drop->setPosition(160, 240);
  scene->addChild(drop);
  frames(61);
  float fallen = 100 * kFrame * kFrame * 60 * 61 / 2;
  EXPECT_NEAR(firstQuadCentre(renderer).y, 240 + fallen, 0.05f);
}

TEST_F(ParticleSystemTest, ScaleAndColoursFromCode) {
  auto description = engine::ParticleDescription::load("orbit.plist");  // size 4, life 10
  ParticleSystem* system = ParticleSystem::createWithDescription(*description, "tinted");
  system->setScale(2);
  system->setStartColor({1, 0, 0, 1});
  system->setEndColor({1, 0, 0, 0});
  scene->addChild(system);
  frames(1);
  std::vector<engine::Vertex> v = drawnVertices(renderer);
  ASSERT_EQ(v.size(), 6u);
  EXPECT_NEAR(std::fabs(v[5].x - v[0].x), 8, 0.01f) << "a 4-point particle at scale 2";
  EXPECT_EQ(v[0].color, (engine::Color4B{255, 0, 0, 255}));
  frames(300);  // half its life
  v = drawnVertices(renderer);
  ASSERT_EQ(v.size(), 6u);
  EXPECT_NEAR(v[0].color.a, 128, 1);
  EXPECT_EQ(v[0].color.g, 0);
}

TEST_F(ParticleSystemTest, DrawsOneSubmissionWithItsTextureAndBlend) {
  ParticleSystem* burst = ParticleSystem::create("burst.plist");
  scene->addChild(burst);
  frames(3);
  ASSERT_EQ(renderer.submissions.size(), 1u);
  EXPECT_EQ(renderer.submissions[0].blend, engine::BlendMode::Additive);
  ASSERT_NE(burst->getTexture(), nullptr);
  EXPECT_EQ(renderer.submissions[0].texture, burst->getTexture());
  EXPECT_EQ(renderer.submissions[0].vertices.size(), 20u * 6);
}

}  // namespace
}  // namespace particles_test

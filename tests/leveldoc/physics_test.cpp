// Bodies of a document in a Box2D world: a ball that falls under gravity and comes to rest on the
// boundaries' floor, rotation and units, and removing all physics in either order.
#include <gtest/gtest.h>

#include <memory>

#include <box2d/box2d.h>

#include "leveldoc/body_builder.h"
#include "leveldoc/level_loader.h"
#include "loader_fixture.h"
#include "support/log_capture.h"

namespace leveldoc {
namespace {

using leveldoc_test::LoaderTest;

class PhysicsTest : public LoaderTest {
 protected:
  void build() {
    loader_ = LevelLoader::create("level.plhs");
    world_ = std::make_unique<b2World>(b2Vec2(0, 0));
    if (!loader_->isGravityZero()) world_->SetGravity(loader_->gravity());
    loader_->addObjectsToWorld(world_.get(), root_);
    loader_->createPhysicBoundaries(world_.get());
  }
  void step(int frames) {
    for (int i = 0; i < frames; ++i) world_->Step(1.0f / 60, 8, 8);
    loader_->updateSpritesFromBodies();
  }
  void TearDown() override {
    if (loader_) loader_->removeAllPhysics();  // before the world goes, as a level layer does
    loader_.reset();
    world_.reset();
    LoaderTest::TearDown();
  }

  engine::RefPtr<LevelLoader> loader_;
  std::unique_ptr<b2World> world_;
};

TEST_F(PhysicsTest, ABallFallsUnderGravityAndRestsOnTheFloor) {
  build();
  LevelSprite* ball = loader_->spriteWithUniqueName("ball");
  ASSERT_NE(ball, nullptr);
  ASSERT_NE(ball->body(), nullptr);
  EXPECT_EQ(LevelSprite::fromBody(ball->body()), ball);
  // 32 points per metre: (160, 400) points is (5, 12.5) metres.
  EXPECT_FLOAT_EQ(ball->body()->GetPosition().x, 5.0f);
  EXPECT_FLOAT_EQ(ball->body()->GetPosition().y, 12.5f);
  EXPECT_EQ(ball->body()->GetType(), b2_dynamicBody);
  // The circle defaults to half the sprite's side: 8 points.
  EXPECT_FLOAT_EQ(ball->body()->GetFixtureList()->GetShape()->m_radius, 8.0f / 32);
  EXPECT_EQ(world_->GetBodyCount(), 2);  // the ball and the boundaries

  step(30);  // half a second: s = g t^2 / 2 = 1.25 m = 40 points, less the solver's damping
  EXPECT_LT(ball->getPositionY(), 400 - 35);
  EXPECT_GT(ball->getPositionY(), 400 - 45);
  EXPECT_FLOAT_EQ(ball->getPositionX(), 160);
  EXPECT_FLOAT_EQ(ball->getPositionY(), ball->body()->GetPosition().y * 32);

  step(600);  // ten seconds: at rest on the floor edge at y = 0, its centre one radius up
  EXPECT_NEAR(ball->getPositionY(), 8, 0.5);
  EXPECT_NEAR(ball->body()->GetLinearVelocity().Length(), 0, 0.05);
}

TEST_F(PhysicsTest, BodiesFollowRotationAndSpritesFollowBodies) {
  const char* text = R"({"format": "lumigrid-level", "version": 1, "metersToPoints": 64,
    "layers": [{"name": "L", "sprites": [
      {"name": "box", "sheet": {"document": "test.pshs", "name": "main"}, "frame": "red",
       "position": [128, 64], "rotation": 90, "scale": [2, 1],
       "body": {"type": "static", "fixtures": [{"shape": "box"}]}}]}]})";
  loader_ = LevelLoader::createWithText(text, "rot.plhs");
  world_ = std::make_unique<b2World>(b2Vec2(0, -10));
  loader_->addObjectsToWorld(world_.get(), root_);
  LevelSprite* box = loader_->spriteWithUniqueName("box");
  ASSERT_NE(box->body(), nullptr);
  EXPECT_FLOAT_EQ(box->body()->GetPosition().x, 2);
  EXPECT_FLOAT_EQ(box->body()->GetPosition().y, 1);
  // 90 degrees clockwise is a quarter turn the other way in Box2D.
  EXPECT_NEAR(box->body()->GetAngle(), -1.5707963f, 1e-5);
  // Scaled sprite size 32 x 16 points: half extents 0.25 x 0.125 metres.
  auto* shape = static_cast<b2PolygonShape*>(box->body()->GetFixtureList()->GetShape());
  EXPECT_NEAR(shape->m_vertices[2].x, 0.25f, 1e-6);
  EXPECT_NEAR(shape->m_vertices[2].y, 0.125f, 1e-6);
  box->body()->SetTransform(b2Vec2(1, 3), 0.5f);
  loader_->updateSpritesFromBodies();
  EXPECT_FLOAT_EQ(box->getPositionX(), 64);
  EXPECT_FLOAT_EQ(box->getPositionY(), 192);
  EXPECT_NEAR(box->getRotation(), -28.647890f, 1e-4);
  EXPECT_EQ(loader_->pointsToMeters(engine::Vec2(64, 32)).y, 0.5f);
  EXPECT_EQ(loader_->metersToPoints(b2Vec2(1, 2)), engine::Vec2(64, 128));
}

TEST_F(PhysicsTest, RemoveAllPhysicsAndLoaderGoingFirstLeaveNoBodies) {
  build();
  LevelSprite* ball = loader_->spriteWithUniqueName("ball");
  loader_->removeAllPhysics();
  EXPECT_EQ(ball->body(), nullptr);
  EXPECT_EQ(world_->GetBodyCount(), 0);
  step(30);  // the sprite no longer moves
  EXPECT_EQ(ball->getPosition(), engine::Vec2(160, 400));

  // A fresh build whose loader is released while the world lives on.
  loader_.reset();
  frames(1);
  root_->removeAllChildrenWithCleanup(true);
  build();
  EXPECT_EQ(world_->GetBodyCount(), 2);
  loader_.reset();
  frames(1);
  EXPECT_EQ(world_->GetBodyCount(), 0);
  world_->Step(1.0f / 60, 8, 8);
}

TEST_F(PhysicsTest, UnbuildableFixturesAreSkippedAndLogged) {
  struct Case {
    const char* fixture;
    const char* logged;
  };
  const Case cases[] = {
      {R"({"shape": "box", "size": [0.01, 10]})", "too small"},
      {R"({"shape": "circle", "radius": -4})", "radius must be positive"},
      {R"({"shape": "circle", "radius": 1e30})", "out of range"},
      {R"({"shape": "polygon", "points": [[0, 0], [10, 0], [20, 0]]})", "not strictly convex"},
      {R"({"shape": "polygon", "points": [[0, 0], [10, 0], [10, 10], [5, 2]]})", "not strictly convex"},
      {R"({"shape": "polygon", "points": [[0, 0], [0.001, 0], [0, 10]]})", "too close"},
  };
  for (const Case& c : cases) {
    b2World world(b2Vec2(0, -10));
    BodyBuilder builder(32, "fix.plhs");
    const std::string text =
        std::string(R"({"format": "lumigrid-level", "version": 1, "layers": [{"name": "L",
          "sprites": [{"name": "s", "frame": "f", "sheet": {"document": "d", "name": "s"},
          "body": {"fixtures": [)") + c.fixture + R"(, {"shape": "circle", "radius": 4}]}}]}]})";
    LogCapture log;
    LevelLoader* loader = LevelLoader::createWithText(text, "fix.plhs");
    const BodyDescription& d = *loader->description().layers.at(0).sprites.at(0).body;
    b2Body* built = builder.build(world, d, BodyPlacement{{10, 10}, 0, {16, 16}}, "s", 0);
    ASSERT_NE(built, nullptr) << c.fixture;
    int fixtures = 0;
    for (b2Fixture* f = built->GetFixtureList(); f; f = f->GetNext()) ++fixtures;
    EXPECT_EQ(fixtures, 1) << c.fixture;  // only the good circle
    EXPECT_TRUE(log.has({"fix.plhs", "sprite 's' body fixture #0", c.logged}))
        << c.fixture << "\n" << log.all();
  }
  // A body left without fixtures is not made; nor is one far outside any screen.
  b2World world(b2Vec2(0, -10));
  BodyBuilder builder(32, "fix.plhs");
  BodyDescription body;
  body.fixtures.push_back(FixtureDescription{});
  body.fixtures[0].size = engine::Size(0, 0);
  LogCapture log;
  EXPECT_EQ(builder.build(world, body, BodyPlacement{{0, 0}, 0, {16, 16}}, "empty", 0), nullptr);
  EXPECT_TRUE(log.has({"fix.plhs", "sprite 'empty' body", "no body"}));
  body.fixtures[0].size.reset();
  EXPECT_EQ(builder.build(world, body, BodyPlacement{{1e7, 0}, 0, {16, 16}}, "far", 0), nullptr);
  EXPECT_TRUE(log.has({"fix.plhs", "sprite 'far' body", "too far"}));
  EXPECT_EQ(world.GetBodyCount(), 0);
}

}  // namespace
}  // namespace leveldoc

// The level layer: its loading steps, the physics world's fixed sub-steps and body-to-sprite
// sync, the GUI flag, the active world and the sprite services.
#include <gtest/gtest.h>

#include <cmath>

#include "ZQFramework.x5/ZQButton.h"
#include "engine/director.h"
#include "widgets_fixture.h"

namespace widgets_test {
namespace {

using engine::Vec2;

// Writes down each loading step and counts the physics sub-steps.
class StepLayer : public LayerNoAd {
 public:
  // Each override notes its step before calling the base version, so the list shows the order in
  // which the steps are entered. The base call has to stay: it does the real loading that the
  // other tests rely on.
  void lhStep1LoadLevel(const std::string& name) override {
    steps.push_back("1 " + name);
    LayerNoAd::lhStep1LoadLevel(name);
  }
  void lhStep2RegisterCustomSpriteClass() override {
    steps.push_back("2");
    LayerNoAd::lhStep2RegisterCustomSpriteClass();
  }
  void lhStep3LoadObjects() override {
    steps.push_back("3");
    LayerNoAd::lhStep3LoadObjects();
  }
  void lhStep4SetupCollisionsAndEvents() override {
    steps.push_back("4");
    LayerNoAd::lhStep4SetupCollisionsAndEvents();
  }
  // Counts calls only and leaves the world alone; blockTravel sets the counter back to zero before
  // the step it measures.
  void afterStep() override { ++subSteps; }

  std::vector<std::string> steps;
  int subSteps = 0;
};

class LevelLayerTest : public WidgetsTest {
 protected:
  // The fixture is built anew for each test, so moved sprites, recorded steps and sub-step counts
  // from one test do not reach the next.
  void SetUp() override {
    WidgetsTest::SetUp();
    layer = createNode<StepLayer>();
    scene->addChild(layer);
    layer->loadLevel("layer");
  }
  leveldoc::LevelSprite* sprite(const std::string& name) const {
    return layer->levelLoader()->spriteWithUniqueName(name);
  }
  // Moves the kinematic block at 6 m/s to the right and returns how far (in metres) `step(dt)`
  // takes it.
  float blockTravel(float dt) {
    // The block starts at the origin and moves at a constant speed, so its final x is 6 times the
    // world time that was really run. That makes the distance a clock for the simulation, separate
    // from the sub-step count.
    b2Body* block = sprite("l_block")->body();
    block->SetTransform(b2Vec2(0, 0), 0);
    block->SetLinearVelocity(b2Vec2(6, 0));
    // Cleared here because the fixture's layer is reused for several dt values and may already
    // have stepped.
    layer->subSteps = 0;
    layer->step(dt);
    return block->GetPosition().x;
  }

  StepLayer* layer = nullptr;  // owned by the scene
};

TEST_F(LevelLayerTest, LoadingRunsTheFourStepsInOrder) {
  EXPECT_EQ(layer->steps, (std::vector<std::string>{"1 layer", "2", "3", "4"}));
  EXPECT_EQ(layer->levelName(), "layer");
  EXPECT_EQ(layer->levelLoader()->fileName(), "layer.plhs");
  EXPECT_TRUE(layer->isGUIEnabled());
  EXPECT_TRUE(layer->isTouchEnabled());
  EXPECT_TRUE(layer->isKeypadEnabled());
  ASSERT_NE(layer->physicsWorld(), nullptr);
  EXPECT_EQ(layer->physicsWorld()->GetGravity(), b2Vec2(0, -10));
  EXPECT_TRUE(layer->physicsWorld()->GetContinuousPhysics());
  EXPECT_EQ(ZQLayerLHPhysic::activeWorld(), layer->physicsWorld());
  EXPECT_NE(sprite("l_ball")->body(), nullptr);
}

TEST_F(LevelLayerTest, FixedSubStepsMergeTheSmallRemainderAndStopAtTwentyFive) {
  struct Case {
    float dt;
    int subSteps;
    float seconds;  // of world time run
  };
  // One sub-step is 1/60 s, about 0.01667. For 0.0175 the remainder of 0.0008 is merged, giving a
  // single longer step, while 0.02 leaves 0.0033, which gets a second step. A dt of 1.0 would need
  // 60 steps but stops at 25, so just 25/60 s is run and the block travels 2.5 m instead of 6.
  for (const Case& c : {Case{0.0175f, 1, 0.0175f}, Case{0.02f, 2, 0.02f},
                        Case{1.0f / 60, 1, 1.0f / 60}, Case{0.05f, 3, 0.05f},
                        Case{1.0f, 25, 25.0f / 60}, Case{0, 0, 0}}) {
    SCOPED_TRACE(c.dt);
    const float travel = blockTravel(c.dt);
    EXPECT_EQ(layer->subSteps, c.subSteps);
    // Checking the distance as well as the count shows that the merged remainder is simulated and
    // not dropped: 0.0175 s must give 0.105 m.
    EXPECT_NEAR(travel, 6 * c.seconds, 1e-4f);
  }
}

TEST_F(LevelLayerTest, TickMovesSpritesWithTheirBodiesUnlessPaused) {
  b2Body* ball = sprite("l_ball")->body();
  ball->SetAngularVelocity(1.0f);
  frames(30);
  const b2Vec2 p = ball->GetPosition();
  EXPECT_LT(sprite("l_ball")->getPositionY(), 399.0f);  // falling
  // The body works in metres and the sprite in points, at 32 points to the metre.
  EXPECT_NEAR(sprite("l_ball")->getPositionX(), p.x * 32, 1e-3f);
  EXPECT_NEAR(sprite("l_ball")->getPositionY(), p.y * 32, 1e-3f);
  // Box2D angles are radians growing counter-clockwise, while sprite rotation is in degrees
  // growing clockwise, hence the factor 180/pi and the minus sign.
  EXPECT_NEAR(sprite("l_ball")->getRotation(), -ball->GetAngle() * 57.29578f, 1e-3f);
  EXPECT_LT(sprite("l_ball")->getRotation(), 0.0f);  // counter-clockwise spin

  // Pausing has to stop the world itself and not just the copying to sprites, so both the sprite
  // and the body are compared with their values from before.
  layer->levelLoader()->setPaused(true);
  const Vec2 held = sprite("l_ball")->getPosition();
  frames(30);
  EXPECT_EQ(sprite("l_ball")->getPosition(), held);
  EXPECT_EQ(ball->GetPosition(), p);
}

TEST_F(LevelLayerTest, GuiFlagFollowsPauseResumeAndTheDirectSwitches) {
  layer->gameWillPause();
  EXPECT_FALSE(layer->isGUIEnabled());
  EXPECT_FALSE(ZQLayerLHPhysic::guiEnabledForButtonReceiver(layer));
  layer->gameWillResume();
  EXPECT_TRUE(layer->isGUIEnabled());
  layer->ZQguiDisable();
  EXPECT_FALSE(layer->isGUIEnabled());
  layer->ZQguiEnable();
  EXPECT_TRUE(ZQLayerLHPhysic::guiEnabledForButtonReceiver(layer));
  // With no receiver there is no layer whose flag could say no, so the answer is true.
  EXPECT_TRUE(ZQLayerLHPhysic::guiEnabledForButtonReceiver(nullptr));
}

TEST_F(LevelLayerTest, ResumeMakesTheLayersWorldActiveAndLeavingReleasesEverything) {
  StepLayer* other = createNode<StepLayer>();
  scene->addChild(other);
  other->loadLevel("layer");
  // Loading a second layer takes over the active world, which is why the first layer must resume
  // to get it back.
  EXPECT_EQ(ZQLayerLHPhysic::activeWorld(), other->physicsWorld());
  layer->gameWillResume();
  EXPECT_EQ(ZQLayerLHPhysic::activeWorld(), layer->physicsWorld());
  leveldoc::LevelSprite* ball = sprite("l_ball");
  // This reference keeps the sprite alive after its layer is removed, so that its cleared body
  // pointer can still be read below.
  engine::RefPtr<leveldoc::LevelSprite> keep(ball);
  layer->removeFromParentAndCleanup(true);
  // The removed layer owned the active world, so the pointer becomes null. It does not fall back
  // to the other layer's world, although that one still exists.
  EXPECT_EQ(ZQLayerLHPhysic::activeWorld(), nullptr);
  EXPECT_EQ(layer->levelLoader(), nullptr);
  EXPECT_EQ(layer->physicsWorld(), nullptr);
  EXPECT_EQ(ball->body(), nullptr);
  frames(2);  // the other layer goes on stepping its own world
  EXPECT_LT(other->levelLoader()->spriteWithUniqueName("l_ball")->getPositionY(), 400.0f);
}

TEST_F(LevelLayerTest, ShowAndHideMoveOnlyWhatTheRuleSays) {
  struct Case {
    const char* name;
    bool show;
    Vec2 before;
    Vec2 after;
  };
  // The rows run in order on one layer, so each l_plain row starts where the one before left it.
  // Hiding subtracts 2000 from both coordinates, taking 100 to -1900, and showing adds it back.
  const Case cases[] = {
      {"l_far", true, {-1900, 100}, {-1900, 100}},     // only x is far away: stays
      {"l_low", false, {100, -1500}, {100, -1500}},    // y already below -1000: stays
      {"l_plain", true, {100, 100}, {100, 100}},       // on screen: stays
      {"l_plain", false, {100, 100}, {-1900, -1900}},  // hidden far away
      {"l_plain", false, {-1900, -1900}, {-1900, -1900}},  // hiding twice moves once
      {"l_plain", true, {-1900, -1900}, {100, 100}},   // and back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.show ? " show" : " hide"));
    ASSERT_EQ(sprite(c.name)->getPosition(), c.before);
    if (c.show) {
      layer->ZQShowUIElement(c.name);
    } else {
      layer->ZQHideUIElement(c.name);
    }
    EXPECT_EQ(sprite(c.name)->getPosition(), c.after);
    // Hiding works by position alone; the visible flag stays true even while the sprite is parked
    // far away.
    EXPECT_TRUE(sprite(c.name)->isVisible());
  }
  // The list forms, ending with a null name; unknown names are skipped.
  layer->ZQHideUIElements("l_plain", "nobody", "l_hiddenSprite", nullptr);
  // An unknown name in the middle must not end the list, so the sprite named after it is moved
  // too: 200 - 2000 gives -1800.
  EXPECT_EQ(sprite("l_plain")->getPosition(), Vec2(-1900, -1900));
  EXPECT_EQ(sprite("l_hiddenSprite")->getPosition(), Vec2(-1800, -1900));
  EXPECT_TRUE(sprite("l_hiddenSprite")->isVisible());
  layer->ZQShowUIElements("l_hiddenSprite", "nobody", "l_plain", nullptr);
  EXPECT_EQ(sprite("l_plain")->getPosition(), Vec2(100, 100));
  EXPECT_EQ(sprite("l_hiddenSprite")->getPosition(), Vec2(200, 100));
}

TEST_F(LevelLayerTest, TallScreenMovesOnlyOnTallScreens) {
  const std::vector<std::string> names = {"l_plain", "l_block", "nobody"};
  layer->moveUpLHSpritesForAspectSixteenNine(&names);
  layer->moveDownLHSpritesForAspectSixteenNine(&names);
  EXPECT_EQ(sprite("l_plain")->getPosition(), Vec2(100, 100));
  // On a 480-point screen the calls return without looking up names, so even the unknown one
  // leaves nothing in the log.
  EXPECT_FALSE(log.containsText("not found"));

  director()->setDesignResolutionSize(320, 568);
  // The aspect flag is computed by this call, so it has to follow the change of resolution.
  ZQUtilMgr->transformationInit();
  ASSERT_TRUE(ZQUtilMgr->isAspectSixteenNine);
  layer->moveUpLHSpritesForAspectSixteenNine(&names);
  // The shift is 44 points, half of the extra height: (568 - 480) / 2.
  EXPECT_EQ(sprite("l_plain")->getPosition(), Vec2(100, 144));
  EXPECT_EQ(sprite("l_block")->getPosition(), Vec2(40, 284));
  // A sprite with a body must take the body along, otherwise the next sync would pull it back to
  // the old place.
  EXPECT_NEAR(sprite("l_block")->body()->GetPosition().y * 32, 284, 1e-3f);
  EXPECT_TRUE(log.contains("moveUpLHSpritesForAspectSixteenNine: uniqueName nobody not found"));
  layer->moveDownLHSpritesForAspectSixteenNine(&names);
  EXPECT_EQ(sprite("l_plain")->getPosition(), Vec2(100, 100));
  EXPECT_TRUE(log.contains("moveDownLHSpritesForAspectSixteenNine: uniqueName nobody not found"));
  layer->moveUpLHSpritesForAspectSixteenNine(nullptr);  // no list: nothing
  EXPECT_EQ(sprite("l_plain")->getPosition(), Vec2(100, 100));
  // The flag is recomputed after the size is put back, so ZQUtilMgr does not keep the tall-screen
  // answer.
  director()->setDesignResolutionSize(320, 480);
  ZQUtilMgr->transformationInit();
}

TEST_F(LevelLayerTest, PopDownDropsBackIntoPlaceWithAnOvershoot) {
  const std::vector<std::string> names = {"l_plain", "nobody"};
  layer->popDownLHSpritesWithAnimation(&names, 30);
  // The sprite is lifted by the given 30 points at once, before any frame has run; the animation
  // then brings it down.
  EXPECT_EQ(sprite("l_plain")->getPosition(), Vec2(100, 130));
  EXPECT_TRUE(log.contains("popDownLHSpritesWithAnimation: uniqueName nobody not found"));
  float lowest = 130;
  // 48 frames are 0.8 s. The minimum is tracked on each frame because the overshoot below 100 is
  // gone again by the end.
  for (int i = 0; i < 48; ++i) {
    frames(1);
    lowest = std::min(lowest, sprite("l_plain")->getPositionY());
  }
  EXPECT_LT(lowest, 100.0f);  // the back-out easing overshoots
  EXPECT_NEAR(sprite("l_plain")->getPositionY(), 100.0f, 1e-3f);
  layer->popDownLHSpritesWithAnimation(nullptr, 30);
  EXPECT_EQ(sprite("l_plain")->getPosition(), Vec2(100, 100));
}

}  // namespace
}  // namespace widgets_test

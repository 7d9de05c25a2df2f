// The ready-made effects and the particle effects on a running scene with the game's content:
// what appears, what is heard, and that every node an effect makes is gone when it is over.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ZQFramework.x5/ZQEffect.h"
#include "ZQFramework.x5/ZQMath.h"
#include "ZQFramework.x5/ZQParticleFirework.h"
#include "ZQFramework.x5/ZQParticleGemDust.h"
#include "ZQFramework.x5/ZQParticleLightning.h"
#include "ZQFramework.x5/ZQParticleRectStarTransition.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "engine/label_bmfont.h"
#include "engine/layer.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "headless_scene.h"
#include "support/log_capture.h"

namespace {

using engine::Vec2;

// A screen layer that counts the callbacks effects make on it.
class CountingLayer : public engine::Layer {
 public:
  // Effects call this through a selector, so it has to keep the form without arguments. Counting
  // the calls, instead of setting a flag, lets the tests catch a callback that fires twice.
  void done() { ++calls; }
  int calls = 0;
};

// The parameter is the screen height in points. Each test below runs once for each height and
// takes its expected positions and line counts from it.
class ZQEffectTest : public HeadlessSceneTest, public testing::WithParamInterface<float> {
 protected:
  void SetUp() override {
    HeadlessSceneTest::SetUp();
    // The screen is 320 points wide and GetParam() points high, and the first two numbers are the
    // same sizes doubled to match the scale of 2. Height 568 gives 640 by 1136.
    useScreen({640, GetParam() * 2, 320, GetParam(), 2});
    layer = createNode<CountingLayer>();
    scene->addChild(layer);
    ZQMath::setSeed(42);
  }
  void TearDown() override {
    // Every picture an effect asked for exists in the content.
    EXPECT_FALSE(log.containsText("an empty sprite stands in"));
    EXPECT_FALSE(log.containsText("not found"));
    HeadlessSceneTest::TearDown();
    ZQUtilMgr->transformationInit();
  }
  // Counts the layer's direct children of any type, so particle systems and labels are included
  // despite the name. The tests compare it with 0 to prove that an effect has cleaned up.
  size_t spritesOnLayer() const { return layer->getChildrenCount(); }

  LogCapture log;
  CountingLayer* layer = nullptr;  // owned by the scene
  ZQEffect& effect = *ZQEffect::sharedManager();
};

TEST_P(ZQEffectTest, EntryWipeCoversTheScreenRunsTheCallbackAndRemovesEverything) {
  effect.sceneEnterEffectWithTarget(layer, callfunc_selector(CountingLayer::done));
  // The cover, 9 vertical lines 32 points apart and the horizontal lines below the top.
  const size_t horizontal = GetParam() == 568.0f ? 17 : 14;
  EXPECT_EQ(spritesOnLayer(), 1 + 9 + horizontal);
  auto* cover = static_cast<engine::Sprite*>(layer->getChildren().front());
  EXPECT_EQ(cover->getColor(), (engine::Color3B{0, 0, 0}));
  EXPECT_EQ(cover->getPositionY(), GetParam() == 568.0f ? 284.0f : 240.0f);
  EXPECT_GE(cover->boundingBox().size.width, 320.0f);
  EXPECT_GE(cover->boundingBox().size.height, GetParam());
  // The callback is due at about 2 s. The checks at 1.95 s and 2.05 s enclose that moment, and the
  // last check of the count makes sure that it does not come again.
  seconds(1.95f);
  EXPECT_EQ(layer->calls, 0);
  seconds(0.1f);
  EXPECT_EQ(layer->calls, 1);
  seconds(1.0f);
  EXPECT_EQ(spritesOnLayer(), 0u);
  EXPECT_EQ(layer->calls, 1);
}

TEST_P(ZQEffectTest, ExitWipeCallsBackUnderABlackScreenAndLeavesNothingWithoutACallback) {
  effect.sceneExitEffectWithTarget(layer, callfunc_selector(CountingLayer::done));
  // This pointer is good only while the cover is on the layer. It is last read at 2.05 s, before
  // the wait after which the layer is found empty.
  auto* cover = static_cast<engine::Sprite*>(layer->getChildren().front());
  EXPECT_EQ(cover->getOpacity(), 0);
  seconds(2.05f);
  EXPECT_EQ(layer->calls, 1);
  EXPECT_EQ(cover->getOpacity(), 255);
  seconds(4.0f);
  EXPECT_EQ(spritesOnLayer(), 0u);

  // Both wipes run on the same layer at once and without a callback. They must still remove their
  // own nodes, and the count has to stay at 1 from the earlier run.
  effect.sceneExitEffectWithTarget(layer, nullptr);
  effect.sceneEnterEffectWithTarget(layer, nullptr);
  seconds(6.0f);
  EXPECT_EQ(spritesOnLayer(), 0u);
  EXPECT_EQ(layer->calls, 1);
  effect.sceneEnterEffectWithTarget(nullptr, nullptr);
  EXPECT_TRUE(log.contains("Target can't be NULL"));
}

TEST_P(ZQEffectTest, ShakeEndsAtTheOriginAndATinyAmplitudeNeverMoves) {
  effect.shakeScreen(layer, 12);
  float furthest = 0;
  // 24 frames are 0.4 s, the time in which the shake has to be finished. The amplitude limits each
  // axis separately, so the sum of both offsets may exceed 12. That sum is recorded only to show
  // that the layer moved at all.
  for (int i = 0; i < 24; ++i) {
    frames(1);
    furthest =
        std::max(furthest, std::fabs(layer->getPositionX()) + std::fabs(layer->getPositionY()));
    ASSERT_LE(std::fabs(layer->getPositionX()), 12.0f);
    ASSERT_LE(std::fabs(layer->getPositionY()), 12.0f);
  }
  EXPECT_GT(furthest, 2.0f);
  EXPECT_EQ(layer->getPosition(), Vec2(0, 0));
  // Below one point the layer must not move in any frame. The position is compared exactly,
  // because even a fraction of a point would count as movement.
  effect.shakeScreen(layer, 0.9f);
  for (int i = 0; i < 24; ++i) {
    frames(1);
    ASSERT_EQ(layer->getPosition(), Vec2(0, 0));
  }
}

TEST_P(ZQEffectTest, EntrancesEndWhereTheNodeBelongs) {
  engine::Node* item = engine::Node::create();
  layer->addChild(item);
  item->setPosition(100, 200);
  item->setScale(1.5f);
  item->setVisible(false);
  // The steps from here on share one node, so each effect has to finish and restore position and
  // scale before the next one starts. A leftover value would shift all later expectations.
  effect.easeBounceMove(item, 0.2f);
  frames(2);
  // During the 0.2 s delay the node already waits 300 points below its place, at -100, and is
  // still hidden. It is shown only when the movement begins.
  EXPECT_EQ(item->getPositionY(), 200.0f - 300.0f);
  EXPECT_FALSE(item->isVisible());
  seconds(0.8f);
  EXPECT_TRUE(item->isVisible());
  EXPECT_EQ(item->getPositionY(), 200.0f);

  effect.easeBounceScale(item, 0.1f);
  frames(2);
  EXPECT_EQ(item->getScaleX(), 0.0f);
  seconds(0.4f);
  EXPECT_EQ(item->getScaleX(), 1.5f);

  effect.easeBounceScaleReverse(item, 0.1f);
  seconds(0.4f);
  EXPECT_FALSE(item->isVisible());
  // The shrinking entrance in reverse hides the node and then gives it its old scale back.
  // Otherwise the next effect would take 0 as the scale to return to.
  EXPECT_EQ(item->getScaleX(), 1.5f);

  effect.showAndScale(item, 0.1f);
  const float h = GetParam();
  // The starting point is pushed away from the middle of the screen by twice the node's distance
  // from it. At height 480 that is 200 + 2 * (200 - 240) = 120, and at 568 it is 32. The starting
  // scale is four times 1.5. Both are set at once, before a frame has run.
  EXPECT_EQ(item->getPositionY(), 200.0f + 2 * (200.0f - h / 2));
  EXPECT_EQ(item->getScaleX(), 6.0f);
  seconds(0.4f);
  EXPECT_TRUE(item->isVisible());
  EXPECT_EQ(item->getPosition(), Vec2(100, 200));
  EXPECT_EQ(item->getScaleX(), 1.5f);

  effect.ccCallFuncWithDelay(layer, callfunc_selector(CountingLayer::done), 0.5f);
  seconds(0.45f);
  EXPECT_EQ(layer->calls, 0);
  seconds(0.1f);
  EXPECT_EQ(layer->calls, 1);
}

TEST_P(ZQEffectTest, ScorePopUpRisesFadesAndGoes) {
  effect.showPopUpScore(layer, Vec2(160, 240), 1250, 0.5f);
  ASSERT_EQ(spritesOnLayer(), 1u);
  auto* label = dynamic_cast<engine::LabelBMFont*>(layer->getChildren().front());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getZOrder(), 999);
  EXPECT_FALSE(label->isVisible());
  EXPECT_FLOAT_EQ(label->getScale(), 1.8f);
  seconds(0.55f);
  EXPECT_TRUE(label->isVisible());
  seconds(1.0f);
  // The label has risen 50 points from 240 by 1.55 s. It stays hidden for the 0.5 s delay, and
  // half a second after this check it has to be gone.
  EXPECT_NEAR(label->getPositionY(), 290.0f, 0.01f);
  seconds(0.5f);
  EXPECT_EQ(spritesOnLayer(), 0u);
}

TEST_P(ZQEffectTest, BurstsAndTheBeamRemoveThemselves) {
  effect.tileDestory(layer, Vec2(100, 100));
  effect.bomb(layer, Vec2(200, 100));
  effect.effectSuper(layer, Vec2(40, 300));
  EXPECT_EQ(spritesOnLayer(), 3u);
  auto* tile = dynamic_cast<engine::ParticleSystem*>(layer->getChildren()[0]);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->getZOrder(), 98);
  // Tells the beam from the two particle bursts by type. The cast gives null for a child that is
  // not a sprite, and the comparison then adds 0 to the count.
  auto beams = [this] {
    int count = 0;
    for (engine::Node* child : layer->getChildren())
      count += dynamic_cast<engine::Sprite*>(child) != nullptr;
    return count;
  };
  seconds(1.0f);
  EXPECT_EQ(beams(), 1);
  seconds(0.2f);
  EXPECT_EQ(beams(), 0);  // the beam is gone after 1.1 s
  // The bursts outlast the beam, since a particle system may go only after its last particles have
  // died. The long wait covers the slowest of them.
  seconds(10.0f);
  EXPECT_EQ(spritesOnLayer(), 0u);
}

TEST_P(ZQEffectTest, WormHoleSparksTwelveTimesAndCleansUp) {
  // The return value is the time at which the effect ends, counted from this call and including
  // the 0.5 s delay. Callers can use it to schedule what follows.
  float end = effect.wormHole(layer, Vec2(160, 240), 0.5f);
  EXPECT_FLOAT_EQ(end, 3.2f);
  // All 25 nodes are on the layer straight after the call. The delay postpones what they do, not
  // their creation.
  EXPECT_EQ(spritesOnLayer(), 5u + 8u + 12u);
  seconds(1.95f);
  EXPECT_EQ(recorder()->timesPlayed("spark.mp3"), 0);
  // This brings the total to 3.25 s, just past the returned end, when all twelve sounds must have
  // been played.
  seconds(end - 1.95f + 0.05f);
  EXPECT_EQ(recorder()->timesPlayed("spark.mp3"), 12);
  seconds(1.5f);
  EXPECT_EQ(spritesOnLayer(), 0u);
}

TEST_P(ZQEffectTest, LightningStretchesFromPointToPointForItsDuration) {
  effect.lightning(layer, Vec2(100, 100), Vec2(100, 346), 0.5f, 0.3f);
  ASSERT_EQ(spritesOnLayer(), 1u);
  auto* bolt = static_cast<ZQParticleLightning*>(layer->getChildren().front());
  // The bolt exists only between 0.5 s, the delay, and 0.8 s, the delay plus the duration. The
  // checks at 0.45, 0.55 and 0.9 s fall before, within and after that span.
  seconds(0.45f);
  EXPECT_EQ(bolt->getBolt(), nullptr);
  seconds(0.1f);
  ASSERT_NE(bolt->getBolt(), nullptr);
  EXPECT_EQ(recorder()->timesPlayed("spark.mp3"), 1);
  EXPECT_NEAR(bolt->getBolt()->getScale(), 1.0f, 1e-5f);     // 246 points: the art's length
  EXPECT_NEAR(bolt->getBolt()->getRotation(), 0.0f, 1e-4f);  // straight up
  seconds(0.35f);
  EXPECT_EQ(spritesOnLayer(), 0u);

  ZQParticleLightning* flat = ZQParticleLightning::node();
  layer->addChild(flat);
  // Two equal points have no distance and no direction. The scale must come out as 0, and the node
  // must still remove itself, here within two frames.
  flat->initWithPoint(Vec2(50, 50), Vec2(50, 50));
  EXPECT_EQ(flat->getBolt()->getScale(), 0.0f);
  frames(2);
  EXPECT_EQ(spritesOnLayer(), 0u);
}

TEST_P(ZQEffectTest, GemDustTravelsAndRemovesItselfFourSecondsAfterTheCurve) {
  effect.gemDust(layer, Vec2(20, 20), Vec2(300, 400));
  ASSERT_EQ(spritesOnLayer(), 1u);
  auto* dust = static_cast<ZQParticleGemDust*>(layer->getChildren().front());
  ASSERT_EQ(dust->getChildrenCount(), 1u);
  seconds(1.05f);
  ASSERT_EQ(dust->getChildrenCount(), 1u);  // the last particles are still in the air
  EXPECT_EQ(dust->getChildren().front()->getPosition(), Vec2(300, 400));
  // The curve ends at about 1 s and the node leaves 4 s later, so it must still be there at 4.85 s
  // and be gone at 5.15 s.
  seconds(3.8f);
  EXPECT_EQ(spritesOnLayer(), 1u);
  seconds(0.3f);
  EXPECT_EQ(spritesOnLayer(), 0u);
}

TEST_P(ZQEffectTest, FireworksGoOnUntilTheirDurationOrTheirParent) {
  ZQParticleFirework* endless = ZQParticleFirework::node();
  layer->addChild(endless);
  endless->startEffect();
  EXPECT_EQ(recorder()->timesPlayed("firework.mp3"), 1);
  seconds(20.0f);
  EXPECT_EQ(spritesOnLayer(), 1u);
  EXPECT_GT(endless->getChildrenCount(), 0u);  // rockets and bursts still coming
  // Stopping takes the node off the layer at once, with all rockets and bursts under it. The
  // pointer is not used after this.
  endless->stopEffect();
  EXPECT_EQ(spritesOnLayer(), 0u);

  ZQParticleFirework* timed = ZQParticleFirework::node();
  // The duration is set before the start. Without one the firework runs endlessly, as the first
  // half of the test shows.
  timed->setDuration(2);
  layer->addChild(timed);
  timed->startEffect();
  seconds(2.0f);
  EXPECT_EQ(spritesOnLayer(), 1u);
  seconds(3.5f);  // the last launch passed 2 s at most 0.8 s late; 2 s later it is gone
  EXPECT_EQ(spritesOnLayer(), 0u);
}

TEST_P(ZQEffectTest, StarSweepMovesToBothEdgesAndEndsThreeSecondsAfterItsDuration) {
  ZQParticleRectStarTransition* sweep = ZQParticleRectStarTransition::alloc();
  sweep->initWithType(1, engine::Rect(Vec2(60, 200), engine::Size(200, 40)));
  sweep->setDuration(0.5f);
  layer->addChild(sweep);
  // The layer now holds its own reference, so the one from alloc is given back. Releasing before
  // addChild would destroy the sweep. The later ones come from create and need no release.
  sweep->release();
  sweep->startEffect();
  ASSERT_EQ(sweep->getChildrenCount(), 2u);
  // The sweep starts in the middle of the rectangle: x = 60 + 200 / 2 and y = 200 + 40 / 2. From
  // there one child goes to the left edge at 60 and the other to the right edge at 260.
  EXPECT_EQ(sweep->getChildren()[0]->getPosition(), Vec2(160, 220));
  seconds(0.55f);
  EXPECT_EQ(sweep->getChildren()[0]->getPositionX(), 60.0f);
  EXPECT_EQ(sweep->getChildren()[1]->getPositionX(), 260.0f);
  // The total is now 3.45 s, just short of the end at 0.5 + 3 s, and the next step passes it.
  seconds(2.9f);
  EXPECT_EQ(spritesOnLayer(), 1u);
  seconds(0.1f);
  EXPECT_EQ(spritesOnLayer(), 0u);

  ZQParticleRectStarTransition* thin =
      ZQParticleRectStarTransition::create(0, engine::Rect(Vec2(100, 100), engine::Size(0, 30)));
  thin->setDuration(0.5f);
  layer->addChild(thin);
  thin->startEffect();
  seconds(0.3f);
  // A rectangle without width has both edges at x = 100, so the two children must stay together
  // while they move.
  EXPECT_EQ(thin->getChildren()[0]->getPosition(), thin->getChildren()[1]->getPosition());
  EXPECT_EQ(thin->getChildren()[0]->getPositionX(), 100.0f);

  ZQParticleRectStarTransition* forever =
      ZQParticleRectStarTransition::create(0, engine::Rect(Vec2(0, 0), engine::Size(50, 50)));
  layer->addChild(forever);
  forever->startEffect();  // duration -1: never ends by itself
  seconds(8.0f);
  EXPECT_EQ(forever->getParent(), layer);
}

// 480 and 568 are exact as floats, which is why the tests can compare GetParam() with == to choose
// an expected value.
INSTANTIATE_TEST_SUITE_P(BothDesigns, ZQEffectTest, testing::Values(480.0f, 568.0f));

}  // namespace

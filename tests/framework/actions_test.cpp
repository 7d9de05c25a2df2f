// The framework's own actions on a running scene: the small bounce curve, following a node,
// removing a node, flashing colours, playing a sound, resizing.
#include "engine/actions.h"

#include <gtest/gtest.h>

#include "ZQFramework.x5/ZQColorFlash.h"
#include "ZQFramework.x5/ZQEaseSmallBounce.h"
#include "ZQFramework.x5/ZQEaseSmallBounceIn.h"
#include "ZQFramework.x5/ZQEaseSmallBounceOut.h"
#include "ZQFramework.x5/ZQEffect.h"
#include "ZQFramework.x5/ZQFollowNode.h"
#include "ZQFramework.x5/ZQMath.h"
#include "ZQFramework.x5/ZQPlaySFX.h"
#include "ZQFramework.x5/ZQRemoveFromParentAndCleanUp.h"
#include "engine/audio_backend_recording.h"
#include "engine/sprite.h"
#include "headless_scene.h"

namespace {

using engine::Vec2;

// The base fixture supplies the running scene, the frame stepping and the sound recorder used
// below. One frame is a sixtieth of a second, so a test turns a delay into frames by multiplying
// by 60.
class ZQActionsTest : public HeadlessSceneTest {};

TEST_F(ZQActionsTest, BounceTimeCurve) {
  engine::RefPtr<ZQEaseSmallBounce> ease(ZQEaseSmallBounce::create(engine::DelayTime::create(1)));
  struct Case {
    float t;
    float value;
  };
  // The samples sit where the curve turns. It is at 1 at 8/11, 10/11 and the end, and dips to
  // 0.9375 and 0.984375 halfway between those points. The last sample lies on the first rise,
  // where the value is 1.890625 * t * t, so 0.5 gives 0.47265625.
  for (const Case& c : {Case{0.0f, 0.0f}, Case{8.0f / 11.0f, 1.0f}, Case{9.0f / 11.0f, 0.9375f},
                        Case{10.0f / 11.0f, 1.0f}, Case{21.0f / 22.0f, 0.984375f}, Case{1.0f, 1.0f},
                        Case{0.5f, 0.47265625f}}) {
    EXPECT_NEAR(ease->bounceTime(c.t), c.value, 1e-6f) << c.t;
  }
  EXPECT_EQ(ZQEaseSmallBounce::create(nullptr), nullptr);
}

TEST_F(ZQActionsTest, OutAndInEasesShapeTheInnerActionAndEndOnItsValues) {
  engine::Node* out = engine::Node::create();
  engine::Node* in = engine::Node::create();
  scene->addChild(out);
  scene->addChild(in);
  out->runAction(ZQEaseSmallBounceOut::create(engine::MoveTo::create(1.1f, Vec2(110, 0))));
  in->runAction(ZQEaseSmallBounceIn::create(engine::MoveTo::create(1.1f, Vec2(110, 0))));
  frames(48);  // 0.8 s = 8/11 of the move: the out curve is at its peak
  EXPECT_NEAR(out->getPositionX(), 110.0f, 0.5f);
  // The in curve is the out curve mirrored, 1 - out(1 - t). At t = 8/11 the mirrored time is 3/11,
  // the factor is 1 - 0.140625 = 0.859375, and the node stands near 94.5.
  EXPECT_NEAR(in->getPositionX(), 110.0f * (1.0f - 1.890625f * 9.0f / 121.0f), 0.5f);
  // 48 + 18 frames make the full 1.1 s. The end is compared exactly because a finished ease must
  // leave the inner action on its target, without a rounding remainder.
  frames(18);
  EXPECT_EQ(out->getPositionX(), 110.0f);
  EXPECT_EQ(in->getPositionX(), 110.0f);
}

TEST_F(ZQActionsTest, FollowNodeTracksUntilTheFollowedNodeLeavesTheScene) {
  engine::Node* leader = engine::Node::create();
  engine::Node* follower = engine::Node::create();
  scene->addChild(leader);
  scene->addChild(follower);
  leader->setPosition(10, 20);
  follower->runAction(ZQFollowNode::actionWithTarget(leader));
  // 60 points in 60 frames is one point a frame, which gives the scale for the tolerance on x
  // below.
  leader->runAction(engine::MoveBy::create(1, Vec2(60, 0)));
  frames(30);
  EXPECT_NEAR(follower->getPositionX(), leader->getPositionX(), 2.1f);  // one frame behind at most
  EXPECT_EQ(follower->getPositionY(), 20.0f);
  // The scene gives up the leader here, so the test does not touch that pointer again. The
  // follower's action has to notice the departure by itself within the next frame.
  leader->removeFromParentAndCleanup(true);
  frames(1);
  EXPECT_EQ(follower->numberOfRunningActions(), 0u);
  EXPECT_EQ(ZQFollowNode::actionWithTarget(nullptr), nullptr);
}

// The node is removed from inside its own running action, while its child still has an action that
// never ends. The delay is 30 frames, so the checks after 20 and 40 frames fall on either side of
// the removal.
TEST_F(ZQActionsTest, RemoveFromParentRunsAsTheLastStepOfASequence) {
  engine::Node* node = engine::Node::create();
  engine::Node* child = engine::Node::create();
  node->addChild(child);
  scene->addChild(node);
  child->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 90)));
  node->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                           ZQRemoveFromParentAndCleanUp::action(), nullptr));
  frames(20);
  EXPECT_EQ(node->getParent(), scene);
  frames(20);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ZQActionsTest, ColorFlashDrawsNewColoursForItsDuration) {
  // A fixed seed makes the drawn colours repeat from run to run. Without it, two neighbouring
  // draws could now and then be equal and fail the inequality below.
  ZQMath::setSeed(8);
  engine::Sprite* sprite = engine::Sprite::create();
  scene->addChild(sprite);
  sprite->runAction(ZQColorFlash::actionWithDuration(0.5f));
  frames(2);
  engine::Color3B first = sprite->getColor();
  frames(1);
  EXPECT_NE(sprite->getColor(), first);
  // 43 frames have now passed, about 0.72 s, well beyond the flash's 0.5 s.
  frames(40);
  engine::Color3B last = sprite->getColor();
  frames(5);
  EXPECT_EQ(sprite->getColor(), last);  // the flash is over: the colour stays
  EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

TEST_F(ZQActionsTest, PlaySFXPlaysItsFileWhenTheSequenceReachesIt) {
  engine::Node* node = engine::Node::create();
  scene->addChild(node);
  node->runAction(engine::Sequence::create(engine::DelayTime::create(0.25f),
                                           ZQPlaySFX::actionWithSfxFile("spark.mp3"), nullptr));
  frames(10);
  EXPECT_TRUE(recorder()->playedEffects().empty());
  frames(10);
  // Comparing the whole list, not just looking for the name, also proves that the file was played
  // once. The delay ends at frame 15, between the checks at 10 and 20.
  EXPECT_EQ(recorder()->playedEffects(), std::vector<std::string>{"spark.mp3"});
}

TEST_F(ZQActionsTest, ResizeToScalesToTheWantedSize) {
  engine::Node* node = engine::Node::create();
  node->setContentSize(engine::Size(40, 10));
  resizeTo(node, engine::Size(80, 5));
  // The scale is wanted size over content size on each axis: 80 / 40 = 2 and 5 / 10 = 0.5. Both
  // are exact in binary, so no tolerance is needed.
  EXPECT_EQ(node->getScaleX(), 2.0f);
  EXPECT_EQ(node->getScaleY(), 0.5f);
  engine::Node* empty = engine::Node::create();
  resizeTo(empty, engine::Size(80, 5));  // no content: logged, scale kept
  EXPECT_EQ(empty->getScaleX(), 1.0f);
}

}  // namespace

// Actions driven the way the game drives them: a node in the running scene, frames of 1/60 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/node.h"
#include "engine_fixture.h"

using namespace engine;

namespace {

// Gives each test a node that is already a child of the running scene, because an action advances
// only while its node is in that scene.
class ActionTest : public engine_test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene_ = startScene();
    node_ = Node::create();
    scene_->addChild(node_);
  }

  // Plain pointers that hold no reference. Once added, the node is kept by the scene, so a test
  // that removes it must hold a RefPtr of its own to look at it afterwards.
  Scene* scene_ = nullptr;
  Node* node_ = nullptr;
};

// Frame times that do not add up exactly in floating point.
constexpr float kOddFrame = 1.0f / 61.0f;

}  // namespace

// Five actions on five different properties run side by side. The start values are awkward on
// purpose: start plus difference may round, so the exact comparisons pass only if the last step
// lands on the requested end value itself.
TEST_F(ActionTest, IntervalActionsEndExactlyOnTheirEndValues) {
  node_->setPosition(0.1f, 0.3f);
  node_->setRotation(370);
  node_->setOpacity(10);
  node_->setColor({0, 100, 200});
  node_->runAction(MoveTo::create(0.7f, {123.456f, -7.77f}));
  node_->runAction(RotateTo::create(0.7f, 45.5f));
  node_->runAction(ScaleTo::create(0.7f, 0.3f, 1.7f));
  node_->runAction(FadeTo::create(0.7f, 201));
  node_->runAction(TintTo::create(0.7f, 255, 3, 7));
  // 0.7 s at 1/61 s: the 43rd frame completes it, whatever the rounding of the sum.
  runFrames(42, kOddFrame);
  // 42 frames make about 0.689 s, still short of 0.7 s, so no action may have finished or jumped
  // to its end yet.
  EXPECT_NE(node_->getPosition(), Vec2(123.456f, -7.77f));
  EXPECT_EQ(node_->numberOfRunningActions(), 5u);
  runFrames(1, kOddFrame);
  EXPECT_EQ(node_->getPosition(), Vec2(123.456f, -7.77f));
  EXPECT_EQ(node_->getRotation(), 45.5f);
  EXPECT_EQ(node_->getScaleX(), 0.3f);
  EXPECT_EQ(node_->getScaleY(), 1.7f);
  EXPECT_EQ(node_->getOpacity(), 201);
  EXPECT_EQ(node_->getColor(), (Color3B{255, 3, 7}));
  EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionAdvancesFromTheNextFrameAndHalfWayIsHalf) {
  // Running an action fixes its start values at once but moves nothing. The 30 frames after it
  // make 0.5 s, hence 30 of the 60 units.
  node_->runAction(MoveBy::create(1.0f, {60, 0}));
  EXPECT_EQ(node_->getPositionX(), 0);  // started, not yet advanced
  runFrames(30);
  EXPECT_NEAR(node_->getPositionX(), 30, 1e-3f);
  runFrames(30);
  EXPECT_EQ(node_->getPositionX(), 60);
  EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ByActionsAddToStartValuesAndReverse) {
  node_->setPosition(10, 10);
  node_->setScale(2);
  node_->setRotation(30);
  // The reversed step moves by (-5, 5), so the pair peaks at x = 15 after 0.5 s and returns to 10
  // after 1 s.
  node_->runAction(Sequence::create(MoveBy::create(0.5f, {5, -5}),
                                    MoveBy::create(0.5f, {5, -5})->reverse(), nullptr));
  node_->runAction(ScaleBy::create(0.5f, 3));
  node_->runAction(RotateBy::create(0.5f, -90));
  runFrames(30);
  // ScaleBy multiplies, 2 * 3 = 6, while RotateBy adds, 30 - 90 = -60.
  EXPECT_EQ(node_->getScale(), 6);
  EXPECT_EQ(node_->getRotation(), -60);
  // Compared with a tolerance because the frame that ends the first step may already give a sliver
  // of time to the second.
  EXPECT_NEAR(node_->getPositionX(), 15, 1e-4f);
  runFrames(30);
  EXPECT_NEAR(node_->getPositionX(), 10, 1e-4f);
  EXPECT_NEAR(node_->getPositionY(), 10, 1e-4f);
}

TEST_F(ActionTest, RotateToTurnsTheShortWay) {
  node_->setRotation(350);
  node_->runAction(RotateTo::create(1.0f, 10));
  runFrames(30);
  EXPECT_NEAR(node_->getRotation(), 360, 1e-3f);  // half of a 20 degree turn, not of 340
  runFrames(30);
  // The turn runs from 350 up to 370, yet the node must end on the angle asked for, 10, and not on
  // its equivalent.
  EXPECT_EQ(node_->getRotation(), 10);
}

TEST_F(ActionTest, BezierPassesItsCurveAndEndsOnTheEnd) {
  node_->setPosition(100, 100);
  // The end point comes first, then the two control points. Halfway, x is (100 + 300 + 600 + 200)
  // / 8 = 150 and y is (100 + 600 + 600 + 100) / 8 = 175.
  BezierConfig config{{200, 100}, {100, 200}, {200, 200}};
  node_->runAction(BezierTo::create(1.0f, config));
  runFrames(30);
  // Midpoint of the cubic: (a + 3b + 3c + d) / 8.
  EXPECT_NEAR(node_->getPositionX(), 150, 1e-3f);
  EXPECT_NEAR(node_->getPositionY(), 175, 1e-3f);
  runFrames(30);
  EXPECT_EQ(node_->getPosition(), Vec2(200, 100));

  // For the By form all three points are offsets from where the node stands, so the end is (200 +
  // 10, 100 + 0).
  node_->runAction(BezierBy::create(0.5f, {{10, 0}, {0, 10}, {10, 10}}));
  runFrames(30);
  EXPECT_EQ(node_->getPosition(), Vec2(210, 100));
}

TEST_F(ActionTest, SequenceCarriesLeftoverTimeIntoTheNextStep) {
  node_->runAction(
      Sequence::create(MoveBy::create(0.25f, {100, 0}), MoveBy::create(0.5f, {0, 100}), nullptr));
  // Frames of 0.1 s: the first step ends 0.05 s into the third frame, which the second step gets.
  runFrames(3, 0.1f);
  EXPECT_EQ(node_->getPositionX(), 100);
  // 0.05 s of a 0.5 s step is a tenth of 100. Dropping the leftover at the change of steps would
  // leave y at 0 here.
  EXPECT_NEAR(node_->getPositionY(), 10, 1e-3f);
  runFrames(4, 0.1f);  // 0.7 s
  EXPECT_NEAR(node_->getPositionY(), 90, 1e-3f);
  runFrames(1, 0.1f);  // 0.8 s >= 0.75 s: done, exactly
  EXPECT_EQ(node_->getPosition(), Vec2(100, 100));
  EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, InstantsInASequenceRunOnceWhenReached) {
  std::vector<std::string> calls;
  // Hidden first, so that reaching Show makes a visible difference.
  node_->setVisible(false);
  node_->runAction(Sequence::create(
      CallFunc::create(
          [&] { calls.push_back("first@" + std::to_string(director()->getTotalFrames())); }),
      DelayTime::create(0.5f), Show::create(),
      CallFuncN::create([&](Node* n) { calls.push_back(n == node_ ? "node" : "other"); }),
      Place::create({3, 4}), nullptr));
  // Read after runAction: the leading call-back must run in the first frame that follows, start +
  // 1, and not inside runAction itself.
  unsigned long start = director()->getTotalFrames();
  runFrames(29);
  EXPECT_FALSE(node_->isVisible());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], "first@" + std::to_string(start + 1));
  // The 30th frame completes the delay. Instants take no time, so Show, the call-back and Place
  // all happen within this one frame.
  runFrames(1);
  EXPECT_TRUE(node_->isVisible());
  EXPECT_EQ(calls, (std::vector<std::string>{calls[0], "node"}));
  EXPECT_EQ(node_->getPosition(), Vec2(3, 4));
  // Further frames must not repeat an instant that has already run.
  runFrames(5);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ActionTest, SpawnRunsTogetherAndLastsAsLongAsTheLongest) {
  node_->setOpacity(255);
  node_->runAction(Spawn::create(MoveTo::create(0.5f, {50, 0}), FadeOut::create(1.0f), nullptr));
  runFrames(30);
  EXPECT_EQ(node_->getPositionX(), 50);  // the short one is finished on its own end
  EXPECT_NEAR(node_->getOpacity(), 128, 1);
  // A Spawn counts as one running action, and it stays until its longest part is over.
  EXPECT_EQ(node_->numberOfRunningActions(), 1u);
  runFrames(30);
  EXPECT_EQ(node_->getOpacity(), 0);
  EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatRestartsEachRoundWithCarryOver) {
  int calls = 0;
  node_->runAction(Repeat::create(
      Sequence::create(MoveBy::create(0.3f, {1, 0}), CallFunc::create([&] { ++calls; }), nullptr),
      3));
  // 0.25 s frames: rounds end at 0.3, 0.6 and 0.9 s.
  runFrames(2, 0.25f);  // 0.5 s
  EXPECT_EQ(calls, 1);
  // The second round has received the 0.2 s left over from 0.5 s, so it is 0.2 / 0.3 of the way
  // through its one unit.
  EXPECT_NEAR(node_->getPositionX(), 1 + 0.2f / 0.3f, 1e-4f);
  runFrames(1, 0.25f);  // 0.75 s
  EXPECT_EQ(calls, 2);
  runFrames(1, 0.25f);  // 1.0 s
  EXPECT_EQ(calls, 3);
  EXPECT_NEAR(node_->getPositionX(), 3, 1e-5f);
  EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverKeepsItsPeriodAndStopsOnlyWhenRemoved) {
  std::vector<unsigned long> frames;
  Action* action = node_->runAction(RepeatForever::create(Sequence::create(
      DelayTime::create(0.5f),
      CallFunc::create([&] { frames.push_back(director()->getTotalFrames()); }), nullptr)));
  action->setTag(7);
  unsigned long start = director()->getTotalFrames();
  runFrames(120);
  // One round is 0.5 s, or 30 frames. Equal gaps over four rounds show that restarting costs no
  // frame and adds no drift.
  EXPECT_EQ(frames, (std::vector<unsigned long>{start + 30, start + 60, start + 90, start + 120}));
  EXPECT_EQ(node_->getActionByTag(7), action);
  node_->stopActionByTag(7);
  runFrames(60);
  EXPECT_EQ(frames.size(), 4u);
  EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, BlinkTogglesAndEndsWithTheOriginalVisibility) {
  node_->runAction(Blink::create(1.0f, 2));
  // Each blink is 0.5 s: hidden for its first half, shown for the second.
  runFrames(6);  // 0.1 s
  EXPECT_FALSE(node_->isVisible());
  runFrames(12);  // 0.3 s
  EXPECT_TRUE(node_->isVisible());
  runFrames(12);  // 0.5 s: the second blink starts hidden
  EXPECT_FALSE(node_->isVisible());
  runFrames(30);
  EXPECT_TRUE(node_->isVisible());

  // With one blink in 1 s the node is hidden for the first 0.5 s, so three frames later it is
  // certain to be hidden when the action is stopped.
  node_->runAction(Blink::create(1.0f, 1));
  runFrames(3);
  EXPECT_FALSE(node_->isVisible());
  node_->stopAllActions();  // stopped half way: visibility restored
  EXPECT_TRUE(node_->isVisible());
}

TEST_F(ActionTest, FadeInAndOutStartFromTheCurrentOpacity) {
  node_->setOpacity(100);
  node_->runAction(FadeIn::create(0.5f));
  runFrames(15);
  // Halfway from 100 to 255 is 177.5. A fade that began at 0 instead would be near 128.
  EXPECT_NEAR(node_->getOpacity(), 178, 1);
  runFrames(15);
  EXPECT_EQ(node_->getOpacity(), 255);
  node_->runAction(FadeOut::create(0.5f));
  runFrames(30);
  EXPECT_EQ(node_->getOpacity(), 0);
}

TEST_F(ActionTest, TintByClampsEachChannel) {
  node_->setColor({250, 10, 100});
  // The sums are 270, -10 and 150. Stored in a byte without clamping, the first two would wrap
  // round to 14 and 246.
  node_->runAction(TintBy::create(0.5f, 20, -20, 50));
  runFrames(30);
  EXPECT_EQ(node_->getColor(), (Color3B{255, 0, 150}));
}

TEST_F(ActionTest, EasedActionEndsExactlyAndOvershootsOnTheWay) {
  node_->setPosition(0, 0);
  node_->runAction(EaseBackOut::create(MoveTo::create(1.0f, {100, 0})));
  // The overshoot lies between start and end, so the position is sampled after each frame to catch
  // its peak.
  float highest = 0;
  for (int i = 0; i < 60; ++i) {
    runFrames(1);
    highest = std::max(highest, node_->getPositionX());
  }
  EXPECT_GT(highest, 105);  // back-out overshoots by about 10 %
  EXPECT_EQ(node_->getPositionX(), 100);

  node_->runAction(EaseElasticOut::create(ScaleTo::create(1.2f, 0.25f)));
  node_->runAction(EaseExponentialOut::create(MoveBy::create(1.0f, {0, 50})));
  // 72 frames are 1.2 s, enough for the longer of the two; the move has then been finished for 0.2
  // s and must hold its end.
  runFrames(72);
  EXPECT_EQ(node_->getScale(), 0.25f);
  EXPECT_EQ(node_->getPositionY(), 50);
}

TEST_F(ActionTest, ActionsOfANodeOutsideTheSceneWaitUntilItEnters) {
  Node* loose = Node::create();
  loose->runAction(MoveTo::create(0.5f, {10, 0}));
  // Long enough to finish the move twice over, had the node been in the scene. The waiting time is
  // not made up either: after entering it still needs its full 30 frames.
  runFrames(60);
  EXPECT_EQ(loose->getPositionX(), 0);
  scene_->addChild(loose);
  runFrames(30);
  EXPECT_EQ(loose->getPositionX(), 10);
}

TEST_F(ActionTest, PausedNodeHoldsItsActions) {
  node_->runAction(MoveBy::create(1.0f, {60, 0}));
  runFrames(10);
  node_->pauseSchedulerAndActions();
  runFrames(100);
  // Only the 10 frames before the pause count, one unit each; the 50 after resuming complete the
  // 60.
  EXPECT_NEAR(node_->getPositionX(), 10, 1e-3f);
  node_->resumeSchedulerAndActions();
  runFrames(50);
  EXPECT_EQ(node_->getPositionX(), 60);
}

TEST_F(ActionTest, CallbackMayRemoveItsOwnNodeWithCleanup) {
  // A second action is running beside the sequence, so the cleanup has to stop both, including the
  // sequence whose own step is calling back.
  node_->runAction(MoveBy::create(1.0f, {60, 0}));
  node_->runAction(Sequence::create(DelayTime::create(0.1f), CallFuncN::create([](Node* n) {
                                      n->removeFromParentAndCleanup(true);
                                    }),
                                    MoveBy::create(1.0f, {0, 99}), nullptr));
  // Keeps the node alive after the scene lets go of it, so that it can still be examined.
  RefPtr<Node> watch(node_);
  runFrames(10);
  EXPECT_EQ(watch->getParent(), nullptr);
  EXPECT_EQ(watch->numberOfRunningActions(), 0u);
  runFrames(10);
  // The step after the call-back must not start, although its sequence was in the middle of
  // advancing when the node was removed.
  EXPECT_EQ(watch->getPositionY(), 0);
  EXPECT_EQ(watch->referenceCount(), 1u);  // only ours is left
}

TEST_F(ActionTest, ActionStartedFromACallbackWaitsForTheNextFrame) {
  node_->runAction(CallFuncN::create([](Node* n) { n->runAction(MoveBy::create(0.1f, {6, 0})); }));
  runFrames(1);
  // The call-back action is over and the move it added is the one counted. It got no time in the
  // frame that started it, so it needs six more for its 0.1 s.
  EXPECT_EQ(node_->numberOfRunningActions(), 1u);
  EXPECT_EQ(node_->getPositionX(), 0);
  runFrames(6);
  EXPECT_EQ(node_->getPositionX(), 6);
}

TEST_F(ActionTest, SelectorCallbacksReachTheirTarget) {
  struct Receiver : Ref {
    void hit() { ++hits; }
    void hitNode(Node* n) { last = n; }
    void hitData(Node*, void* data) { payload = *static_cast<int*>(data); }
    int hits = 0;
    Node* last = nullptr;
    int payload = 0;
  };
  // adopt takes over the reference that new created, so the count starts at 1 and the three
  // call-backs below raise it to 4.
  RefPtr<Receiver> receiver = RefPtr<Receiver>::adopt(new Receiver());
  // Passed on as a bare pointer, so it has to outlive the run of the sequence.
  int data = 77;
  node_->runAction(Sequence::create(
      CallFunc::create(receiver.get(), callfunc_selector(Receiver::hit)),
      CallFuncN::create(receiver.get(), callfuncN_selector(Receiver::hitNode)),
      CallFuncND::create(receiver.get(), callfuncND_selector(Receiver::hitData), &data), nullptr));
  EXPECT_EQ(receiver->referenceCount(), 4u);  // each call-back keeps its target alive
  runFrames(1);
  EXPECT_EQ(receiver->hits, 1);
  EXPECT_EQ(receiver->last, node_);
  EXPECT_EQ(receiver->payload, 77);
  // The finished sequence has released its call-backs within the same frame, and they their
  // target.
  EXPECT_EQ(receiver->referenceCount(), 1u);
}

TEST_F(ActionTest, BadCompositionsAreRefused) {
  EXPECT_EQ(Sequence::create(nullptr), nullptr);
  // In a vector a null is an entry, not the end of the list, so the whole sequence is refused
  // instead of being cut short.
  EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{MoveBy::create(1, {}), nullptr}),
            nullptr);
  // A move to an absolute point does not know where it will start, so it has no reverse.
  EXPECT_EQ(MoveTo::create(1, {})->reverse(), nullptr);
  EXPECT_EQ(node_->runAction(nullptr), nullptr);
  // One action object cannot run on two nodes at once.
  Action* move = MoveBy::create(1, {10, 0});
  node_->runAction(move);
  Node* other = Node::create();
  scene_->addChild(other);
  other->runAction(move);
  EXPECT_EQ(other->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SpeedScalesTime) {
  // At double speed 30 frames count as 1 s, the whole length of the move.
  node_->runAction(Speed::create(MoveBy::create(1.0f, {60, 0}), 2));
  runFrames(30);
  EXPECT_EQ(node_->getPositionX(), 60);
}

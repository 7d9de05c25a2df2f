/*
 * Drives the scheduler frame by frame and checks on which frames callbacks fire. Most tests use a
 * Ticker node in a running scene, which notes the director's frame count and the dt of its calls;
 * the fixture turns those counts into frames since a starting point. Others schedule lambdas
 * directly, to check the order within one frame and changes made from inside a callback. Nothing
 * fires between calls to runFrames, so each expectation holds for an exact number of frames.
 */
#include "engine/scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine_fixture.h"

using namespace engine;

namespace {

// A node that records when each of its callbacks fires (frame numbers and dt).
class Ticker : public Node {
 public:
  static Ticker* create() {
    auto* t = new Ticker();
    t->autorelease();
    return t;
  }
  void tick(float dt) { ticks.push_back({frame(), dt}); }
  void other(float) { others.push_back(frame()); }
  void update(float dt) override { updates.push_back({frame(), dt}); }
  // The director's running total has already gone up when callbacks run, so the first frame after
  // a reading of start_ counts as 1.
  static unsigned long frame() { return Director::sharedDirector()->getTotalFrames(); }

  struct Tick {
    unsigned long frame;
    float dt;
  };
  std::vector<Tick> ticks;
  std::vector<unsigned long> others;
  std::vector<Tick> updates;
};

class SchedulerTest : public engine_test::EngineTest {
 protected:
  // The ticker is added to a running scene because the callbacks of a node outside one are held
  // back.
  void SetUp() override {
    EngineTest::SetUp();
    scene_ = startScene();
    ticker_ = Ticker::create();
    scene_->addChild(ticker_);
    start_ = Ticker::frame();
  }
  // Turns the recorded totals into frames since start_; a test that wants to count afresh sets
  // start_ again.
  std::vector<unsigned long> tickFrames() const {
    std::vector<unsigned long> frames;
    for (const auto& t : ticker_->ticks) frames.push_back(t.frame - start_);
    return frames;
  }

  Scene* scene_ = nullptr;
  // Not owned: the scene keeps the ticker alive once the pool has drained.
  Ticker* ticker_ = nullptr;
  unsigned long start_ = 0;
};

}  // namespace

TEST_F(SchedulerTest, PerFrameUpdateRunsEveryFrameWithDt) {
  ticker_->scheduleUpdate();
  runFrames(3);
  ASSERT_EQ(ticker_->updates.size(), 3u);
  EXPECT_EQ(ticker_->updates[0].dt, engine_test::kFrame);
  ticker_->unscheduleUpdate();
  runFrames(3);
  EXPECT_EQ(ticker_->updates.size(), 3u);
}

TEST_F(SchedulerTest, IntervalWithRepeatAndDelay) {
  struct Case {
    float interval;
    unsigned repeat;
    float delay;
    std::vector<unsigned long> frames;  // frames (since scheduling) that fire, within 40 frames
  };
  // At 60 frames a second 0.1 s is 6 frames. In the third case the 0.25 s delay ends at frame 15
  // and the next firing is 6 later, at 21. The repeat count leaves out the first firing, so 1
  // means two calls.
  const Case cases[] = {
      {0.1f, kRepeatForever, 0, {6, 12, 18, 24, 30, 36}},
      {0.1f, 2, 0, {6, 12, 18}},                        // repeat 2: three firings
      {0.1f, 1, 0.25f, {15, 21}},                       // first after the delay, then each interval
      {0, 3, 0, {1, 2, 3, 4}},                          // interval 0: every frame
      {1.0f / 60, kRepeatForever, 0.5f, {30, 31, 32}},  // a per-frame interval keeps up (first 3)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "interval " << c.interval << " repeat " << c.repeat << " delay " << c.delay);
    ticker_->ticks.clear();
    start_ = Ticker::frame();
    ticker_->schedule(schedule_selector(Ticker::tick), c.interval, c.repeat, c.delay);
    runFrames(40);
    std::vector<unsigned long> frames = tickFrames();
    // The last case fires from frame 30 through 40, so just its first three are compared. The
    // interval test keeps the second case, which also lists three frames, from being cut, so an
    // extra firing there would still show.
    if (c.frames.size() == 3 && c.interval == 1.0f / 60) frames.resize(3);
    EXPECT_EQ(frames, c.frames);
    // Needed between cases: scheduling a selector that is still active changes its interval but
    // keeps the old repeat count and delay.
    ticker_->unschedule(schedule_selector(Ticker::tick));
  }
}

TEST_F(SchedulerTest, LongFrameCatchesUpOncePerInterval) {
  ticker_->schedule(schedule_selector(Ticker::tick), 0.1f);
  // 0.35 s holds three whole intervals and leaves 0.05 s over. Each call gets the interval as dt,
  // not the length of the frame.
  runFrames(1, 0.35f);
  ASSERT_EQ(ticker_->ticks.size(), 3u);
  EXPECT_FLOAT_EQ(ticker_->ticks[0].dt, 0.1f);
  runFrames(1, 0.05f);  // 0.4 s in all
  EXPECT_EQ(ticker_->ticks.size(), 4u);
}

TEST_F(SchedulerTest, ScheduleOnceFiresOnceAfterItsDelay) {
  ticker_->scheduleOnce(schedule_selector(Ticker::tick), 0.5f);
  // One frame short of the 30 that make 0.5 s.
  runFrames(29);
  EXPECT_TRUE(ticker_->ticks.empty());
  runFrames(1);
  EXPECT_EQ(tickFrames(), (std::vector<unsigned long>{30}));
  runFrames(60);
  EXPECT_EQ(ticker_->ticks.size(), 1u);
  // After its single firing the timer is also gone from the scheduler, not just silent.
  EXPECT_FALSE(director()->getScheduler()->isScheduled(schedule_selector(Ticker::tick), ticker_));
}

TEST_F(SchedulerTest, ReschedulingOnlyChangesTheInterval) {
  ticker_->schedule(schedule_selector(Ticker::tick), 0.5f, 1, 0);  // two firings
  runFrames(20);
  // Same selector again: the new interval counts from the time already gathered (20 frames, past
  // 0.25 s, so it fires on the next frame and then 0.25 s later), the repeat count stays (two
  // firings in all) and the delay given now is ignored.
  ticker_->schedule(schedule_selector(Ticker::tick), 0.5f, kRepeatForever, 10.0f);
  ticker_->schedule(schedule_selector(Ticker::tick), 0.25f);
  runFrames(100);
  // At frame 21 the gathered time is 0.35 s; taking off 0.25 leaves 0.10, and nine more frames
  // bring it back to 0.25 at frame 30. The repeat count of 1 ends it there.
  EXPECT_EQ(tickFrames(), (std::vector<unsigned long>{21, 30}));
}

TEST_F(SchedulerTest, PausedTargetHoldsTimeAndResumes) {
  ticker_->schedule(schedule_selector(Ticker::tick), 0.5f);
  runFrames(20);
  director()->getScheduler()->pauseTarget(ticker_);
  runFrames(100);
  EXPECT_TRUE(ticker_->ticks.empty());
  director()->getScheduler()->resumeTarget(ticker_);
  runFrames(10);
  // The 20 frames before the pause still count: with 10 more they make 0.5 s, and the 100 paused
  // frames only shift the firing to 130.
  EXPECT_EQ(tickFrames(), (std::vector<unsigned long>{130}));
}

TEST_F(SchedulerTest, CallbacksOfANodeOutsideTheSceneWaitAndCleanupRemovesThem) {
  // The RefPtr holds a reference because the node has no parent and the pool drains during the
  // frames below.
  RefPtr<Ticker> loose(Ticker::create());
  loose->scheduleUpdate();
  runFrames(5);
  EXPECT_TRUE(loose->updates.empty());
  scene_->addChild(loose.get());
  runFrames(2);
  // Two updates for two frames: the five frames spent outside the scene are not made up.
  EXPECT_EQ(loose->updates.size(), 2u);
  loose->removeFromParentAndCleanup(true);
  scene_->addChild(loose.get());
  runFrames(2);
  EXPECT_EQ(loose->updates.size(), 2u);  // cleanup removed the update for good
}

TEST_F(SchedulerTest, UpdatePrioritiesOrderTheFrame) {
  std::vector<std::string> order;
  Scheduler* s = director()->getScheduler();
  RefPtr<Node> a = RefPtr<Node>::adopt(new Node()), b = RefPtr<Node>::adopt(new Node()),
               c = RefPtr<Node>::adopt(new Node());
  // With false as the last argument these callbacks run even though their nodes are in no scene.
  s->scheduleUpdate([&](float) { order.push_back("b5"); }, b.get(), 5, false);
  s->scheduleUpdate([&](float) { order.push_back("a0"); }, a.get(), 0, false);
  s->scheduleUpdate([&](float) { order.push_back("c0"); }, c.get(), 0, false);
  s->schedule([&](float) { order.push_back("timer"); }, a.get(), "t", 0, kRepeatForever, 0, false);
  runFrames(1);
  // Updates go by rising priority and, when equal, by order of adding. The timer comes after all
  // of them, although it belongs to the same node as a0.
  EXPECT_EQ(order, (std::vector<std::string>{"a0", "c0", "b5", "timer"}));
  // The lambdas refer to this test's locals, so none may stay scheduled after it returns.
  s->unscheduleAllForTarget(a.get());
  s->unscheduleAllForTarget(b.get());
  s->unscheduleAllForTarget(c.get());
}

TEST_F(SchedulerTest, ChangesFromInsideCallbacksAreSafe) {
  Scheduler* s = director()->getScheduler();
  RefPtr<Node> owner = RefPtr<Node>::adopt(new Node());
  std::vector<std::string> calls;
  // The first callback removes the second (not called this frame) and adds a third (first called
  // next frame); the fourth unschedules itself while running.
  s->schedule(
      [&](float) {
        calls.push_back("first");
        s->unschedule("second", owner.get());
        s->schedule([&](float) { calls.push_back("third"); }, owner.get(), "third", 0,
                    kRepeatForever, 0, false);
      },
      owner.get(), "first", 0, 0, 0, false);
  s->schedule([&](float) { calls.push_back("second"); }, owner.get(), "second", 0, kRepeatForever,
              0, false);
  s->schedule(
      [&](float) {
        calls.push_back("fourth");
        s->unschedule("fourth", owner.get());
      },
      owner.get(), "fourth", 0, kRepeatForever, 0, false);
  runFrames(1);
  // "fourth" is still reached after "second" was taken out ahead of it, so a removal in mid-pass
  // must not skip the entry that follows.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "fourth"}));
  calls.clear();
  runFrames(1);
  // "first" had a repeat count of 0 and is finished after one call, and "fourth" removed itself,
  // which leaves just the newcomer.
  EXPECT_EQ(calls, (std::vector<std::string>{"third"}));
  s->unscheduleAllForTarget(owner.get());
}

TEST_F(SchedulerTest, DestroyedNodeIsNeverCalled) {
  Ticker* doomed = Ticker::create();
  // The node is neither retained nor added to a scene, so the pool's reference is its only one.
  doomed->schedule(schedule_selector(Ticker::tick), 0);
  runFrames(2);  // the pool frees it; its destructor unschedules it
  EXPECT_FALSE(director()->getScheduler()->isScheduled(schedule_selector(Ticker::tick), doomed));
}

TEST_F(SchedulerTest, DirectorPauseStopsTheSchedulerButNotTheFrames) {
  ticker_->scheduleUpdate();
  director()->pause();
  runFrames(5);
  EXPECT_TRUE(ticker_->updates.empty());
  director()->resume();
  runFrames(1);
  // One update, not six: time spent paused is not delivered after resuming.
  EXPECT_EQ(ticker_->updates.size(), 1u);
}

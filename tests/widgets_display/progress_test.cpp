// Progress bars, timers, meters, the radial and the slide bars, built from wd_progress.plhs and
// driven in frames of 1/60 s and touches at design points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ZQFramework.x5/ZQProgressBar.h"
#include "ZQFramework.x5/ZQProgressMeter.h"
#include "ZQFramework.x5/ZQProgressRadial.h"
#include "ZQFramework.x5/ZQProgressTimer.h"
#include "ZQFramework.x5/ZQSlideBar.h"
#include "display_fixture.h"
#include "leveldoc/level_loader.h"

namespace widgets_display_test {
namespace {

using engine::ScissorRect;
using engine::Vec2;

// Opens the wd_progress screen for each test and adds a helper that measures how many frames a
// condition takes to come true. Most tests set a value, run frames and compare the shown state
// with the lines the layer heard, since a report and the visible change often come at different
// times.
class ProgressTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    layer = openScreen<ListeningLayer>(scene, "wd_progress");
    ASSERT_NE(layer->levelLoader(), nullptr);
  }
  // Frames until `done` holds, at most `limit`; the number of frames run.
  template <class Done>
  static int framesUntil(Done done, int limit = 2000) {
    // The condition is tested before the first frame, so one that already holds gives 0. One that
    // never holds gives the limit, which callers must tell apart from success by checking the
    // result or the state.
    int count = 0;
    while (count < limit && !done()) {
      frames(1);
      ++count;
    }
    return count;
  }
};

TEST_F(ProgressTest, ABarFillsAtItsSpeedAndReportsOnceWhenSet) {
  auto* bar = widget<ZQProgressBar>("pb_fill");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->shownValue(), 0);
  EXPECT_FALSE(bar->isScheduled());
  bar->setValue(1);
  // The report comes with the call and carries the target, while the shown value is still 0 and
  // needs frames to follow.
  EXPECT_EQ(layer->heard, std::vector<std::string>{"bar pb_fill 1.00"});
  // Exact equality works because the last step lands on the target itself. About 50 frames for the
  // whole range means 0.02 a frame.
  const int fill = framesUntil([&] { return bar->shownValue() == 1; });
  EXPECT_NEAR(fill, 50, 1);
  // The bar may need a further frame to notice that it has arrived and unschedule itself.
  frames(2);
  EXPECT_FALSE(bar->isScheduled());
  EXPECT_EQ(layer->heard.size(), 1u);
  bar->setValue(1);  // unchanged: no report
  EXPECT_EQ(layer->heard.size(), 1u);
}

TEST_F(ProgressTest, ValuesAreClampedToZeroAndOne) {
  auto* bar = widget<ZQProgressBar>("pb_fill");
  auto* meter = widget<ZQProgressMeter>("pm_needle");
  auto* radial = widget<ZQProgressRadial>("pr_radial");
  bar->setValue(1.7f);
  meter->setValue(1.7f);
  radial->setValue(1.7f);
  // The bar and the radial are checked by their targets because their shown values only follow
  // over later frames.
  EXPECT_EQ(bar->targetValue(), 1);
  EXPECT_EQ(meter->value(), 1);
  EXPECT_EQ(radial->targetValue(), 1);
  bar->setValue(-0.2f);
  meter->setValue(-0.2f);
  radial->setValue(-0.2f);
  EXPECT_EQ(bar->targetValue(), 0);
  EXPECT_EQ(meter->value(), 0);
  EXPECT_EQ(radial->targetValue(), 0);
}

TEST_F(ProgressTest, ADecayingBarLosesAHundredthEverySecondFrameAndReportsEachLoss) {
  auto* bar = widget<ZQProgressBar>("pb_decay");
  EXPECT_TRUE(bar->isScheduled() || bar->targetValue() == 0);
  bar->setValue(0.5f);
  ASSERT_EQ(layer->heard, std::vector<std::string>{"bar pb_decay 0.50"});
  // The decay is measured only once the shown value has caught up, so the filling frames don't
  // disturb the rhythm counted below.
  framesUntil([&] { return bar->shownValue() == bar->targetValue(); });
  // From here on: a decay frame, a catch-up frame, a decay frame, ...
  std::vector<int> decayFrames;
  std::vector<float> targets;
  // 49 losses at two frames each need about 98 frames, so 200 leave enough room to see that the
  // bar stops losing.
  for (int frame = 0; frame < 200; ++frame) {
    const float before = bar->targetValue();
    frames(1);
    if (bar->targetValue() != before) {
      decayFrames.push_back(frame);
      targets.push_back(bar->targetValue());
    }
  }
  // 0.50 down to 0.01 is 49 losses; float sums leave 0.01 a hair above the decay itself, so a
  // last loss may follow, but the bar never gets to 0.
  ASSERT_GE(targets.size(), 49u);
  ASSERT_LE(targets.size(), 50u);
  for (size_t i = 1; i < targets.size(); ++i) {
    EXPECT_NEAR(targets[i - 1] - targets[i], 0.01f, 1e-4f) << i;
    // A loss moves the target 0.01 below the shown value, the next frame closes that gap, and only
    // then can another loss follow.
    EXPECT_EQ(decayFrames[i] - decayFrames[i - 1], 2) << i;
  }
  // Index 48 is the 49th loss: 0.50 less 49 hundredths is 0.01.
  EXPECT_NEAR(targets[48], 0.01f, 1e-4f);
  EXPECT_LE(bar->targetValue(), 0.01f);
  EXPECT_GT(bar->targetValue(), 0);
  const std::vector<std::string> reports = layer->heardStarting("bar pb_decay");
  ASSERT_EQ(reports.size(), targets.size() + 1);  // the set value and every loss
  // The first report is the 0.50 that was set, so report i belongs to the i-th loss: 1 gives 0.49
  // and 49 gives 0.01.
  EXPECT_EQ(reports[1], "bar pb_decay 0.49");
  EXPECT_EQ(reports[49], "bar pb_decay 0.01");
  EXPECT_TRUE(bar->isScheduled());  // it keeps watching, only nothing is left to take

  // Paused, nothing moves.
  bar->setValue(0.3f);
  bar->setPaused(true);
  // No frame has run since the value was set, so the shown value still lags behind 0.3. Without
  // the pause, the next 30 frames would fill the bar.
  const float shown = bar->shownValue();
  frames(30);
  EXPECT_EQ(bar->shownValue(), shown);
  EXPECT_EQ(bar->targetValue(), 0.3f);
}

TEST_F(ProgressTest, AStyleThreeBarFlashesBetweenOldAndNewValueThenSettles) {
  auto* bar = widget<ZQProgressBar>("pb_flash");
  ASSERT_EQ(bar->style(), ZQProgressBar::ZQProgressBarBottomToTop);
  ASSERT_FLOAT_EQ(bar->shownValue(), 0.2f);
  bar->setValue(0.6f);
  frames(1);
  EXPECT_FLOAT_EQ(bar->shownValue(), 0.6f);  // applied at once
  // This style doesn't move through the per-frame update. The flashing is done by actions, which
  // is why the end of the test counts running actions.
  EXPECT_FALSE(bar->isScheduled());
  // Sampled halfway between the steps, 0.2 s apart.
  std::vector<float> samples;
  // The steps fall on multiples of 0.2 s, so reading at 0.3, 0.5, 0.7 s and so on stays clear of
  // the moment of a switch. The old value 0.2 comes back three times before 0.6 stays.
  seconds(0.3f);
  for (int i = 0; i < 7; ++i) {
    samples.push_back(bar->shownValue());
    seconds(0.2f);
  }
  const std::vector<float> expected = {0.6f, 0.2f, 0.6f, 0.2f, 0.6f, 0.2f, 0.6f};
  ASSERT_EQ(samples.size(), expected.size());
  for (size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(samples[i], expected[i], 1e-6) << i;
  seconds(1);
  EXPECT_NEAR(bar->shownValue(), 0.6f, 1e-6);
  EXPECT_EQ(bar->numberOfRunningActions(), 0u);
}

TEST_F(ProgressTest, BarsClipWithTheScissorByStyleValueAndOffsets) {
  CapturingRenderer renderer;
  // The capturing renderer keeps each draw call with its scissor, which is how the test sees what
  // a frame really submits.
  director()->setRenderer(&renderer);
  auto* fill = widget<ZQProgressBar>("pb_fill");    // 100 x 20 points at (60, 460)
  auto* offsets = widget<ZQProgressBar>("pb_offsets");
  auto* flash = widget<ZQProgressBar>("pb_flash");  // bottom to top
  // (10, 450) .. (110, 470) in points is x 20..220, y 20..60 of the 640 x 960 frame.
  EXPECT_EQ(fill->clipRect().x, 20);
  // The clip rectangle counts y from the bottom of the frame: 450 points are 900 pixels. The
  // scissor counts from the top, so the same bar starts at 960 - 900 - 40 = 20.
  EXPECT_EQ(fill->clipRect().y, 900);
  EXPECT_EQ(fill->clipRect().width, 200);
  EXPECT_EQ(fill->clipRect().height, 40);
  // At value 0 the width is 0 but the scissor stays enabled, so nothing of the bar gets through. A
  // disabled scissor would show all of it.
  EXPECT_EQ(fill->drawingScissor(), (ScissorRect{20, 20, 0, 40, true}));
  fill->setValueInstantly(0.5f);
  EXPECT_EQ(fill->drawingScissor(), (ScissorRect{20, 20, 100, 40, true}));
  fill->setValueInstantly(1);
  EXPECT_EQ(fill->drawingScissor(), (ScissorRect{20, 20, 200, 40, true}));
  // Offsets of 5 points are 10 pixels each: (200 - 20) x 0.25 + 10.
  offsets->setValueInstantly(0.25f);
  EXPECT_EQ(offsets->drawingScissor().w, 55);
  // Bottom to top keeps the bottom edge (y 60 of the frame) and the full width.
  EXPECT_EQ(flash->drawingScissor(), (ScissorRect{420, 52, 200, 8, true}));

  // What reaches the renderer: the bar's own picture under that scissor.
  fill->setValueInstantly(0.5f);
  frames(1);
  bool seen = false;
  for (const auto& draw : renderer.draws) {
    // The bar is recognised by its first vertex. That stays at the corner of the full picture
    // because the scissor cuts the bar and its geometry is not shortened.
    if (draw.firstX == 20 && draw.firstY == 20) {
      EXPECT_EQ(draw.scissor, (ScissorRect{20, 20, 100, 40, true}));
      seen = true;
    }
  }
  // Without this check the test would pass even if no draw call matched.
  EXPECT_TRUE(seen);
  // Moving the bar moves its clip rectangle.
  fill->setPosition(160, 240);
  // The bar is 100 x 20 points around its centre, so the corner is at (160 - 50) x 2 = 220 and
  // (240 - 10) x 2 = 460.
  EXPECT_EQ(fill->clipRect().x, 220);
  EXPECT_EQ(fill->clipRect().y, 460);
}

TEST_F(ProgressTest, StylesOneAndTwoSayTheyAreNotImplementedAndDrawFull) {
  CapturingRenderer renderer;
  director()->setRenderer(&renderer);
  auto* middle = widget<ZQProgressBar>("pb_middle");
  frames(1);
  EXPECT_TRUE(log.containsText("ZQProgressBarMiddleToBothSides not yet implemented"));
  // The full 200 pixels stay open, so a bar of this style is drawn whole instead of being cut by
  // its value.
  EXPECT_EQ(middle->drawingScissor().w, 200);
}

TEST_F(ProgressTest, ABarInABatchScalesFromItsLeftEdgeInstead) {
  auto* bar = widget<ZQProgressBar>("pb_batched");
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->isScalingInBatch());
  // Sprites of a batch go out in one draw call and can't each have a scissor, so the width is set
  // by scaling. With the anchor on the left edge the bar shrinks towards that side.
  EXPECT_EQ(bar->getAnchorPoint(), Vec2(0, 0.5f));
  // A bar 100 points wide has its centre 50 points further right, at 160, so moving the anchor to
  // the edge means moving the position to 110.
  EXPECT_EQ(bar->getPositionX(), 110);  // the left edge stays where it was
  EXPECT_FLOAT_EQ(bar->getScaleX(), 0.5f);
  bar->setValue(1);
  frames(10);
  EXPECT_FLOAT_EQ(bar->getScaleX(), 1);
  bar->setValueInstantly(0.25f);
  EXPECT_FLOAT_EQ(bar->getScaleX(), 0.25f);
  // Only the scale changes; the content size stays that of the full bar.
  EXPECT_EQ(bar->getContentSize(), engine::Size(100, 20));

  auto* timer = widget<ZQProgressTimer>("pt_batched");
  ASSERT_TRUE(timer->isScalingInBatch());
  EXPECT_FLOAT_EQ(timer->getScaleX(), 0.5f);
  timer->setPaused(false);
  seconds(0.5f);
  // Half a second takes a quarter of the full width, from 0.5 to 0.25, so the whole range lasts 2
  // s.
  EXPECT_NEAR(timer->getScaleX(), 0.25f, 0.01f);
}

TEST_F(ProgressTest, ATimerCountsDownToZeroReportsOnceAndStopsWhenPaused) {
  auto* timer = widget<ZQProgressTimer>("pt_down");
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->seconds(), 10);
  seconds(1);
  EXPECT_EQ(timer->seconds(), 10);  // it waits for setValue or setPaused(false)
  timer->setPaused(false);
  // Waiting for the report instead of for zero seconds times the report itself: 10 s at 60 frames
  // a second are 600 frames.
  const int ran = framesUntil([&] { return !layer->heardStarting("timer").empty(); });
  EXPECT_NEAR(ran, 600, 1);
  EXPECT_EQ(layer->heard, std::vector<std::string>{"timer pt_down 0.00"});
  seconds(1);
  EXPECT_EQ(layer->heard.size(), 1u);

  // Setting a value restarts the finished timer without a call to setPaused(false).
  timer->setValue(4);
  seconds(1);
  timer->setPaused(true);
  const float stopped = timer->seconds();
  // One second off 4 leaves 3. The tolerance is a little more than one frame of 1/60 s.
  EXPECT_NEAR(stopped, 3, 0.02f);
  seconds(2);
  EXPECT_EQ(timer->seconds(), stopped);
  EXPECT_EQ(layer->heard.size(), 1u);
  // Clip width follows the time: (200 - 0) x 3 / 10 of the 200-pixel bar.
  EXPECT_NEAR(timer->drawingScissor().w, 60, 1);
}

TEST_F(ProgressTest, ACountingUpTimerStopsAtItsMaximum) {
  auto* timer = widget<ZQProgressTimer>("pt_up");
  timer->setValue(0.5f);
  seconds(2);
  // From 0.5 the maximum of 2 is reached after 1.5 s. The remaining half second shows that the
  // timer stops exactly there and doesn't run past it.
  EXPECT_EQ(timer->seconds(), 2);
  EXPECT_EQ(layer->heard, std::vector<std::string>{"timer pt_up 2.00"});
  EXPECT_EQ(timer->drawingScissor().w, 200);
  timer->setValue(7);  // clamped to the maximum it already shows: nothing runs
  EXPECT_FALSE(timer->isRunning());
}

TEST_F(ProgressTest, AMeterTurnsBetweenItsAngles) {
  auto* needle = widget<ZQProgressMeter>("pm_needle");
  ASSERT_NE(needle, nullptr);
  // The anchor at the middle of the bottom edge makes the needle swing around its foot.
  EXPECT_EQ(needle->getAnchorPoint(), Vec2(0.5f, 0));
  EXPECT_EQ(needle->getRotation(), 0);  // value 0.5 between -90 and 90
  needle->setValue(0);
  // The angle is -90 + 180 x value. This meter turns within the call, with no frame in between.
  EXPECT_EQ(needle->getRotation(), -90);
  EXPECT_EQ(layer->heard, std::vector<std::string>{"meter pm_needle 0.00"});
  needle->setValueInstantly(1);
  EXPECT_EQ(needle->getRotation(), 90);
  EXPECT_EQ(layer->heard.size(), 1u);

  auto* bounce = widget<ZQProgressMeter>("pm_bounce");
  EXPECT_EQ(bounce->getRotation(), 0);
  bounce->setValue(1);
  // The second meter gets to its angle over time, so after three frames it must be strictly
  // between start and end.
  frames(3);
  EXPECT_GT(bounce->getRotation(), 0);
  EXPECT_LT(bounce->getRotation(), 90);
  seconds(0.6f);
  // Exact equality shows that the movement ends on the angle itself, without a leftover from the
  // animation.
  EXPECT_EQ(bounce->getRotation(), 90);
}

TEST_F(ProgressTest, TheRadialSweepFollowsItsTargetAtItsSpeed) {
  auto* radial = widget<ZQProgressRadial>("pr_radial");
  ASSERT_NE(radial, nullptr);
  ASSERT_NE(radial->progressNode(), nullptr);
  // The widget's own sprite is only a placeholder and stays invisible; the progress node draws the
  // sweep.
  EXPECT_EQ(radial->getOpacity(), 0);
  EXPECT_FLOAT_EQ(radial->progressNode()->getPercentage(), 25);
  EXPECT_EQ(radial->progressNode()->getPosition(), Vec2(15, 15));
  radial->setValue(0.75f);
  EXPECT_EQ(layer->heard, std::vector<std::string>{"radial pr_radial 0.75"});
  frames(2);
  // Two frames bring 25 to 45 percent, so the sweep gains 10 a frame. The remaining 30 need three
  // frames, and the fourth one below must not carry it past 75.
  EXPECT_NEAR(radial->progressNode()->getPercentage(), 45, 0.01f);
  frames(4);
  EXPECT_FLOAT_EQ(radial->progressNode()->getPercentage(), 75);
  radial->setValueInstantly(0.1f);
  EXPECT_FLOAT_EQ(radial->progressNode()->getPercentage(), 10);
  EXPECT_EQ(layer->heard.size(), 1u);
}

TEST_F(ProgressTest, ASlideBarReportsTheKnobsPlaceOnlyOnRelease) {
  auto* music = widget<ZQSlideBar>("sb_music");  // stops at x 120 and 200
  ASSERT_NE(music->knob(), nullptr);
  EXPECT_EQ(music->leftStop(), 120);
  EXPECT_EQ(music->rightStop(), 200);
  EXPECT_EQ(music->knob()->getPositionX(), 160);
  EXPECT_EQ(music->delegate(), static_cast<ZQSlideBarDelegate*>(layer));

  struct Step {
    float x;
    float knobX;
  };
  down(160, 200);
  // The stops limit the knob, so 250 becomes 200 and 20 becomes 120. The last step matters for the
  // report: (180 - 120) / 80 is 0.75.
  for (const Step& s : std::vector<Step>{{170, 170}, {250, 200}, {20, 120}, {180, 180}}) {
    move(s.x, 203);
    EXPECT_EQ(music->knob()->getPositionX(), s.knobX) << s.x;
    // The finger moves at y 203, but the knob keeps its own height.
    EXPECT_EQ(music->knob()->getPositionY(), 200);
  }
  EXPECT_TRUE(layer->heard.empty());
  up(180, 190);
  EXPECT_EQ(layer->heard, std::vector<std::string>{"slide sb_music 0.75"});

  // Direction 1: value 0 at the right stop, so the left stop is 1.
  auto* sfx = widget<ZQSlideBar>("sb_sfx");
  down(160, 150);
  move(60, 150);
  up(60, 150);
  EXPECT_EQ(layer->heard.back(), "slide sb_sfx 1.00");
  // The second drag starts at x 120 because the first one left the knob at the left stop.
  down(120, 150);
  move(300, 150);
  up(300, 150);
  EXPECT_EQ(layer->heard.back(), "slide sb_sfx 0.00");
  EXPECT_EQ(sfx->value(), 0);

  // setValue places the knob without a report; hiding the bar hides the knob.
  sfx->setValue(0.25f);
  // With the direction reversed the place is counted from the right: 200 - 0.25 x 80 = 180.
  EXPECT_EQ(sfx->knob()->getPositionX(), 180);
  music->setVisible(false);
  EXPECT_FALSE(music->knob()->isVisible());
  // One report from the music bar and two from the other; neither setValue nor hiding added a
  // line.
  EXPECT_EQ(layer->heard.size(), 3u);
}

TEST_F(ProgressTest, ASlideBarKeepsLookingForItsKnob) {
  auto* lost = widget<ZQSlideBar>("sb_lost");
  frames(5);
  EXPECT_EQ(lost->knob(), nullptr);
  leveldoc::LevelSprite* knob =
      layer->levelLoader()->createSpriteWithName("knob", "wd", "wd.pshs", lost->getParent());
  ASSERT_NE(knob, nullptr);
  // The bar looks for a sprite named after itself with Knob added, so the new sprite can't be
  // found until it has this name.
  knob->setUniqueName("sb_lostKnob");
  knob->setPosition(0, 100);
  // One frame is enough, since the bar repeats its search while it has no knob.
  frames(1);
  EXPECT_EQ(lost->knob(), knob);
  EXPECT_EQ(knob->getPositionX(), 160);  // placed by its value 0.5
}

TEST_F(ProgressTest, WidgetsWithoutTheirRecordSayWhichAndStayInert) {
  for (const char* line :
       {"LHProgressBar should be assigned to sprite 'pb_norecord' in the level editor",
        "LHProgressTimer should be assigned to sprite 'pt_norecord' in the level editor",
        "LHProgressMeter should be assigned to sprite 'pm_norecord' in the level editor",
        "LHProgressRadial should be assigned to sprite 'pr_norecord' in the level editor",
        "LHSlideBar should be assigned to sprite 'sb_norecord' in the level editor",
        "Assert failed: ZQProgressBar needs its LHProgressBar record",
        "Assert failed: ZQProgressTimer needs its LHProgressTimer record",
        "Assert failed: ZQSlideBar needs its LHSlideBar record"}) {
    EXPECT_TRUE(log.contains(line)) << line;
  }
  // These calls would normally start a fill, a countdown or a turn. With no record they must
  // neither fail nor report.
  widget<ZQProgressBar>("pb_norecord")->setValue(0.5f);
  widget<ZQProgressTimer>("pt_norecord")->setPaused(false);
  widget<ZQProgressMeter>("pm_norecord")->setValue(0.5f);
  widget<ZQProgressRadial>("pr_norecord")->setValue(0.5f);
  widget<ZQSlideBar>("sb_norecord")->setValue(0.5f);
  // The wait gives a wrongly started timer or animation time to show itself through a report or a
  // rotation.
  seconds(1);
  EXPECT_TRUE(layer->heard.empty());
  EXPECT_EQ(widget<ZQProgressMeter>("pm_norecord")->getRotation(), 0);
}

}  // namespace
}  // namespace widgets_display_test

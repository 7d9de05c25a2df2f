// Frame statistics as the benchmarks, --stats and the statistics display report them, and the
// Director's display over a running scene.
#include "engine/frame_statistics.h"

#include <gtest/gtest.h>

#include "engine/file_utils.h"
#include "engine/null_renderer.h"
#include "engine/stats_display.h"
#include "engine_fixture.h"

namespace {

using engine::FrameSample;
using engine::FrameStatistics;

TEST(FrameStatistics, SummaryOfFrames) {
  FrameStatistics stats;
  EXPECT_EQ(stats.summary().frames, 0u);
  EXPECT_EQ(stats.summary().frameP99Ms, 0);
  // 100 frames of 1..100 ms (update 1/4 of it), 10 submissions and 40 sprites each; the host
  // adds 5 ms of presenting to the last one.
  for (int i = 1; i <= 100; ++i) stats.add({i * 0.25, i * 0.75, 10, 40});
  stats.addDrawTime(5);
  // An answer delivered after frame 100 took 200 ms: the player waited for it too.
  stats.addAfterFrameTime(200);
  const engine::FrameSummary s = stats.summary();
  EXPECT_EQ(s.frames, 100u);
  EXPECT_NEAR(s.frameP50Ms, 50.5, 1e-4);
  EXPECT_NEAR(s.frameP99Ms, 101.06, 1e-4);  // between 99 and the last frame's 305
  EXPECT_NEAR(s.frameMaxMs, 305, 1e-4);
  EXPECT_NEAR(s.updateMeanMs, 12.625, 1e-9);
  EXPECT_NEAR(s.drawMeanMs, 37.925, 1e-9);
  EXPECT_NEAR(s.afterFrameMeanMs, 2, 1e-9);
  EXPECT_EQ(s.submissionsPerFrame, 10);
  EXPECT_EQ(s.spritesPerFrame, 40);
  EXPECT_GT(s.peakMemoryKb, 1000);  // this test program holds more than a megabyte
  const std::string text = s.text();
  for (const char* field :
       {"frames 100\n", "frame time ms p50 50.500 p99 101.060 max 305.000\n",
        "update ms per frame 12.625\n", "after-frame ms per frame 2.000\n",
        "submissions per frame 10.0\n", "sprites per frame 40.0\n", "peak memory MB "}) {
    EXPECT_NE(text.find(field), std::string::npos) << field << " in\n" << text;
  }
  EXPECT_EQ(FrameStatistics::percentile({3, 1, 2}, 50), 2);
  EXPECT_EQ(FrameStatistics::percentile({}, 50), 0);
}

class StatsDisplayTest : public engine_test::EngineTest {};

TEST_F(StatsDisplayTest, TheDirectorDrawsTheFiguresOverTheSceneOnlyWhileOn) {
  engine::FileUtils::sharedFileUtils()->setSearchPaths({LUMIGRID_RESOURCES_DIR});
  engine::NullRenderer renderer;
  director()->setRenderer(&renderer);
  startScene();
  runFrames(40);
  const long withoutDisplay = renderer.totalSubmissions();
  EXPECT_EQ(director()->getStatsDisplay(), nullptr);  // off by default: nothing made

  director()->setDisplayStats(true);
  engine::StatsDisplay* display = director()->getStatsDisplay();
  ASSERT_NE(display, nullptr);
  runFrames(engine::StatsDisplay::kFramesPerUpdate);
  EXPECT_EQ(display->text(), "");  // half a second of frames first
  runFrames(1);
  EXPECT_NE(display->text().find("frame ms "), std::string::npos) << display->text();
  EXPECT_NE(display->text().find(" sprites"), std::string::npos) << display->text();
  const long before = renderer.totalSubmissions();
  runFrames(1);
  EXPECT_GE(renderer.totalSubmissions() - before, 2);  // the panel and its text
  EXPECT_EQ(withoutDisplay, 0);                        // the empty scene alone draws nothing

  director()->setDisplayStats(false);
  const long off = renderer.totalSubmissions();
  runFrames(3);
  EXPECT_EQ(renderer.totalSubmissions(), off);
  director()->setRenderer(nullptr);
}

}  // namespace

/*
 * Checks what text reaches an installed log sink: plain formatted messages, messages thinned by a
 * repeat filter, and debug messages behind a switch. Each test installs a sink that appends to a
 * local vector and keeps the sink it replaced. It puts that one back before comparing, because the
 * lambda refers to the vector and must not stay installed once the test returns.
 */
#include "engine/log.h"
#include "engine/log_repeat_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Log, SinkReceivesFormattedMessagesAndOutsideTextStaysText) {
  std::vector<std::string> lines;
  engine::LogSink previous = engine::setLogSink([&](const std::string& s) { lines.push_back(s); });
  engine::log("loaded %d of %s", 3, "gp.plhs");
  // The text is passed as an argument of %s, so its own percent signs come out as they are instead
  // of being read as conversions.
  engine::log("%s", "100% %s %n");
  engine::setLogSink(previous);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "loaded 3 of gp.plhs");
  EXPECT_EQ(lines[1], "100% %s %n");
}

// A message logged every frame reaches the log once, with its count at 100 and at the end;
// other messages pass between its repeats untouched.
TEST(Log, RepeatFilterShowsEachMessageOnceWithItsCount) {
  std::vector<std::string> lines;
  engine::LogSink previous = engine::setLogSink([&](const std::string& s) { lines.push_back(s); });
  {
    // The total of 250 is written when the filter's scope ends, which is why it comes after "once"
    // and before "after".
    engine::LogRepeatFilter filter;
    for (int frame = 0; frame < 250; ++frame) {
      engine::log("gp.pshs: sprite from frame '%s' not made", "gp_tile1Selected");
      // True at frames 5, 105 and 205: once before the 100th repeat, which falls on frame 99, and
      // twice after it.
      if (frame % 100 == 5) engine::log("frame %d", frame);
    }
    engine::log("once");
  }
  engine::log("after");  // the sink before the filter is back
  engine::setLogSink(previous);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "gp.pshs: sprite from frame 'gp_tile1Selected' not made",
                       "frame 5",
                       "gp.pshs: sprite from frame 'gp_tile1Selected' not made (logged 100 times so far)",
                       "frame 105",
                       "frame 205",
                       "once",
                       "gp.pshs: sprite from frame 'gp_tile1Selected' not made (logged 250 times in all, shown once)",
                       "after",
                   }));
}

TEST(Log, DebugOutputOnlyWhenAskedFor) {
  std::vector<std::string> lines;
  engine::LogSink previous = engine::setLogSink([&](const std::string& s) { lines.push_back(s); });
  const bool was = engine::isDebugLogging();
  engine::setDebugLogging(false);
  engine::debugLog("step %d", 1);
  engine::setDebugLogging(true);
  engine::debugLog("step %d", 2);
  engine::setDebugLogging(was);
  engine::setLogSink(previous);
  EXPECT_EQ(lines, std::vector<std::string>{"step 2"});
}

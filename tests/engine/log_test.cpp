#include "engine/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Log, SinkReceivesFormattedMessagesAndOutsideTextStaysText) {
  std::vector<std::string> lines;
  engine::LogSink previous = engine::setLogSink([&](const std::string& s) { lines.push_back(s); });
  engine::log("loaded %d of %s", 3, "gp.plhs");
  engine::log("%s", "100% %s %n");
  engine::setLogSink(previous);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "loaded 3 of gp.plhs");
  EXPECT_EQ(lines[1], "100% %s %n");
}

// Collects what the code under test logs, for the length of one test.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log.h"

// Replaces the engine's log sink while it lives and stores each line it receives, so a test can
// search them by whole line or by part; the destructor puts the earlier sink back.
class LogCapture {
 public:
  LogCapture() {
    previous_ = engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
  }
  ~LogCapture() { engine::setLogSink(previous_); }
  // The sink captures this, so a copy would receive no lines and would restore the sink a second
  // time.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool contains(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  bool containsText(const std::string& part) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  int count(const std::string& line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }

  std::vector<std::string> lines;

 private:
  engine::LogSink previous_;
};

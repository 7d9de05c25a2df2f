// Collects what is logged while it lives, so tests can check that bad input was reported.
#pragma once

#include <string>
#include <vector>

#include "engine/log.h"

namespace leveldoc_test {

class LogCapture {
 public:
  LogCapture() {
    previous_ = engine::setLogSink([this](const std::string& line) { lines_.push_back(line); });
  }
  ~LogCapture() { engine::setLogSink(previous_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  // True when one logged line contains every one of the given pieces.
  bool has(std::initializer_list<std::string> pieces) const {
    for (const std::string& line : lines_) {
      bool all = true;
      for (const std::string& piece : pieces) all = all && line.find(piece) != std::string::npos;
      if (all) return true;
    }
    return false;
  }
  std::string all() const {
    std::string text;
    for (const std::string& line : lines_) text += line + "\n";
    return text;
  }

 private:
  engine::LogSink previous_;
  std::vector<std::string> lines_;
};

}  // namespace leveldoc_test

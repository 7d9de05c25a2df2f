// Collects what the code under test logs while it lives (an engine-level piece: any suite may use
// it), so a test can check that bad input was reported and keep expected complaints quiet.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/log.h"

class LogCapture {
 public:
  LogCapture() {
    previous_ = engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
  }
  ~LogCapture() { engine::setLogSink(previous_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Whether exactly this line was logged.
  bool contains(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // Whether a logged line contains `part`.
  bool containsText(const std::string& part) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  // Whether one logged line contains every one of the given pieces.
  bool has(std::initializer_list<std::string> pieces) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return std::all_of(pieces.begin(), pieces.end(), [&](const std::string& piece) {
        return line.find(piece) != std::string::npos;
      });
    });
  }
  // How many logged lines contain `part`.
  int countText(const std::string& part) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(part) != std::string::npos;
    }));
  }
  // How many times exactly this line was logged.
  int count(const std::string& line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  // Every line, one a line, for a failure message.
  std::string all() const {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }

  std::vector<std::string> lines;

 private:
  engine::LogSink previous_;
};

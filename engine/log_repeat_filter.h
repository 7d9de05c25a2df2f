// Keeps a long run's log readable: while a LogRepeatFilter lives, each distinct message is passed
// on the first time only. Repeats are counted; the count is logged at 100, 1,000, 10,000 ...
// repeats and, for every repeated message, when the filter ends. A missing picture asked for
// every frame then costs the log two lines, not one per frame.
//
// The filter sits in front of the sink that was installed when it was made (stderr when none)
// and puts that sink back when it ends. Main thread only, like the log.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/log.h"

namespace engine {

class LogRepeatFilter {
 public:
  // Distinct messages it keeps counts for; later new messages pass unfiltered.
  static constexpr size_t kMaxTracked = 4096;

  LogRepeatFilter();
  ~LogRepeatFilter();
  LogRepeatFilter(const LogRepeatFilter&) = delete;
  LogRepeatFilter& operator=(const LogRepeatFilter&) = delete;

 private:
  void take(const std::string& text);
  void pass(const std::string& text) const;

  LogSink next_;
  std::map<std::string, int64_t> seen_;  // message -> times logged
  std::vector<const std::string*> order_;  // repeated messages, in the order first logged
};

}  // namespace engine

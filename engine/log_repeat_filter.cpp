/*
 * Stands in front of the current log sink and counts each distinct text in a map. Construction
 * installs the filter and destruction puts the old sink back before writing the totals, so filters
 * must end in reverse order of creation.
 */
#include "engine/log_repeat_filter.h"

#include <cstdio>

namespace engine {
namespace {

// 1,000 reduces to 1 and passes; 1,200 stops at 12 and fails.
bool isPowerOfTenFrom100(int64_t n) {
  if (n < 100) return false;
  while (n % 10 == 0) n /= 10;
  return n == 1;
}

}  // namespace

LogRepeatFilter::LogRepeatFilter() {
  next_ = setLogSink([this](const std::string& text) { take(text); });
}

LogRepeatFilter::~LogRepeatFilter() {
  setLogSink(next_);
  for (const std::string* text : order_) {
    pass(*text + " (logged " + std::to_string(seen_.at(*text)) + " times in all, shown once)");
  }
}

void LogRepeatFilter::take(const std::string& text) {
  auto it = seen_.find(text);
  if (it == seen_.end()) {
    if (seen_.size() < kMaxTracked) seen_.emplace(text, 1);
    pass(text);
    return;
  }
  // Pointing at the key is valid because map nodes stay put and no entry is erased.
  if (++it->second == 2) order_.push_back(&it->first);
  if (isPowerOfTenFrom100(it->second)) {
    pass(text + " (logged " + std::to_string(it->second) + " times so far)");
  }
}

void LogRepeatFilter::pass(const std::string& text) const {
  if (next_) {
    next_(text);
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

}  // namespace engine

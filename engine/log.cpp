/*
 * Formats printf-style messages and hands each to the installed sink, or to stderr when there is
 * none. Both logging calls build the text first and then pass it to write(), so the lock covers
 * delivery but not formatting. Sink and debug flag live in function-local statics, created on
 * first use, so logging also works during static initialisation.
 */
#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace engine {
namespace {

LogSink& currentSink() {
  static LogSink sink;
  return sink;
}

// Worker threads log too (the picture downloads): one message at a time reaches the sink, and the
// sink is never replaced while it runs. Recursive, so a sink may itself log.
std::recursive_mutex& sinkMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

bool& debugLogging() {
  static bool on = [] {
    const char* value = std::getenv("LUMIGRID_DEBUG_LOG");
    return value != nullptr && std::strcmp(value, "1") == 0;
  }();
  return on;
}

std::string formatted(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  // The first pass only measures. It consumes the argument list it is given, so it gets the copy
  // and leaves args intact for the second pass.
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  if (length > 0) {
    // One extra byte for the terminator vsnprintf writes: "abc" has length 3 and needs 4. A zero
    // or negative (failed) length yields an empty text.
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    text.assign(buffer.data(), static_cast<size_t>(length));
  }
  return text;
}

void write(const std::string& text) {
  std::lock_guard<std::recursive_mutex> lock(sinkMutex());
  if (currentSink()) {
    currentSink()(text);
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

}  // namespace

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = formatted(format, args);
  va_end(args);
  write(text);
}

void debugLog(const char* format, ...) {
  // Tested before formatting, so a disabled trace costs no string work.
  if (!debugLogging()) return;
  va_list args;
  va_start(args, format);
  std::string text = formatted(format, args);
  va_end(args);
  write(text);
}

void setDebugLogging(bool on) { debugLogging() = on; }

bool isDebugLogging() { return debugLogging(); }

LogSink setLogSink(LogSink sink) {
  std::lock_guard<std::recursive_mutex> lock(sinkMutex());
  LogSink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

}  // namespace engine

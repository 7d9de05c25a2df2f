#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {
namespace {

LogSink& currentSink() {
  static LogSink sink;
  return sink;
}

}  // namespace

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  if (length > 0) {
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    text.assign(buffer.data(), static_cast<size_t>(length));
  }
  va_end(args);
  if (currentSink()) {
    currentSink()(text);
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

LogSink setLogSink(LogSink sink) {
  LogSink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

}  // namespace engine

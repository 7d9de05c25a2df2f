// Logging for every layer: printf-style messages to stderr, or to a sink a test installs to
// read exactly what was logged.
#pragma once

#include <functional>
#include <string>

namespace engine {

// Called with each finished message, without a trailing newline.
using LogSink = std::function<void(const std::string&)>;

// Logs a formatted message; any thread may log, and one message at a time reaches the sink. The
// format must be a literal of the caller's: outside text is passed as an argument ("%s"), never as
// the format.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the sink (an empty function restores stderr). Returns the previous one.
LogSink setLogSink(LogSink sink);

}  // namespace engine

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

// Debug output (a trace of what the code is doing, not a problem): formatted and logged only
// while debug logging is on. It is off unless the environment sets LUMIGRID_DEBUG_LOG=1 or
// setDebugLogging(true) is called.
void debugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void setDebugLogging(bool on);
bool isDebugLogging();

// Replaces the sink (an empty function restores stderr). Returns the previous one.
LogSink setLogSink(LogSink sink);

}  // namespace engine

/*
 * Formats numbers, times and printf-style text into static buffers, without allocating. Each
 * operation has its own buffer, so the result of one can be an argument to another, such as a
 * localizedNumber text passed to stringWithFormat. Passing stringWithFormat its own earlier result
 * would make it read the buffer it is writing.
 */
#include "ZQFramework.x5/ZQString.h"

#include <cstdarg>
#include <cstdio>

namespace {

char g_formatBuffer[ZQString::kBufferSize];
char g_numberBuffer[ZQString::kBufferSize];
char g_mmssBuffer[ZQString::kBufferSize];
char g_hhmmBuffer[ZQString::kBufferSize];

}  // namespace

const char* ZQString::stringWithFormat(const char* format, ...) {
  // Emptied first, so a null format returns an empty text and not the previous one.
  g_formatBuffer[0] = '\0';
  if (!format) return g_formatBuffer;
  va_list args;
  va_start(args, format);
  // vsnprintf cuts an over-long text and always terminates it inside the buffer.
  std::vsnprintf(g_formatBuffer, sizeof g_formatBuffer, format, args);
  va_end(args);
  return g_formatBuffer;
}

const char* ZQString::localizedNumber(int n) {
  long value = n;
  // Lower groups are padded with zeros to keep their place: 1002003 gives "1,002,003".
  if (value > 999999) {
    std::snprintf(g_numberBuffer, sizeof g_numberBuffer, "%ld,%03ld,%03ld", value / 1000000,
                  (value % 1000000) / 1000, value % 1000);
  } else if (value > 999) {
    std::snprintf(g_numberBuffer, sizeof g_numberBuffer, "%ld,%03ld", value / 1000, value % 1000);
  } else {
    std::snprintf(g_numberBuffer, sizeof g_numberBuffer, "%ld", value);
  }
  return g_numberBuffer;
}

const char* ZQString::secondsConvertToMMSS(int seconds) {
  int h = seconds / 3600;
  // For 3725 seconds h is 1, m is 62 - 60 = 2 and s is 3725 - 120 - 3600 = 5, giving "02:05".
  int m = seconds / 60 - 60 * h;
  int s = seconds - 60 * m - 3600 * h;
  std::snprintf(g_mmssBuffer, sizeof g_mmssBuffer, "%02d:%02d", m, s);
  return g_mmssBuffer;
}

const char* ZQString::secondsConvertToHHMM(int seconds) {
  int h = seconds / 3600;
  int m = seconds / 60 - 60 * h + 1;
  std::snprintf(g_hhmmBuffer, sizeof g_hhmmBuffer, "%02d:%02d", h, m);
  return g_hhmmBuffer;
}

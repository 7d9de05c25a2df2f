// Text formatting for display and store keys. Each operation writes into its own static buffer of
// kBufferSize bytes and returns it: the text stays valid until the next call of the same
// operation, so callers copy it at once. A longer text is cut at kBufferSize - 1 bytes; nothing is
// ever written past a buffer. Engine thread only (the buffers make it non-reentrant).
#pragma once

class ZQString {
 public:
  static constexpr int kBufferSize = 256;

  // printf-style. The format must be the caller's own literal: outside text (a name, a document
  // value) goes in as an argument of "%s", never as the format.
  static const char* stringWithFormat(const char* format, ...)
      __attribute__((format(printf, 1, 2)));
  // n with commas between groups of three digits ("1,234,567"); negatives are never grouped and
  // everything above the millions stays one group ("1234,567,890").
  static const char* localizedNumber(int n);
  // "MM:SS" of the time within the hour (hours are dropped).
  static const char* secondsConvertToMMSS(int seconds);
  // "HH:MM" of the whole hours and the minutes within the hour plus one.
  static const char* secondsConvertToHHMM(int seconds);
};

#include "engine/text_fallback.h"

#include <mutex>
#include <set>

#include "engine/log.h"

namespace engine {

void TextFallback::reportMissing(char32_t codePoint) {
  static std::mutex lock;
  static std::set<char32_t> reported;
  std::lock_guard<std::mutex> hold(lock);
  if (reported.insert(codePoint).second) log("no font draws U+%04X", static_cast<unsigned>(codePoint));
}

bool TextFallback::isRightToLeft(char32_t c) {
  // Hebrew, Arabic, Syriac, Thaana, NKo, Samaritan, Mandaic, the Arabic supplements and the
  // presentation forms of both scripts.
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
         (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

}  // namespace engine

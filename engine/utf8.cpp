#include "engine/utf8.h"

namespace engine {

namespace {

// The byte after the code point that starts at `i`: its lead byte and the continuation bytes
// that follow it (at most three). A stray continuation byte stands alone.
std::size_t nextCodePoint(const std::string& text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0xC0) return i;
  for (int k = 0; k < 3 && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; ++k) ++i;
  return i;
}

}  // namespace

std::u32string decodeUtf8(const std::string& text, bool* malformed) {
  std::u32string out;
  out.reserve(text.size());
  if (malformed) *malformed = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    char32_t cp = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool ok = length > 0 && i + length <= text.size();
    for (int k = 1; ok && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      ok = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(U'\uFFFD');
      if (malformed) *malformed = true;
      ++i;
      continue;
    }
    out.push_back(cp);
    i += length;
  }
  return out;
}

std::string ellipsize(const std::string& text, std::size_t maxCodePoints) {
  if (maxCodePoints == 0) return {};
  // The end of the first maxCodePoints - 1 code points, and whether more than maxCodePoints follow.
  std::size_t keep = 0, i = 0, count = 0;
  while (i < text.size() && count <= maxCodePoints) {
    i = nextCodePoint(text, i);
    ++count;
    if (count == maxCodePoints - 1) keep = i;
  }
  if (count <= maxCodePoints) return text;
  return text.substr(0, keep) + kEllipsis;
}

}  // namespace engine

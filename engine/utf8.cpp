/*
 * Converts text between UTF-8 bytes and code points, and finds where one visible letter ends so
 * that a cut falls between letters. decodeUtf8At is the strict decoder underneath: decodeUtf8
 * walks a whole string with it, and decodeAt pairs it with nextCodePoint for ellipsize.
 * graphemeContinues judges a boundary from two neighbouring code points and a count of regional
 * indicators, which graphemeEnd and ellipsize keep up to date as they advance. Nothing is
 * remembered between calls.
 */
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

// The code point that starts at `i` (U+FFFD when malformed) and the index after it, as
// nextCodePoint counts.
std::size_t decodeAt(const std::string& text, std::size_t i, char32_t* cp) {
  const std::size_t end = nextCodePoint(text, i);
  // The two lengths must agree. C3 A9 A9 decodes as two bytes but spans three here, so the whole
  // run counts as one U+FFFD.
  if (decodeUtf8At(text, i, cp) != end - i) *cp = U'\uFFFD';
  return end;
}

bool in(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// The Indic blocks from Devanagari to Sinhala share one layout of 128 code points.
bool isIndic(char32_t c) { return in(c, 0x0900, 0x0DFF); }
bool isIndicMark(char32_t c) {
  // The low seven bits give the place within a 128-wide block, so one set of ranges serves every
  // script: U+09BE gives 0x3E, a vowel sign. Sinhala, from U+0D80, needs an extra range.
  const char32_t k = c & 0x7F;
  return isIndic(c) && (k <= 0x03 || in(k, 0x3A, 0x3C) || in(k, 0x3E, 0x4F) || in(k, 0x51, 0x57) ||
                        in(k, 0x62, 0x63) || (c >= 0x0D80 && in(k, 0x4A, 0x5F)));
}
bool isVirama(char32_t c) { return isIndic(c) && ((c & 0x7F) == 0x4D || c == 0x0DCA); }
bool isIndicLetter(char32_t c) { return isIndic(c) && in(c & 0x7F, 0x15, 0x39); }
bool isRegional(char32_t c) { return in(c, 0x1F1E6, 0x1F1FF); }

// Marks drawn on or beside the letter before them, never alone.
bool isExtending(char32_t c) {
  // U+200D is in this table, so a joiner attaches to what precedes it; graphemeContinues then
  // attaches what follows.
  return in(c, 0x0300, 0x036F) || in(c, 0x0483, 0x0489) || in(c, 0x0591, 0x05BD) || c == 0x05BF ||
         in(c, 0x05C1, 0x05C2) || in(c, 0x05C4, 0x05C5) || c == 0x05C7 || in(c, 0x0610, 0x061A) ||
         in(c, 0x064B, 0x065F) || c == 0x0670 || in(c, 0x06D6, 0x06DC) || in(c, 0x06DF, 0x06E4) ||
         in(c, 0x06E7, 0x06E8) || in(c, 0x06EA, 0x06ED) || isIndicMark(c) || c == 0x0E31 ||
         in(c, 0x0E33, 0x0E3A) || in(c, 0x0E47, 0x0E4E) || c == 0x0EB1 || in(c, 0x0EB3, 0x0EBC) ||
         in(c, 0x0EC8, 0x0ECD) || in(c, 0x1160, 0x11FF) || in(c, 0x1AB0, 0x1AFF) || in(c, 0x1DC0, 0x1DFF) ||
         in(c, 0x200C, 0x200D) || in(c, 0x20D0, 0x20FF) || in(c, 0x302A, 0x302F) || in(c, 0x3099, 0x309A) ||
         in(c, 0xFE00, 0xFE0F) || in(c, 0xFE20, 0xFE2F) || in(c, 0x1F3FB, 0x1F3FF) || in(c, 0xE0020, 0xE007F) ||
         in(c, 0xE0100, 0xE01EF);
}

}  // namespace

bool graphemeContinues(char32_t prev, char32_t next, int regionalBefore) {
  // Must precede the control test below, which would split the pair.
  if (prev == U'\r' && next == U'\n') return true;
  if (prev < 0x20 || next < 0x20) return false;
  if (isExtending(next)) return true;
  if (prev == 0x200D) return true;  // a joined emoji sequence
  // The shift compares blocks: U+094D and U+0915 both give 0x12 and join, while U+0995 gives 0x13
  // and does not.
  if (isVirama(prev) && isIndicLetter(next) && (prev >> 7) == (next >> 7)) return true;  // a conjunct
  // An odd count means prev opens a pair. Of four indicators in a row, the second joins (1), the
  // third starts anew (2) and the fourth joins (3).
  if (isRegional(prev) && isRegional(next)) return regionalBefore % 2 == 1;
  return false;
}

std::size_t graphemeEnd(const std::u32string& text, std::size_t i) {
  // Counting starts here, so i must be the start of a grapheme; from the middle of a flag the
  // pairing would shift.
  int regional = isRegional(text[i]) ? 1 : 0;
  std::size_t j = i + 1;
  while (j < text.size() && graphemeContinues(text[j - 1], text[j], regional)) {
    regional = isRegional(text[j]) ? regional + 1 : 0;
    ++j;
  }
  return j;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string encodeUtf8(const std::u32string& text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) appendUtf8(out, c);
  return out;
}

std::size_t decodeUtf8At(std::string_view text, std::size_t at, char32_t* codePoint) {
  const auto lead = static_cast<unsigned char>(text[at]);
  // The lead byte's high bits give the length; 0 marks a continuation byte or a lead of F8 and
  // above.
  const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  char32_t cp = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are malformed too.
  static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  // C1 81 would yield 0x41, below the two-byte minimum of 0x80, so it is refused. On failure
  // *codePoint stays untouched.
  if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  *codePoint = cp;
  return length;
}

std::u32string decodeUtf8(const std::string& text, bool* malformed) {
  std::u32string out;
  out.reserve(text.size());
  if (malformed) *malformed = false;
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    const std::size_t length = decodeUtf8At(text, i, &cp);
    if (length == 0) {
      out.push_back(U'\uFFFD');
      if (malformed) *malformed = true;
      // Moves on by a single byte so that a valid character right after a broken sequence
      // survives: E2 82 41 gives U+FFFD, U+FFFD, 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += length;
  }
  return out;
}

std::string ellipsize(const std::string& text, std::size_t maxCodePoints) {
  // Also keeps maxCodePoints - 1 below from wrapping around.
  if (maxCodePoints == 0) return {};
  // The end of the last whole grapheme within the first maxCodePoints - 1 code points, and
  // whether more than maxCodePoints follow.
  std::size_t keep = 0, i = 0, count = 0;
  char32_t prev = 0;
  int regional = 0;
  while (i < text.size() && count <= maxCodePoints) {
    char32_t cp = 0;
    const std::size_t next = decodeAt(text, i, &cp);
    // With "abcd" and a limit of 3, keep becomes 1 at 'b' and 2 at 'c', giving "ab" and the
    // ellipsis. If the first grapheme alone exceeds the room, keep stays 0 and only the ellipsis
    // remains.
    if (count > 0 && count <= maxCodePoints - 1 && !graphemeContinues(prev, cp, regional)) keep = i;
    regional = isRegional(cp) ? regional + 1 : 0;
    prev = cp;
    i = next;
    ++count;
  }
  if (count <= maxCodePoints) return text;
  return text.substr(0, keep) + kEllipsis;
}

}  // namespace engine

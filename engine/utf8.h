// UTF-8 to Unicode code points, for laying out text letter by letter, and cutting a text to a
// length that can be shown.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Decodes `text`; each malformed byte sequence becomes U+FFFD and sets *malformed (when given).
std::u32string decodeUtf8(const std::string& text, bool* malformed = nullptr);
// The length of the well-formed UTF-8 sequence that starts at text[at] (1 to 4 bytes), its code
// point in *codePoint; 0 when the bytes there are none (a stray or cut sequence, an overlong
// form, a surrogate, a value past U+10FFFF).
std::size_t decodeUtf8At(std::string_view text, std::size_t at, char32_t* codePoint);

// The ellipsis a cut text ends with (U+2026, in the bundled fonts).
inline constexpr const char* kEllipsis = "\u2026";

// `text` when it has at most `maxCodePoints` code points; otherwise its longest start of whole
// graphemes with at most maxCodePoints - 1 code points, followed by kEllipsis. The cut falls
// between graphemes (graphemeContinues), never inside a UTF-8 sequence (a malformed byte counts as
// one code point); only the kept part is read, so cutting a text of any size costs what is kept.
std::string ellipsize(const std::string& text, std::size_t maxCodePoints);

// Whether `next` belongs to the grapheme (what a reader sees as one letter) that `prev` is part
// of: combining marks, vowel signs and viramas of the Indic scripts with the consonant they join,
// variation selectors, emoji modifiers and sequences joined by U+200D, Hangul jamo, pairs of
// regional indicators. `regionalBefore` counts the regional indicators that end the text before
// `next` (a flag is two of them). A compact form of Unicode's extended grapheme clusters, covering
// the scripts names are written in.
bool graphemeContinues(char32_t prev, char32_t next, int regionalBefore);

// The index just past the grapheme that starts at `i` of `text` (i < text.size()).
std::size_t graphemeEnd(const std::u32string& text, std::size_t i);

// Encodes code points as UTF-8 (appendUtf8: one code point onto `out`).
std::string encodeUtf8(const std::u32string& text);
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace engine

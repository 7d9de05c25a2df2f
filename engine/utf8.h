// UTF-8 to Unicode code points, for laying out text letter by letter, and cutting a text to a
// length that can be shown.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Decodes `text`; each malformed byte sequence becomes U+FFFD and sets *malformed (when given).
std::u32string decodeUtf8(const std::string& text, bool* malformed = nullptr);

// The ellipsis a cut text ends with (U+2026, in the bundled fonts).
inline constexpr const char* kEllipsis = "\u2026";

// `text` when it has at most `maxCodePoints` code points; otherwise its first maxCodePoints - 1
// code points followed by kEllipsis, so the result has maxCodePoints. The cut falls between code
// points, never inside a UTF-8 sequence (a malformed byte counts as one); only the kept part is
// read, so cutting a text of any size costs what is kept.
std::string ellipsize(const std::string& text, std::size_t maxCodePoints);

}  // namespace engine

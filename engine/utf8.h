// UTF-8 to Unicode code points, for laying out text letter by letter.
#pragma once

#include <string>

namespace engine {

// Decodes `text`; each malformed byte sequence becomes U+FFFD and sets *malformed (when given).
std::u32string decodeUtf8(const std::string& text, bool* malformed = nullptr);

}  // namespace engine

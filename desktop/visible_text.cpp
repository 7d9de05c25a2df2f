/*
 * Goes through the text once, copying what can be seen and escaping the rest. Bytes below 0x80 are
 * decided on their own; others go to the UTF-8 decoder, whose length separates valid sequences
 * from stray bytes and says how far to advance.
 */
#include "desktop/visible_text.h"

#include <cstdio>

#include "engine/utf8.h"

namespace host {
namespace {

// Code points that show as nothing, as a blank that is not a space, or change how the text
// around them is shown.
bool isInvisible(char32_t c) {
  return (c >= 0x80 && c <= 0xA0) || c == 0xAD || c == 0x34F || c == 0x61C ||
         c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 ||
         (c >= 0x180B && c <= 0x180F) || (c >= 0x2000 && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F) || c == 0x3000 ||
         c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 ||
         (c >= 0xFFF0 && c <= 0xFFFB) || (c >= 0x1D173 && c <= 0x1D17A) ||
         (c >= 0xE0000 && c <= 0xE0FFF);
}

void appendByte(std::string& out, unsigned char byte) {
  // A backslash, an x, two digits and the closing NUL fill exactly five chars.
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02x", byte);
  out += hex;
}

}  // namespace

std::string visibleText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      // Doubling keeps escapes unambiguous: a typed \x00 becomes \\x00, while a real NUL byte
      // becomes \x00.
      if (byte == '\\') {
        out += "\\\\";
      } else if (byte < 0x20 || byte == 0x7F) {
        appendByte(out, byte);
      } else {
        out += static_cast<char>(byte);
      }
      ++i;
      continue;
    }
    char32_t codePoint = 0;
    const size_t length = engine::decodeUtf8At(text, i, &codePoint);
    // Only one byte is consumed, so a valid character right after a stray byte is still decoded.
    if (length == 0) {
      appendByte(out, byte);
      ++i;
    } else if (isInvisible(codePoint)) {
      char escaped[16];
      std::snprintf(escaped, sizeof escaped, "\\u{%04X}", static_cast<unsigned>(codePoint));
      out += escaped;
      i += length;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

}  // namespace host

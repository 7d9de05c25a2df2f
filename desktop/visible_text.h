// Text from a file or the command line, quoted in a message so that every character can be seen:
// a NUL, a byte-order mark or a zero-width space in a word would otherwise print as nothing, and
// the message would name a word that looks right.
#pragma once

#include <string>
#include <string_view>

namespace host {

// `text` with what cannot be seen written out: a control byte (below 0x20, and 0x7F) as \xHH, a
// backslash as \\, a byte that does not belong to valid UTF-8 as \xHH, and an invisible or
// formatting code point (C1 controls, no-break and other odd spaces, zero-width characters,
// direction marks, the byte-order mark, variation selectors, tag characters ...) as \u{HHHH}.
// Everything else is kept as it is.
std::string visibleText(std::string_view text);

}  // namespace host

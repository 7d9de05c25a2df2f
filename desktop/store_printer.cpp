/*
 * Lists a store as one escaped key and value per line, so the tab between them and the newline
 * after them are the only raw ones.
 */
#include "desktop/store_printer.h"

#include <cstdio>

#include "engine/user_store.h"

namespace host {

std::string escapeForListing(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Plain char may be signed: byte 0xc3 of a UTF-8 letter would then be negative, fall below
    // 0x20 and be escaped. As unsigned it passes unchanged.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          char hex[5];
          std::snprintf(hex, sizeof hex, "\\x%02x", byte);
          out += hex;
        } else {
          out += c;
        }
    }
  }
  return out;
}

void printStore(const engine::UserStore& store, std::ostream& out) {
  for (const engine::StoreEntry& entry : store.entries()) {
    out << escapeForListing(entry.key) << '\t'
        << escapeForListing(engine::formatStoreValue(entry.value)) << '\n';
  }
}

}  // namespace host

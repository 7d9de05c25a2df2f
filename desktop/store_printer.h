// The --print-store listing: every key of the store with its value, one "key<TAB>value" line per
// key, sorted by the bytes of the key.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace engine {
class UserStore;
}

namespace host {

// Backslash, tab, newline, carriage return and other control characters as \\ \t \n \r \xHH, so
// that any key or text stays on its line and the listing can be read back unambiguously.
std::string escapeForListing(std::string_view text);

void printStore(const engine::UserStore& store, std::ostream& out);

}  // namespace host

// Parses the text of a level document (docs/level-document.md) into a LevelDescription.
// Pure: touches no file, texture or engine state, so it can be fuzzed and tested on its own.
#pragma once

#include <optional>
#include <string>

#include "leveldoc/level_description.h"

namespace leveldoc {

inline constexpr const char* kLevelFormat = "lumigrid-level";
inline constexpr int kLevelVersion = 1;

// Returns nothing (after logging) when the document as a whole is unreadable. Otherwise returns
// every piece that could be read; broken pieces are logged with `file` and left out.
std::optional<LevelDescription> parseLevelDocument(const std::string& text,
                                                   const std::string& file);

}  // namespace leveldoc

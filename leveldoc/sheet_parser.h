// Parses the text of a sprite-sheet document (docs/sprite-sheet-document.md) into a
// SheetDocumentDescription. Pure: loads no image, so it can be fuzzed and tested on its own.
// Checks that need the image (frames inside the atlas) are made when the sheet is built.
#pragma once

#include <optional>
#include <string>

#include "leveldoc/sheet_description.h"

namespace leveldoc {

inline constexpr const char* kSheetFormat = "lumigrid-sheets";
inline constexpr int kSheetVersion = 1;

// Returns nothing (after logging) when the document as a whole is unreadable. Otherwise returns
// every sheet, frame and animation that could be read; broken ones are logged with `file`.
std::optional<SheetDocumentDescription> parseSheetDocument(const std::string& text,
                                                           const std::string& file);

}  // namespace leveldoc

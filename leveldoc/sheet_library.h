// The process-wide set of loaded sprite-sheet documents, by file name ("gp.pshs").
//
// A document is read through the engine's resource search paths and built on first use, then kept
// (with its textures and frames) until purge(), so every screen and every runtime sprite that
// names it shares one copy. A document that cannot be read is logged once and remembered as
// missing, so a screen naming it a hundred times does not log a hundred times.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/ref.h"
#include "engine/sprite_frame.h"
#include "leveldoc/level_description.h"
#include "leveldoc/sheet_document.h"

namespace leveldoc {

class SheetLibrary {
 public:
  static SheetLibrary* sharedLibrary();

  // The built document, or null (logged the first time) when it is missing or unreadable.
  // Owned by the library.
  SheetDocument* document(const std::string& file);
  // Builds `text` as the document `file`, replacing any document of that name. For tests and
  // tools that make documents in memory. Null (logged) when the text is unreadable.
  SheetDocument* loadFromText(const std::string& text, const std::string& file);

  // The frame `frame` of the sheet named by `sheet`. Null when any piece is missing; then
  // `problem`, if given, receives what was missing ("no frame 'x' in sheet 's' of d.pshs").
  engine::SpriteFrame* frame(const SheetReference& sheet, const std::string& frame,
                             std::string* problem = nullptr);

  // Forgets every document and every remembered failure. Textures stay in the TextureCache and
  // frames in the SpriteFrameCache until those are purged.
  void purge();

 private:
  std::map<std::string, engine::RefPtr<SheetDocument>> documents_;
  std::set<std::string> missing_;
};

// Whether a document name may be handed to the file system: a plain relative name without ".."
// components. Logs the refusal.
bool isSafeDocumentName(const std::string& file);

// Reads a resource file through the engine's search paths. False (logged) when it is missing.
bool readResourceFile(const std::string& file, std::string& text);

}  // namespace leveldoc

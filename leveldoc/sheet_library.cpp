/*
 * Finds sprite-sheet documents by file name and keeps them between uses. document() tries the
 * built documents, then the remembered failures, and only then reads the file and passes its text
 * to loadFromText(), which parses, builds and stores it. frame() sits on top and turns a missing
 * piece into a message for its caller.
 */
#include "leveldoc/sheet_library.h"

#include "engine/file_utils.h"
#include "engine/log.h"
#include "leveldoc/sheet_parser.h"

namespace leveldoc {

bool isSafeDocumentName(const std::string& file) {
  bool safe = !file.empty() && file[0] != '/' && file.find('\\') == std::string::npos &&
              file.find('\0') == std::string::npos;
  std::size_t start = 0;
  // Only a whole component counts: "a/../b" is refused, "a..b" passes. With a trailing slash,
  // start equals the size and compare() sees an empty component, which is still a valid position.
  while (safe && start <= file.size()) {
    std::size_t end = file.find('/', start);
    if (end == std::string::npos) end = file.size();
    if (file.compare(start, end - start, "..") == 0) safe = false;
    start = end + 1;
  }
  if (!safe) engine::log("document name \"%s\" is not a plain relative file name; refused", file.c_str());
  return safe;
}

bool readResourceFile(const std::string& file, std::string& text) {
  // FileUtils logs a file that no search path holds.
  return engine::FileUtils::sharedFileUtils()->getFileData(file, text);
}

SheetLibrary* SheetLibrary::sharedLibrary() {
  static SheetLibrary library;
  return &library;
}

SheetDocument* SheetLibrary::document(const std::string& file) {
  auto found = documents_.find(file);
  if (found != documents_.end()) return found->second.get();
  if (missing_.count(file) != 0) return nullptr;
  std::string text;
  // The name test comes first, so a refused name never reaches the file system.
  if (!isSafeDocumentName(file) || !readResourceFile(file, text)) {
    engine::log("%s: sprite-sheet document missing; pictures from it are not shown", file.c_str());
    missing_.insert(file);
    return nullptr;
  }
  SheetDocument* built = loadFromText(text, file);
  if (built == nullptr) missing_.insert(file);
  return built;
}

SheetDocument* SheetLibrary::loadFromText(const std::string& text, const std::string& file) {
  std::optional<SheetDocumentDescription> description = parseSheetDocument(text, file);
  if (!description) {
    engine::log("%s: sprite-sheet document unreadable; pictures from it are not shown", file.c_str());
    return nullptr;
  }
  missing_.erase(file);
  SheetDocument* built = SheetDocument::create(*description);
  // The RefPtr keeps the document alive after create() has autoreleased it. A document replaced
  // here loses the library's reference.
  documents_[file] = built;
  return built;
}

engine::SpriteFrame* SheetLibrary::frame(const SheetReference& sheet, const std::string& frame,
                                         std::string* problem) {
  // Checking from the outside in makes the message name the outermost missing piece. On success
  // `problem` is left untouched, so callers must test the returned pointer.
  SheetDocument* doc = document(sheet.document);
  if (doc == nullptr) {
    if (problem) *problem = "sprite-sheet document '" + sheet.document + "' is not available";
    return nullptr;
  }
  if (doc->sheet(sheet.sheet) == nullptr) {
    if (problem) *problem = "no sheet '" + sheet.sheet + "' in " + sheet.document;
    return nullptr;
  }
  engine::SpriteFrame* found = doc->frame(sheet.sheet, frame);
  if (found == nullptr && problem) {
    *problem = "no frame '" + frame + "' in sheet '" + sheet.sheet + "' of " + sheet.document;
  }
  return found;
}

void SheetLibrary::purge() {
  documents_.clear();
  missing_.clear();
}

}  // namespace leveldoc

// A bitmap font in the AngelCode BMFont text format (.fnt): the glyph rectangles of an atlas
// image, their offsets and advances, the line height and kerning pairs.
//
// Lines start with a tag and carry key=value pairs; values may be quoted ("a b"). The tags read
// are `info` (face, size), `common` (lineHeight, base, scaleW, scaleH, pages), `page` (id, file),
// `char` (id, x, y, width, height, xoffset, yoffset, xadvance, page) and `kerning` (first, second,
// amount); other tags and keys are skipped. All values are atlas PIXELS; labels divide them by the
// content scale factor. Glyphs of pages other than 0 are logged and left out: a label draws from
// one atlas.
//
// A broken file (no `common` line, no page 0, a value that is not a number) is logged with the
// file name and line, and yields no configuration; a broken `char` or `kerning` line is logged
// and skipped alone. A `chars` or `kernings` count that the lines do not match (a file cut short)
// is logged; the lines that are there are used.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

struct BMFontGlyph {
  std::uint32_t id = 0;  // Unicode code point
  Rect rect;             // in the atlas, pixels, top-left origin, y down
  int xOffset = 0;       // from the pen position to the glyph's left edge
  int yOffset = 0;       // from the line's top to the glyph's top edge (down)
  int xAdvance = 0;      // pen movement after the glyph
};

class BMFontConfiguration : public Ref {
 public:
  // Parses the text of a .fnt file; `fileName` names it in log messages. Null on a broken file.
  static BMFontConfiguration* createWithText(const std::string& text, const std::string& fileName);
  // Loads and parses a .fnt file found through the resource search paths, once per full path
  // (later calls return the cached configuration). Null, logged, on a missing or broken file.
  static BMFontConfiguration* cachedConfiguration(const std::string& fntFile);
  // Forgets every cached configuration.
  static void purgeCache();

  const std::string& getFace() const { return face_; }
  int getFontSize() const { return size_; }
  int getLineHeight() const { return lineHeight_; }
  int getBase() const { return base_; }
  // The atlas image named by page 0, relative to the .fnt file's folder as written.
  const std::string& getAtlasFile() const { return atlasFile_; }
  // The .fnt's own full path (empty for parsed text), to resolve the atlas beside it.
  const std::string& getFullPath() const { return fullPath_; }

  const BMFontGlyph* glyph(std::uint32_t id) const;
  // Extra pen movement between two letters, pixels (0 when the pair is not listed).
  int kerning(std::uint32_t first, std::uint32_t second) const;
  std::size_t glyphCount() const { return glyphs_.size(); }

 private:
  bool parseLine(const std::string& line, int lineNumber, const std::string& fileName);
  void checkDeclaredCounts(const std::string& fileName) const;

  std::string face_;
  int size_ = 0;
  int lineHeight_ = 0;
  int base_ = 0;
  bool sawCommon_ = false;
  std::string atlasFile_;
  std::string fullPath_;
  std::unordered_map<std::uint32_t, BMFontGlyph> glyphs_;
  std::unordered_map<std::uint64_t, int> kerning_;
  long long declaredChars_ = -1;  // `chars count=`, -1 when the file does not say
  long long declaredKernings_ = -1;
  long long charLines_ = 0;
  long long kerningLines_ = 0;
};

}  // namespace engine

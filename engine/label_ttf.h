// A text label rendered from a TrueType (or OpenType) font with SDL_ttf into its own texture.
//
// Font names: a name ending in ".ttf" or ".otf" is a font file found through the resource search
// paths; any other name (a system font name as the game's documents use, "Arial-BoldMT") goes
// through a table of bundled replacements, which setFontFile extends. An unknown name is logged
// once and drawn with the default font, LiberationSans Bold, which is metric-compatible with Arial
// Bold.
//
// The text is rendered white at fontSize x content scale factor pixels and tinted by the sprite's
// colour. Lines break at '\n'; with dimensions given, also at the box's width, and the texture is
// the box (lines aligned left, centred or right in it, from its top; what does not fit is cut).
//
// Texts come from outside too (names from the network): at most kMaxCodePoints are drawn (the
// rest becomes an ellipsis), and the texture is never larger than Texture::maxSide() a side
// (a longer line is cut with an ellipsis, a taller picture at the bottom); each cut is logged.
//
// A text with a letter the font lacks, or with a right-to-left word, is drawn by the platform's
// TextFallback instead, at the font's line height: it breaks only at '\n', and a line wider than
// the box is cut with an ellipsis between graphemes. Text the font draws whole never looks for
// other fonts.
#pragma once

#include <cstddef>
#include <string>

#include "engine/sprite.h"
#include "engine/text_fallback.h"
#include "engine/text_alignment.h"

struct SDL_Surface;

namespace engine {

class LabelTTF : public Sprite {
 public:
  static constexpr const char* kDefaultFontFile = "fonts/LiberationSans-Bold.ttf";
  static constexpr std::size_t kMaxCodePoints = 4096;

  // Null, logged, when no font can be opened. `fontSize` in points.
  static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
  // `dimensions` in points; a zero width means no box (one line per '\n'), a zero height fits the text.
  static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                          const Size& dimensions, TextAlignment alignment);
  bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                      const Size& dimensions, TextAlignment alignment);

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setFontName(const std::string& fontName);
  const std::string& getFontName() const { return fontName_; }
  void setFontSize(float fontSize);
  float getFontSize() const { return fontSize_; }
  void setDimensions(const Size& dimensions);
  const Size& getDimensions() const { return dimensions_; }
  void setHorizontalAlignment(TextAlignment alignment);
  TextAlignment getHorizontalAlignment() const { return alignment_; }

  // The font-name table. Maps `fontName` to a font file found through the search paths.
  static void setFontFile(const std::string& fontName, const std::string& file);
  // The file a font name is drawn with (the default for unknown names).
  static std::string fontFileFor(const std::string& fontName);

 private:
  // Renders the text into a new texture; false (logged) when the font does not open.
  bool render();
  // Whether `font` draws every letter of `text` as it reads (nothing right to left).
  static bool drawsWhole(TTF_Font* font, const std::string& text);
  // `shown` as `font` may draw it: when a single line without a box would be wider than a
  // texture may be, cut to the code points that fit.
  static std::string fittedLine(TTF_Font* font, const std::string& shown, int boxWidth);
  // Text the bundled font cannot draw whole, through TextFallback: lines at '\n', each cut with
  // an ellipsis between graphemes to the box's width (or the widest texture). An RGBA surface.
  SDL_Surface* renderFallback(TTF_Font* font, int pixels, const std::string& shown, int boxWidth);
  static TextFallback::Line fallbackLine(TTF_Font* font, int pixels, const std::string& line, int maxWidth);

  std::string text_;
  std::string fontName_;
  float fontSize_ = 12;
  Size dimensions_;
  TextAlignment alignment_ = TextAlignment::Left;
};

}  // namespace engine

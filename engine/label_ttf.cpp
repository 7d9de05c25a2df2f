/*
 * Turns a string into the texture of a sprite and redoes the whole picture when the text, font,
 * size, box or alignment changes. The setters store their value and call render, which resolves
 * the font name to a file, opens it at the scaled pixel size and shortens overlong text.
 * drawsWhole then picks the path: SDL_ttf's wrapped renderer, or a block assembled line by line
 * through the platform fallback. Either path yields an SDL surface, which composeBox copies into a
 * buffer of the texture's final size. The font-name table and the set of names already warned
 * about are shared by all labels.
 */
#include "engine/label_ttf.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/text_fallback.h"
#include "engine/texture.h"
#include "engine/ttf_fonts.h"
#include "engine/utf8.h"

namespace engine {

namespace {

// Built on first use and returned by reference, so setFontFile edits the same map that fontFileFor
// reads.
std::map<std::string, std::string>& fontTable() {
  // Names the game's documents use, mapped to the bundled metric-compatible font.
  static std::map<std::string, std::string> table = {
      {"Arial-BoldMT", LabelTTF::kDefaultFontFile},
      {"Arial Bold", LabelTTF::kDefaultFontFile},
      {"Helvetica-Bold", LabelTTF::kDefaultFontFile},
  };
  return table;
}

bool isFontFileName(const std::string& name) {
  auto endsWith = [&](const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    // The strict size test means a bare ".ttf" does not count as a file name and goes to the table
    // like any other name.
    return name.size() > n && name.compare(name.size() - n, n, suffix) == 0;
  };
  return endsWith(".ttf") || endsWith(".otf") || endsWith(".TTF") || endsWith(".OTF");
}

int ttfAlignOf(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlignment::Center: return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlignment::Right: return TTF_WRAPPED_ALIGN_RIGHT;
  }
  return TTF_WRAPPED_ALIGN_LEFT;
}

// Copies `text` (any format) into an RGBA box of boxWidth x boxHeight pixels, placed at the top,
// aligned horizontally; what falls outside the box is cut.
std::vector<std::uint8_t> composeBox(SDL_Surface* text, int boxWidth, int boxHeight, TextAlignment alignment) {
  std::vector<std::uint8_t> box(static_cast<std::size_t>(boxWidth) * boxHeight * 4, 0);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return {};
  const int free = boxWidth - rgba->w;
  // When the text is wider than the box, free is negative and so is left. With a box of 100 and
  // centred text of 110, left is -5, and the bounds test below drops five columns on each side;
  // right alignment would drop ten on the left.
  const int left = alignment == TextAlignment::Left ? 0 : alignment == TextAlignment::Center ? free / 2 : free;
  SDL_LockSurface(rgba);
  for (int row = 0; row < std::min(boxHeight, rgba->h); ++row) {
    for (int col = 0; col < rgba->w; ++col) {
      const int x = left + col;
      if (x < 0 || x >= boxWidth) continue;
      // Source rows are stepped by pitch, because SDL may pad them beyond w * 4 bytes; the box is
      // tightly packed.
      const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch + col * 4;
      std::memcpy(box.data() + (static_cast<std::size_t>(row) * boxWidth + x) * 4, src, 4);
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return box;
}

}  // namespace

// Replaces an existing entry for the name. Labels already drawn keep their picture until their
// next render, which looks the name up again.
void LabelTTF::setFontFile(const std::string& fontName, const std::string& file) { fontTable()[fontName] = file; }

std::string LabelTTF::fontFileFor(const std::string& fontName) {
  if (isFontFileName(fontName)) return fontName;
  auto it = fontTable().find(fontName);
  if (it != fontTable().end()) return it->second;
  static std::set<std::string> warned;
  // insert reports true only for a name not seen before, which keeps repeated renders from logging
  // it again.
  if (warned.insert(fontName).second) {
    log("LabelTTF: no bundled font for \"%s\"; using %s", fontName.c_str(), kDefaultFontFile);
  }
  return kDefaultFontFile;
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
  return create(text, fontName, fontSize, Size(), TextAlignment::Center);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextAlignment alignment) {
  auto* label = new LabelTTF();
  if (!label->initWithString(text, fontName, fontSize, dimensions, alignment)) {
    delete label;
    return nullptr;
  }
  label->autorelease();
  return label;
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextAlignment alignment) {
  if (!init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  text_ = text;
  fontName_ = fontName;
  // The comparison is also false for NaN, so that falls back to 12 along with zero and negative
  // sizes. setFontSize differs: it keeps the previous size.
  fontSize_ = fontSize > 0 ? fontSize : 12;
  if (!(fontSize > 0)) log("LabelTTF: font size %g is not positive; using 12", fontSize);
  dimensions_ = dimensions;
  alignment_ = alignment;
  // Must come last, since render reads all the fields set above. Its false result makes create
  // return null.
  return render();
}

void LabelTTF::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  render();
}

void LabelTTF::setFontName(const std::string& fontName) {
  fontName_ = fontName;
  render();
}

void LabelTTF::setFontSize(float fontSize) {
  if (!(fontSize > 0)) {
    log("LabelTTF: font size %g is not positive; ignored", fontSize);
    return;
  }
  fontSize_ = fontSize;
  render();
}

void LabelTTF::setDimensions(const Size& dimensions) {
  dimensions_ = dimensions;
  render();
}

void LabelTTF::setHorizontalAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  render();
}

// Returns false before touching the display frame, so a setter whose font does not open leaves the
// previous picture in place. Failures after that point clear the frame and return true.
bool LabelTTF::render() {
  const float scale = Director::sharedDirector()->getContentScaleFactor();
  const std::string fullPath = FileUtils::sharedFileUtils()->fullPathForFilename(fontFileFor(fontName_));
  if (fullPath.empty()) return false;  // logged by FileUtils
  const int pixels = static_cast<int>(std::lround(fontSize_ * scale));
  TTF_Font* font = TtfFonts::shared().open(fullPath, pixels);
  if (!font) return false;
  // Tested only after the font has opened, so an empty label with an unusable font still fails to
  // be created.
  if (text_.empty()) {
    clearDisplayFrame();
    return true;
  }
  const int boxWidth = static_cast<int>(std::lround(dimensions_.width * scale));
  std::string shown = ellipsize(text_, kMaxCodePoints);
  if (shown.size() != text_.size()) {
    log("LabelTTF: a text of %zu bytes is cut to %zu code points", text_.size(), kMaxCodePoints);
  }
  SDL_Surface* surface = nullptr;
  if (drawsWhole(font, shown)) {
    shown = fittedLine(font, shown, boxWidth);
    // Alignment is state of the font object rather than an argument of the render call, so it has
    // to be set before each render.
    TTF_SetFontWrappedAlign(font, ttfAlignOf(alignment_));
    // A wrap width of 0 breaks only at newlines. The clamp matters because the parameter is
    // unsigned: a negative width would turn into a huge one.
    surface = TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), SDL_Color{255, 255, 255, 255},
                                             static_cast<Uint32>(std::max(0, boxWidth)));
  } else {
    surface = renderFallback(font, pixels, shown, boxWidth);
  }
  if (!surface) {
    log("LabelTTF: cannot render \"%.80s\" with \"%s\": %s", shown.c_str(), fullPath.c_str(), TTF_GetError());
    clearDisplayFrame();
    return true;  // the font works; this text does not (the label shows nothing)
  }
  // Each side is chosen separately: dimensions of 200 x 0 at scale 2 give a texture 400 pixels
  // wide and as tall as the rendered text.
  int width = boxWidth > 0 ? boxWidth : surface->w;
  int height = dimensions_.height > 0 ? static_cast<int>(std::lround(dimensions_.height * scale)) : surface->h;
  if (width > Texture::maxSide() || height > Texture::maxSide()) {
    log("LabelTTF: \"%.40s\" is %d x %d pixels; cut to the %d a side a texture may have", shown.c_str(), width,
        height, Texture::maxSide());
    width = std::min(width, Texture::maxSide());
    height = std::min(height, Texture::maxSide());
  }
  std::vector<std::uint8_t> pixelsOfBox = composeBox(surface, width, height, alignment_);
  SDL_FreeSurface(surface);
  Texture* texture =
      pixelsOfBox.empty() ? nullptr : Texture::createWithPixels(width, height, pixelsOfBox.data(), "text: " + shown);
  if (!texture) {
    log("LabelTTF: cannot make a texture for \"%.80s\"", shown.c_str());
    clearDisplayFrame();
    return true;
  }
  setTexture(texture);
  return true;
}

bool LabelTTF::drawsWhole(TTF_Font* font, const std::string& text) {
  // A right-to-left letter needs the fallback's ordering even where the bundled font has it.
  for (char32_t c : decodeUtf8(text)) {
    // Control characters such as '\n' are skipped, since they need no glyph and would otherwise
    // send every multi-line text to the fallback.
    if (c >= 0x20 && (TextFallback::isRightToLeft(c) || !TTF_GlyphIsProvided32(font, c))) return false;
  }
  return true;
}

std::string LabelTTF::fittedLine(TTF_Font* font, const std::string& shown, int boxWidth) {
  // A single line without a box is as wide as its text: cut to the widest texture first, rather
  // than render pixels that cannot be kept.
  int width = 0, fits = 0, extent = 0;
  // The cheap tests come first, and the text is measured for a cut only once it is known to be too
  // wide. If SDL_ttf fails to measure, the text passes through unchanged.
  if (boxWidth <= 0 && shown.find('\n') == std::string::npos && TTF_SizeUTF8(font, shown.c_str(), &width, nullptr) == 0 &&
      width > Texture::maxSide() && TTF_MeasureUTF8(font, shown.c_str(), Texture::maxSide(), &extent, &fits) == 0) {
    log("LabelTTF: \"%.40s\" is %d pixels wide; cut to the %d a texture may have", shown.c_str(), width,
        Texture::maxSide());
    return ellipsize(shown, static_cast<std::size_t>(std::max(1, fits)));
  }
  return shown;
}

TextFallback::Line LabelTTF::fallbackLine(TTF_Font* font, int pixels, const std::string& line, int maxWidth) {
  TextFallback& fallback = TextFallback::platform();
  TextFallback::Line whole = fallback.drawLine(line, font, pixels);
  if (whole.width <= maxWidth) return whole;
  // The most whole graphemes that fit with an ellipsis after them (found by halving).
  const std::u32string letters = decodeUtf8(line);
  std::vector<std::size_t> ends;
  // ends[k - 1] is the number of code points in the first k graphemes, so a cut there never splits
  // one.
  for (std::size_t i = 0; i < letters.size(); i = graphemeEnd(letters, i)) ends.push_back(graphemeEnd(letters, i));
  // The result when not even one grapheme fits beside the ellipsis.
  TextFallback::Line best = fallback.drawLine(kEllipsis, font, pixels);
  // high starts at the full count, which is never tried because the whole line is already too
  // wide. With 8 graphemes of which 5 fit, mid goes 4 (fits), 6 (too wide), 5 (fits), and best
  // ends with 5.
  std::size_t low = 1, high = ends.size();  // graphemes kept: all of [1, low) fit
  while (low < high) {
    const std::size_t mid = (low + high) / 2;
    TextFallback::Line cut = fallback.drawLine(encodeUtf8(letters.substr(0, ends[mid - 1])) + kEllipsis, font, pixels);
    if (cut.width <= maxWidth) {
      best = std::move(cut);
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return best;
}

SDL_Surface* LabelTTF::renderFallback(TTF_Font* font, int pixels, const std::string& shown, int boxWidth) {
  // Each line is drawn by the platform's fallback, cut with an ellipsis to the box (or to the
  // widest texture), and aligned in the width of the widest.
  const int maxWidth = boxWidth > 0 ? boxWidth : Texture::maxSide();
  std::vector<TextFallback::Line> lines;
  std::size_t start = 0;
  // The <= keeps the empty line after a final newline: "a\n" gives "a" and "", and an empty string
  // would still give one line.
  while (start <= shown.size()) {
    const std::size_t end = std::min(shown.find('\n', start), shown.size());
    lines.push_back(fallbackLine(font, pixels, shown.substr(start, end - start), maxWidth));
    start = end + 1;
  }
  const int skip = TTF_FontLineSkip(font);
  // Starting at 1 keeps the surface from having zero width when every line is empty.
  int width = 1;
  for (const TextFallback::Line& line : lines) width = std::max(width, line.width);
  const int height = skip * static_cast<int>(lines.size());  // as SDL_ttf's own lines
  SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, width, std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
  if (!block) return nullptr;
  SDL_FillRect(block, nullptr, 0);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const TextFallback::Line& line = lines[n];
    // Never negative, as width is the maximum over the lines. This aligns lines within the block;
    // composeBox later aligns the block within the box.
    const int free = width - line.width;
    const int left = alignment_ == TextAlignment::Left ? 0 : alignment_ == TextAlignment::Center ? free / 2 : free;
    const int top = skip * static_cast<int>(n);
    // The second test stops a bitmap taller than the line skip from writing past the block's last
    // row.
    for (int row = 0; row < line.height && top + row < block->h; ++row) {
      std::memcpy(static_cast<std::uint8_t*>(block->pixels) + (top + row) * block->pitch + left * 4,
                  line.rgba.data() + static_cast<std::size_t>(row) * line.width * 4, static_cast<std::size_t>(line.width) * 4);
    }
  }
  return block;
}

}  // namespace engine

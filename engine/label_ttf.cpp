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
#include "engine/texture.h"
#include "engine/utf8.h"

namespace engine {

namespace {

// Open fonts by full path and pixel size, kept for the life of the process: labels are re-rendered
// whenever their text changes, and opening a font file each time would dominate that.
class TtfFonts {
 public:
  ~TtfFonts() {
    for (auto& entry : fonts_) TTF_CloseFont(entry.second);
  }
  TTF_Font* open(const std::string& fullPath, int pixels) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
      log("LabelTTF: SDL_ttf does not start: %s", TTF_GetError());
      return nullptr;
    }
    auto key = std::make_pair(fullPath, pixels);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fullPath.c_str(), pixels);
    if (!font) {
      log("LabelTTF: cannot open font \"%s\" at %d px: %s", fullPath.c_str(), pixels, TTF_GetError());
      return nullptr;
    }
    fonts_[key] = font;
    return font;
  }

 private:
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

TtfFonts& fonts() {
  static TtfFonts instance;
  return instance;
}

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
  const int left = alignment == TextAlignment::Left ? 0 : alignment == TextAlignment::Center ? free / 2 : free;
  SDL_LockSurface(rgba);
  for (int row = 0; row < std::min(boxHeight, rgba->h); ++row) {
    for (int col = 0; col < rgba->w; ++col) {
      const int x = left + col;
      if (x < 0 || x >= boxWidth) continue;
      const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch + col * 4;
      std::memcpy(box.data() + (static_cast<std::size_t>(row) * boxWidth + x) * 4, src, 4);
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return box;
}

}  // namespace

void LabelTTF::setFontFile(const std::string& fontName, const std::string& file) { fontTable()[fontName] = file; }

std::string LabelTTF::fontFileFor(const std::string& fontName) {
  if (isFontFileName(fontName)) return fontName;
  auto it = fontTable().find(fontName);
  if (it != fontTable().end()) return it->second;
  static std::set<std::string> warned;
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
  fontSize_ = fontSize > 0 ? fontSize : 12;
  if (!(fontSize > 0)) log("LabelTTF: font size %g is not positive; using 12", fontSize);
  dimensions_ = dimensions;
  alignment_ = alignment;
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

bool LabelTTF::render() {
  const float scale = Director::sharedDirector()->getContentScaleFactor();
  const std::string fullPath = FileUtils::sharedFileUtils()->fullPathForFilename(fontFileFor(fontName_));
  if (fullPath.empty()) return false;  // logged by FileUtils
  TTF_Font* font = fonts().open(fullPath, static_cast<int>(std::lround(fontSize_ * scale)));
  if (!font) return false;
  if (text_.empty()) {
    clearDisplayFrame();
    return true;
  }
  const int boxWidth = static_cast<int>(std::lround(dimensions_.width * scale));
  const std::string shown = boundedText(font, boxWidth);
  TTF_SetFontWrappedAlign(font, ttfAlignOf(alignment_));
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(std::max(0, boxWidth)));
  if (!surface) {
    log("LabelTTF: cannot render \"%.80s\" with \"%s\": %s", shown.c_str(), fullPath.c_str(), TTF_GetError());
    clearDisplayFrame();
    return true;  // the font works; this text does not (the label shows nothing)
  }
  int width = boxWidth > 0 ? boxWidth : surface->w;
  int height = dimensions_.height > 0 ? static_cast<int>(std::lround(dimensions_.height * scale)) : surface->h;
  if (width > Texture::maxSide() || height > Texture::maxSide()) {
    log("LabelTTF: \"%.40s\" is %d x %d pixels; cut to the %d a side a texture may have", shown.c_str(), width,
        height, Texture::maxSide());
    width = std::min(width, Texture::maxSide());
    height = std::min(height, Texture::maxSide());
  }
  std::vector<std::uint8_t> pixels = composeBox(surface, width, height, alignment_);
  SDL_FreeSurface(surface);
  Texture* texture = pixels.empty() ? nullptr : Texture::createWithPixels(width, height, pixels.data(), "text: " + shown);
  if (!texture) {
    log("LabelTTF: cannot make a texture for \"%.80s\"", shown.c_str());
    clearDisplayFrame();
    return true;
  }
  setTexture(texture);
  return true;
}

std::string LabelTTF::boundedText(TTF_Font* font, int boxWidth) const {
  // SDL_ttf copies the text onto the stack and renders it whole, so a text of any size from
  // outside is cut before it gets there.
  std::string shown = ellipsize(text_, kMaxCodePoints);
  if (shown.size() != text_.size()) {
    log("LabelTTF: a text of %zu bytes is cut to %zu code points", text_.size(), kMaxCodePoints);
  }
  // A single line without a box is as wide as its text: cut to the widest texture first, rather
  // than render pixels that cannot be kept.
  int width = 0, fits = 0, extent = 0;
  if (boxWidth <= 0 && shown.find('\n') == std::string::npos && TTF_SizeUTF8(font, shown.c_str(), &width, nullptr) == 0 &&
      width > Texture::maxSide() && TTF_MeasureUTF8(font, shown.c_str(), Texture::maxSide(), &extent, &fits) == 0) {
    log("LabelTTF: \"%.40s\" is %d pixels wide; cut to the %d a texture may have", shown.c_str(), width,
        Texture::maxSide());
    shown = ellipsize(shown, static_cast<std::size_t>(std::max(1, fits)));
  }
  return shown;
}

}  // namespace engine

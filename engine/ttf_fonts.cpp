/*
 * Opens each font once per path, face and pixel size, and closes the opened ones when the shared
 * instance is destroyed.
 */
#include "engine/ttf_fonts.h"

#include <SDL_ttf.h>

#include "engine/log.h"

namespace engine {

TtfFonts& TtfFonts::shared() {
  static TtfFonts instance;
  return instance;
}

TtfFonts::~TtfFonts() {
  for (auto& entry : fonts_) {
    if (entry.second) TTF_CloseFont(entry.second);
  }
}

TTF_Font* TtfFonts::open(const std::string& fullPath, int pixels, long face) {
  // A failed start is not recorded in the map, so the next call tries again, unlike a font that
  // fails to open.
  if (!TTF_WasInit() && TTF_Init() != 0) {
    log("TtfFonts: SDL_ttf does not start: %s", TTF_GetError());
    return nullptr;
  }
  const auto key = std::make_tuple(fullPath, face, pixels);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFontIndex(fullPath.c_str(), pixels, face);
  if (!font) {
    log("TtfFonts: cannot open font \"%s\" (face %ld) at %d px: %s", fullPath.c_str(), face, pixels,
        TTF_GetError());
  }
  fonts_[key] = font;
  return font;
}

}  // namespace engine

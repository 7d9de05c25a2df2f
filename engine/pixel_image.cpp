/*
 * Reads single pixels out of an RGBA buffer and writes the buffer as a PNG through an SDL surface.
 */
#include "engine/pixel_image.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/log.h"

namespace engine {

Color4B PixelImage::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  // In a picture 10 wide, x 3, y 2 starts at byte (2 * 10 + 3) * 4 = 92.
  const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

bool PixelImage::savePng(const std::string& path) const {
  // SDL reads width * height * 4 bytes from the pointer, so the buffer must match exactly.
  if (empty() || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    log("PixelImage: nothing to save to \"%s\"", path.c_str());
    return false;
  }
  // SDL only reads the pixels through the surface; the const_cast does not lead to a write.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height,
                                                            32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    log("PixelImage: cannot wrap %d x %d pixels for \"%s\": %s", width, height, path.c_str(), SDL_GetError());
    return false;
  }
  const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!saved) log("PixelImage: cannot write PNG \"%s\": %s", path.c_str(), IMG_GetError());
  // The surface only borrows the pixels; freeing it leaves rgba intact.
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace engine

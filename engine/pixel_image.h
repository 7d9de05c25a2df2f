// A picture read back from a renderer: RGBA, 8 bits a channel, rows from the top, in frame
// pixels (the same top-left origin as renderer.h). Screenshots and pixel tests use it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/color.h"

namespace engine {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0; }
  // The pixel at column x, row y (row 0 at the top). Outside the picture: transparent black.
  Color4B pixel(int x, int y) const;
  // Writes a PNG; logs and returns false when the picture is empty or the file cannot be written.
  bool savePng(const std::string& path) const;
};

}  // namespace engine

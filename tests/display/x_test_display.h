// What the window tests on a real X display (an OwnXvfb) share besides the server: the test
// program run again under it (SDL cannot change its video driver once a program has started it),
// and what the X server holds for a window.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/pixel_image.h"

struct SDL_Window;

namespace xtest {

// Runs this test program again with only the test `filter`, with `childVariable` set to "1",
// DISPLAY set to `display` and SDL's x11 video driver; returns "" when it exited with 0, else what
// ended it.
std::string runChildTest(const std::string& filter, const std::string& childVariable, const std::string& display);

// The window's size as the X server has it; (0, 0) when it cannot be asked.
std::pair<int, int> windowSize(SDL_Window* window);

// What the X server holds for the window, width x height pixels from its top left, as RGB rows
// from the top; empty when it cannot be read.
std::vector<unsigned char> windowPixels(SDL_Window* window, int width, int height);

// The first pixel where `shown` (RGB, as windowPixels) and `drawn` (RGBA) differ, as "(x, y)";
// "" when none, "size" when their sizes differ.
std::string firstDifference(const std::vector<unsigned char>& shown, const engine::PixelImage& drawn);

}  // namespace xtest

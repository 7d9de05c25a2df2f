/*
 * Starts the running test binary a second time as a child process, and lets that child read its
 * window back from the X server over SDL's own X connection. The pixel read asks for the server's
 * size of the window first, and its packed RGB rows are then compared with a renderer's RGBA
 * image, ignoring alpha. Failures come back as text, a zero size or an empty vector, so the
 * calling test does the asserting.
 */
#include "x_test_display.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

// Last: X's macros (None, Bool, ...) would replace names in the headers above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace xtest {

std::string runChildTest(const std::string& filter, const std::string& childVariable, const std::string& display) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string gtestFilter = "--gtest_filter=" + filter;
  // Set before the fork because execl hands the child the environment as it stands then; the
  // parent undoes this right after forking.
  setenv(childVariable.c_str(), "1", 1);
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  const pid_t child = fork();
  if (child == 0) {
    execl(self.c_str(), self.c_str(), gtestFilter.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent, and the parent reports status 127.
    _exit(127);
  }
  unsetenv(childVariable.c_str());
  unsetenv("DISPLAY");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return "the child part did not start";
  if (WIFSIGNALED(status)) return "the child part ended by signal " + std::to_string(WTERMSIG(status));
  if (!WIFEXITED(status)) return "the child part did not exit";
  if (WEXITSTATUS(status) != 0) {
    return "the child part exited with " + std::to_string(WEXITSTATUS(status)) + " (its output is above)";
  }
  return "";
}

std::pair<int, int> windowSize(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads the version from the struct to know its layout, so it must be filled in before the
  // query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {0, 0};
  Window root;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (!XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border, &depth)) {
    return {0, 0};
  }
  return {static_cast<int>(width), static_cast<int>(height)};
}

std::vector<unsigned char> windowPixels(SDL_Window* window, int width, int height) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  Display* display = info.info.x11.display;
  // Waits until the server has handled the requests already sent on this connection, so the read
  // sees their drawing.
  XSync(display, False);
  // Reading past the window is an X error, which ends the program.
  const std::pair<int, int> size = windowSize(window);
  if (size.first < width || size.second < height) return {};
  XImage* image = XGetImage(display, info.info.x11.window, 0, 0, width, height, AllPlanes, ZPixmap);
  if (!image) return {};
  std::vector<unsigned char> rgb;
  rgb.reserve(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      // The shifts expect 8 bits per channel with red at bit 16 and green at bit 8: 0x336699 gives
      // 0x33, 0x66, 0x99.
      rgb.push_back(static_cast<unsigned char>((p & image->red_mask) >> 16));
      rgb.push_back(static_cast<unsigned char>((p & image->green_mask) >> 8));
      rgb.push_back(static_cast<unsigned char>(p & image->blue_mask));
    }
  }
  XDestroyImage(image);
  return rgb;
}

std::string firstDifference(const std::vector<unsigned char>& shown, const engine::PixelImage& drawn) {
  const std::size_t pixels = static_cast<std::size_t>(drawn.width) * drawn.height;
  // Equal sizes keep every index below in range.
  if (shown.size() != pixels * 3 || drawn.rgba.size() != pixels * 4) return "size";
  for (std::size_t i = 0; i < pixels; ++i) {
    for (std::size_t c = 0; c < 3; ++c) {
      if (shown[i * 3 + c] != drawn.rgba[i * 4 + c]) {
        // With a width of 640, pixel 1285 is reported as (5, 2).
        return "(" + std::to_string(i % drawn.width) + ", " + std::to_string(i / drawn.width) + ")";
      }
    }
  }
  return "";
}

}  // namespace xtest

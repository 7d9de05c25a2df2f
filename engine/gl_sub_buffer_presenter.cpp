/*
 * Finds out at run time whether the current GL context can copy parts of its back buffer to the
 * window, and if so hands out an object that does it. The factory checks the video driver, the
 * entry points, the renderer and the extension in turn, and gives null at the first that fails.
 * The object keeps function pointers and a library handle but no window, so both of its methods
 * ask GLX again for the current display and drawable.
 */
#include "engine/gl_sub_buffer_presenter.h"

#include <SDL.h>

#include <cstring>
#include <string>

namespace engine {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER
constexpr int kGlxScreen = 0x800C;        // GLX_SCREEN

// Whether the space-separated list `names` holds `name`.
bool listHolds(const char* names, const char* name) {
  if (!names) return false;
  // Spaces around both the list and the name make only whole entries match: "GLX_A" is not found
  // in " GLX_AB ".
  const std::string list = std::string(" ") + names + " ";
  return list.find(std::string(" ") + name + " ") != std::string::npos;
}

// Mesa's software rasterisers, by the names they give as GL_RENDERER.
bool drawsInSoftware(const char* renderer) {
  // Searches for a part of the string, since the renderer name can carry more text, such as
  // versions, around it.
  return renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe"));
}

template <class F>
F lookUp(const char* name) {
  return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

}  // namespace
#endif

std::unique_ptr<GlSubBufferPresenter> GlSubBufferPresenter::forCurrentContext() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  const char* video = SDL_GetCurrentVideoDriver();
  if (!video || std::strcmp(video, "x11") != 0) return nullptr;
  using GetString = const char* (*)(unsigned);
  using CurrentContext = void* (*)();
  using QueryContext = int (*)(void*, void*, int, int*);
  using QueryExtensions = const char* (*)(void*, int);
  auto getString = lookUp<GetString>("glGetString");
  auto currentContext = lookUp<CurrentContext>("glXGetCurrentContext");
  auto queryContext = lookUp<QueryContext>("glXQueryContext");
  auto queryExtensions = lookUp<QueryExtensions>("glXQueryExtensionsString");
  auto display = lookUp<CurrentDisplay>("glXGetCurrentDisplay");
  auto drawable = lookUp<CurrentDrawable>("glXGetCurrentDrawable");
  auto copy = lookUp<CopySubBuffer>("glXCopySubBufferMESA");
  // All entry points are checked before the first is called.
  if (!getString || !currentContext || !queryContext || !queryExtensions || !display || !drawable || !copy) {
    return nullptr;
  }
  void* context = currentContext();
  void* x = display();
  // The order matters: glGetString needs a current context, so the renderer is asked for last.
  if (!context || !x || drawable() == 0 || !drawsInSoftware(getString(kGlRenderer))) return nullptr;
  int screen = 0;
  // glXQueryContext returns 0 on success. The screen it fills in is needed to query that screen's
  // extensions.
  if (queryContext(x, context, kGlxScreen, &screen) != 0) return nullptr;
  if (!listHolds(queryExtensions(x, screen), "GLX_MESA_copy_sub_buffer")) return nullptr;
  // The X library SDL's video driver has loaded already; asked for the window's real size.
  void* xlib = SDL_LoadObject("libX11.so.6");
  auto geometry = xlib ? reinterpret_cast<GetGeometry>(SDL_LoadFunction(xlib, "XGetGeometry")) : nullptr;
  if (!geometry) {
    if (xlib) SDL_UnloadObject(xlib);
    return nullptr;
  }
  // From here the presenter owns the library handle; its destructor unloads it, and geometry_ must
  // not be called after that.
  return std::unique_ptr<GlSubBufferPresenter>(new GlSubBufferPresenter(display, drawable, copy, xlib, geometry));
#else
  return nullptr;
#endif
}

GlSubBufferPresenter::~GlSubBufferPresenter() {
  if (xlib_) SDL_UnloadObject(xlib_);
}

bool GlSubBufferPresenter::drawableSize(int* width, int* height) const {
  *width = *height = 0;
  void* x = display_();
  const unsigned long drawable = drawable_();
  if (!x || drawable == 0) return false;
  unsigned long root = 0;
  int left = 0, top = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  // XGetGeometry returns 0 on failure; the caller's width and height then stay 0. Root, position,
  // border and depth are fetched only because the call demands them.
  if (geometry_(x, drawable, &root, &left, &top, &w, &h, &border, &depth) == 0) return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

// Rows are flipped using the box's bottom edge: in a frame 100 high, a box from y0 10 to y1 30 is
// copied from row 70, 20 rows high.
bool GlSubBufferPresenter::show(const PixelBox& box, int frameHeight) const {
  void* x = display_();
  const unsigned long drawable = drawable_();
  if (!x || drawable == 0) return false;
  // Nothing to copy counts as success, but only after the check above, so a window that is no
  // longer current is reported even for an empty box.
  if (box.empty()) return true;
  // GLX counts rows from the bottom.
  copy_(x, drawable, box.x0, frameHeight - box.y1, box.x1 - box.x0, box.y1 - box.y0);
  return true;
}

}  // namespace engine

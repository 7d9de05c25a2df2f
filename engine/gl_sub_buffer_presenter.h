// Shows rectangles of a window's GL back buffer without swapping buffers, where GL draws in
// software (Mesa's llvmpipe or softpipe) on an X display through GLX with GLX_MESA_copy_sub_buffer.
// Copying leaves the back buffer as it was - unlike a swap, after which its pixels are undefined -
// so a frame that changed in a few places is drawn and shown only there, and the X server gets
// only those pixels. Elsewhere (a GPU, which fills whole frames at no cost to the CPU and swaps
// with vertical sync; Wayland; the browser) it is not made, and the window swaps as usual.
//
// The GLX functions (and X's XGetGeometry) are looked up through SDL at run time: nothing links
// against GLX or X11.
#pragma once

#include <memory>

#include "engine/frame_record.h"

namespace engine {

class GlSubBufferPresenter {
 public:
  // For the GL context current on this thread (an SDL renderer's, just made); null when it does
  // not draw in software on X through GLX, or lacks the extension.
  static std::unique_ptr<GlSubBufferPresenter> forCurrentContext();

  ~GlSubBufferPresenter();
  GlSubBufferPresenter(const GlSubBufferPresenter&) = delete;
  GlSubBufferPresenter& operator=(const GlSubBufferPresenter&) = delete;

  // The size the X server gives the current context's window now (which is what GL makes its
  // back buffer at, once it looks again); false when the window is not current or cannot be asked.
  bool drawableSize(int* width, int* height) const;
  // Copies `box` (frame pixels, top-left origin) of the back buffer of a frame `frameHeight`
  // pixels high to the window. False when the context's window is no longer current.
  bool show(const PixelBox& box, int frameHeight) const;

 private:
  using CurrentDisplay = void* (*)();
  using CurrentDrawable = unsigned long (*)();
  using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);

  using GetGeometry = int (*)(void* display, unsigned long drawable, unsigned long* root, int* x, int* y,
                              unsigned* width, unsigned* height, unsigned* border, unsigned* depth);

  GlSubBufferPresenter(CurrentDisplay display, CurrentDrawable drawable, CopySubBuffer copy, void* xlib,
                       GetGeometry geometry)
      : display_(display), drawable_(drawable), copy_(copy), xlib_(xlib), geometry_(geometry) {}

  CurrentDisplay display_;
  CurrentDrawable drawable_;
  CopySubBuffer copy_;
  void* xlib_;  // the X library, loaded once more for XGetGeometry
  GetGeometry geometry_;
};

}  // namespace engine

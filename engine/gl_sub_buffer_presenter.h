// Shows rectangles of a window's GL back buffer without swapping buffers, where GL draws in
// software (Mesa's llvmpipe or softpipe) on an X display through GLX with GLX_MESA_copy_sub_buffer.
// Copying leaves the back buffer as it was - unlike a swap, after which its pixels are undefined -
// so a frame that changed in a few places is drawn and shown only there, and the X server gets
// only those pixels. Elsewhere (a GPU, which fills whole frames at no cost to the CPU and swaps
// with vertical sync; Wayland; the browser) it is not made, and the window swaps as usual.
//
// The GLX functions are looked up through SDL at run time: nothing links against GLX or X11.
#pragma once

#include <memory>

#include "engine/frame_record.h"

namespace engine {

class GlSubBufferPresenter {
 public:
  // For the GL context current on this thread (an SDL renderer's, just made); null when it does
  // not draw in software on X through GLX, or lacks the extension.
  static std::unique_ptr<GlSubBufferPresenter> forCurrentContext();

  // Copies `box` (frame pixels, top-left origin) of the back buffer of a frame `frameHeight`
  // pixels high to the window. False when the context's window is no longer current.
  bool show(const PixelBox& box, int frameHeight) const;

 private:
  using CurrentDisplay = void* (*)();
  using CurrentDrawable = unsigned long (*)();
  using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);

  GlSubBufferPresenter(CurrentDisplay display, CurrentDrawable drawable, CopySubBuffer copy)
      : display_(display), drawable_(drawable), copy_(copy) {}

  CurrentDisplay display_;
  CurrentDrawable drawable_;
  CopySubBuffer copy_;
};

}  // namespace engine

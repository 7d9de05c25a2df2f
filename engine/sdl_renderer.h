// The SDL2 backend: draws the merged triangle batches with SDL_RenderGeometryRaw into a window or
// offscreen, and reads the pixels back.
//
// Offscreen drawing uses SDL's `offscreen` video driver and its OpenGL renderer (Mesa's llvmpipe
// where there is no GPU), rendering into a target texture of the frame size, and falls back to
// SDL's software renderer on a plain surface where GL cannot start. On the software renderer an
// upright sprite quad is drawn as one copy, its fast path; everything else as triangles.
//
// Textures are uploaded when first drawn and again when their pixels change; the SDL copy is
// freed with whichever of renderer and texture goes first. One SdlRenderer per SDL_Renderer.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/frame_damage.h"
#include "engine/frame_record.h"
#include "engine/gl_sub_buffer_presenter.h"
#include "engine/pixel_image.h"
#include "engine/renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class SdlRenderer : public BatchingRenderer {
 public:
  enum class Kind { Window, OffscreenGl, Software };

  // Draws into `window` (not owned; it must outlive the renderer) with an accelerated renderer,
  // or SDL's software renderer where none starts. Returns null, logged, when neither does.
  static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool vsync);
  // A `width` x `height` pixel frame without a display: offscreen GL, else software.
  static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
  // SDL's software renderer on a surface, needing no video driver at all.
  static std::unique_ptr<SdlRenderer> createSoftware(int width, int height);

  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  Kind kind() const { return kind_; }
  // SDL's name of the renderer: "opengl", "software", ...
  std::string driverName() const;
  // Size of the frame in pixels (a window's current drawable size).
  int outputWidth() const;
  int outputHeight() const;
  // Both at once (a window on X asks its server once).
  void outputSize(int* w, int* h) const;

  // Submits what is pending and reads the frame back. Call before present() in a window.
  PixelImage readPixels();
  bool savePng(const std::string& path);
  // Shows the finished frame in the window; offscreen frames need no presenting. A frame left out
  // (see setSkipUnchangedFrames) is not presented: the window keeps showing the same picture.
  void present();

  // A window may leave out frames that would show exactly what it already shows: everything a
  // frame draws is then held back until the frame ends (kept in a FrameRecord), and a frame whose
  // drawing - clear colour, textures and their versions, blend modes, scissors, every vertex - is
  // the same as the last frame drawn is not drawn at all. Knowing costs a comparison of the two
  // frames' vertices; drawing would cost a whole frame of pixels. Off by default.
  void setSkipUnchangedFrames(bool skip);
  // Draws each frame again only where it differs from the last one drawn (FrameDamage), over
  // the kept pixels of that frame; implies leaving out unchanged frames. A frame damaged over
  // more than kWholeFrameShare of its pixels is drawn whole. The pixels are exactly those of a
  // whole drawing. Offscreen the frame texture keeps the frame; a window keeps it in a texture of
  // its size, copied to the window when presented (what a window shows after presenting is not
  // kept). SDL's software renderer always draws whole frames: its clipped scaled copies do not
  // give the same pixels as unclipped ones. Where the window's GL draws in software on X, the
  // window's back buffer keeps the frame instead and only the damage is shown
  // (GlSubBufferPresenter). Off by default.
  void setPartialRedraw(bool partial);
  static constexpr double kWholeFrameShare = 0.6;
  // Whether the window shows each frame by copying only its damage from the back buffer.
  bool showsOnlyChanges() const { return presentsParts(); }
  // Whether the last frame was left out.
  bool lastFrameSkipped() const { return skipped_; }
  // Pixels the last frame drew (the frame's size when drawn whole, 0 when left out).
  long long lastFrameDrawnPixels() const { return drawnPixels_; }
  // The next frame is drawn whatever it holds (the window was uncovered, resized or shown again).
  void redrawNextFrame() { redraw_ = true; }
  // Blocks until everything submitted is drawn (a one-pixel read forces the GPU to finish), so
  // that a timing covers the drawing and not only its queueing.
  void finishDrawing();

  // For baselines that draw on the same SDL renderer straight, bypassing the engine.
  SDL_Renderer* sdlRenderer() const { return renderer_; }
  // The SDL copy of `texture`, uploaded now if needed; null when it cannot be made.
  SDL_Texture* sdlTexture(Texture* texture);

 protected:
  void onBeginFrame(Color4B clear) override;
  void submit(Texture* texture, const Vertex* vertices, int count, BlendMode blend,
              const ScissorRect& scissor) override;
  void onEndFrame() override;

 private:
  struct Uploaded;

  SdlRenderer(Kind kind, SDL_Window* ownedWindow, SDL_Surface* surface, SDL_Renderer* renderer,
              bool ownsVideo);
  static void releaseHandle(void* owner, void* handle);
  void applyBlend(SDL_Texture* texture, Uploaded* uploaded, BlendMode blend);
  void applyScissor(const ScissorRect& scissor);
  void submitQuadCopies(Texture* texture, Uploaded* uploaded, const Vertex* vertices, int count);
  void submitGeometry(SDL_Texture* texture, const Vertex* vertices, int count);
  void clearFrame(Color4B clear);
  void draw(Texture* texture, const Vertex* vertices, int count, BlendMode blend, const ScissorRect& scissor);
  bool holding() const { return skipUnchanged_ || partialRedraw_; }
  void drawHeldFrame(const std::vector<PixelBox>& damage);
  void drawWholeRecord(const FrameRecord& record);
  void drawRecordInside(const FrameRecord& record, const PixelBox& box);
  bool useWindowFrame();
  void drawDamage(const std::vector<PixelBox>& damage);
  void followWindowSize();
  void placeViewport(int width, int height);
  bool presentsParts() const { return presenter_ && partialRedraw_; }
  void presentParts();
  bool backBufferFitsFrame();
  void setTarget(SDL_Texture* target);

  Kind kind_;
  SDL_Window* ownedWindow_;   // the hidden offscreen window, or null
  SDL_Surface* surface_;      // the software renderer's surface, or null
  SDL_Renderer* renderer_;
  SDL_Texture* target_ = nullptr;  // offscreen GL frame
  bool ownsVideo_;                 // this renderer initialised SDL's video subsystem
  ScissorRect appliedScissor_;
  bool premultipliedWarned_ = false;
  std::unordered_set<Texture*> uploaded_;  // textures holding one of our handles (not owned)
  bool skipUnchanged_ = false;
  bool partialRedraw_ = false;
  bool partsDrawable_;       // a GL renderer that can draw into a kept frame
  bool skipped_ = false;
  bool redraw_ = true;
  bool heldDrawn_ = false;   // the frame being held has gone to SDL
  bool frameKept_ = false;   // the kept frame (offscreen target, surface, window frame) holds shown_
  bool presentFrame_ = false;  // the window presents the window frame, copied
  long long drawnPixels_ = 0;
  FrameRecord held_;   // the frame being drawn
  FrameRecord shown_;  // the last frame drawn
  FrameDamage damage_;
  SDL_Texture* windowFrame_ = nullptr;  // a window's kept frame
  SDL_Texture* currentTarget_ = nullptr;
  std::vector<Vertex> scratch_;  // vertices drawn again inside a box
  std::unique_ptr<GlSubBufferPresenter> presenter_;  // a window drawn in software on X, or null
  std::vector<PixelBox> presentBoxes_;  // what the last frame drawn changed, for the presenter
  int backBufferWidth_ = 0;   // the window's size at its last swap, the back buffer's since
  int backBufferHeight_ = 0;
};

}  // namespace engine

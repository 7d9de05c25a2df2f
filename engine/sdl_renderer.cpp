#include "engine/sdl_renderer.h"

#include <SDL.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/gl_driver_pin.h"
#include "engine/log.h"
#include "engine/sdl_quad_copy.h"
#include "engine/texture.h"

namespace engine {

// Our handle on a Texture: the SDL copy and the state last set on it, so that unchanged state is
// not set again for every batch.
struct SdlRenderer::Uploaded {
  SDL_Texture* texture = nullptr;
  Texture* source = nullptr;  // the texture holding this handle (not owned)
  unsigned version = 0;
  int width = 0;
  int height = 0;
  SDL_BlendMode blend = SDL_BLENDMODE_INVALID;
  Color4B modulation;  // colour and alpha modulation, used by the quad copies
};

static_assert(sizeof(Color4B) == sizeof(SDL_Color), "vertex colours are handed to SDL as they are");
static_assert(sizeof(Vertex) == 5 * sizeof(float), "vertex layout is read by SDL through strides");

namespace {

// llvmpipe starts one thread per core it sees, not per core this process may use; more threads
// than cores only make it slower. A value set by the user wins. (Only Linux has llvmpipe and
// these affinity calls; a browser draws through its own WebGL.)
void limitLlvmpipeThreads() {
#ifdef __linux__
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) return;
  const int cores = CPU_COUNT(&allowed);
  if (cores > 0) setenv("LP_NUM_THREADS", std::to_string(cores).c_str(), 0);
#endif
}

// Choosing a render driver by hint turns SDL's own batching off unless it is asked for too.
void keepSdlBatching() { SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1"); }

SDL_BlendMode premultipliedBlend() {
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                    SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

SDL_BlendMode sdlBlendOf(BlendMode blend) {
  switch (blend) {
    case BlendMode::Alpha: return SDL_BLENDMODE_BLEND;
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::Premultiplied: return premultipliedBlend();
    case BlendMode::None: return SDL_BLENDMODE_NONE;
  }
  return SDL_BLENDMODE_BLEND;
}

// Starts SDL's video subsystem with the offscreen driver unless video already runs (a window
// host) or the user chose a driver. Returns whether this call started it.
bool startOffscreenVideo(bool* started) {
  *started = false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");  // an SDL_VIDEODRIVER variable still wins
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log("SdlRenderer: no video driver for offscreen drawing (%s); using the software renderer", SDL_GetError());
    return false;
  }
  *started = true;
  return true;
}

}  // namespace

SdlRenderer::SdlRenderer(Kind kind, SDL_Window* ownedWindow, SDL_Surface* surface, SDL_Renderer* renderer,
                         bool ownsVideo)
    : kind_(kind), ownedWindow_(ownedWindow), surface_(surface), renderer_(renderer), ownsVideo_(ownsVideo) {
  SDL_RendererInfo info;
  const bool known = SDL_GetRendererInfo(renderer, &info) == 0;
  partsDrawable_ = kind != Kind::Software && known && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0 &&
                   std::strcmp(info.name, "software") != 0;
  // Textures made from now on stay within what this renderer can upload.
  if (known) Texture::limitMaxSide(std::min(info.max_texture_width, info.max_texture_height));
}

SdlRenderer::~SdlRenderer() {
  for (Texture* texture : uploaded_) {
    auto* uploaded = static_cast<Uploaded*>(texture->backendHandle(this));
    texture->dropBackendHandle(this);
    if (uploaded) {
      SDL_DestroyTexture(uploaded->texture);
      delete uploaded;
    }
  }
  uploaded_.clear();
  if (target_) SDL_DestroyTexture(target_);
  if (windowFrame_) SDL_DestroyTexture(windowFrame_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (ownedWindow_) SDL_DestroyWindow(ownedWindow_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool vsync) {
  if (!window) {
    log("SdlRenderer: no window given");
    return nullptr;
  }
  limitLlvmpipeThreads();
  keepSdlBatching();
  Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
  if (!renderer) {
    log("SdlRenderer: no accelerated renderer for the window (%s); using the software renderer", SDL_GetError());
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) {
    log("SdlRenderer: cannot create a renderer for the window: %s", SDL_GetError());
    return nullptr;
  }
  pinGlDriver();
  std::unique_ptr<SdlRenderer> result(new SdlRenderer(Kind::Window, nullptr, nullptr, renderer, false));
  // SDL has just made the renderer's GL context current, if it has one.
  if (result->partsDrawable_) result->presenter_ = GlSubBufferPresenter::forCurrentContext();
  result->outputSize(&result->backBufferWidth_, &result->backBufferHeight_);
  return result;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
  if (width <= 0 || height <= 0) {
    log("SdlRenderer: offscreen frame %d x %d is empty", width, height);
    return nullptr;
  }
  limitLlvmpipeThreads();
  keepSdlBatching();
  bool startedVideo = false;
  if (startOffscreenVideo(&startedVideo)) {
    SDL_Window* window = SDL_CreateWindow("lumigrid offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
                                    : nullptr;
    SDL_Texture* target = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                                       width, height)
                                   : nullptr;
    if (target && SDL_SetRenderTarget(renderer, target) == 0) {
      pinGlDriver();
      std::unique_ptr<SdlRenderer> result(new SdlRenderer(Kind::OffscreenGl, window, nullptr, renderer, startedVideo));
      result->target_ = target;
      result->currentTarget_ = target;
      return result;
    }
    log("SdlRenderer: offscreen GL drawing does not start (%s); using the software renderer", SDL_GetError());
    if (target) SDL_DestroyTexture(target);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (startedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  return createSoftware(width, height);
}

std::unique_ptr<SdlRenderer> SdlRenderer::createSoftware(int width, int height) {
  if (width <= 0 || height <= 0) {
    log("SdlRenderer: software frame %d x %d is empty", width, height);
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    log("SdlRenderer: cannot start the software renderer on %d x %d pixels: %s", width, height, SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(Kind::Software, nullptr, surface, renderer, false));
}

std::string SdlRenderer::driverName() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0) return "unknown";
  return info.name;
}

// SDL gives the size of the current target as the output's: while the window's kept frame is
// the target, the window's own size is asked for. A window whose back buffer keeps the frame is
// drawn at the size the X server gives it, which is the back buffer's: SDL's own idea of it can be
// another (see placeViewport).
void SdlRenderer::outputSize(int* w, int* h) const {
  *w = *h = 0;
  if (target_) {
    SDL_QueryTexture(target_, nullptr, nullptr, w, h);
  } else if (presenter_ && presenter_->drawableSize(w, h)) {
    return;
  } else if (currentTarget_) {
    SDL_GetWindowSizeInPixels(SDL_RenderGetWindow(renderer_), w, h);
  } else {
    SDL_GetRendererOutputSize(renderer_, w, h);
  }
}

int SdlRenderer::outputWidth() const {
  int w, h;
  outputSize(&w, &h);
  return w;
}

int SdlRenderer::outputHeight() const {
  int w, h;
  outputSize(&w, &h);
  return h;
}

void SdlRenderer::setSkipUnchangedFrames(bool skip) {
  skipUnchanged_ = skip;
  redraw_ = true;
}

void SdlRenderer::setPartialRedraw(bool partial) {
  partialRedraw_ = partial;
  redraw_ = true;
}

void SdlRenderer::onBeginFrame(Color4B clear) {
  skipped_ = false;
  drawnPixels_ = 0;
  if (holding()) {
    int width = 0, height = 0;
    outputSize(&width, &height);
    held_.start(width, height, clear);
    heldDrawn_ = false;
    return;
  }
  setTarget(target_);
  presentFrame_ = false;
  drawnPixels_ = static_cast<long long>(outputWidth()) * outputHeight();
  clearFrame(clear);
}

void SdlRenderer::onEndFrame() {
  if (!holding()) return;
  if (redraw_) shown_.forget();
  const std::vector<PixelBox>& damage = damage_.compare(shown_, held_);
  if (damage.empty()) {
    skipped_ = true;
    return;
  }
  drawHeldFrame(damage);
  std::swap(shown_, held_);
  redraw_ = false;
}

// Inside the damage over the kept frame where that is possible and worth it; else whole. A
// window keeps its frame in its back buffer where it shows only parts (presentsParts), else in
// the window frame texture; a frame texture or surface keeps it anyway.
void SdlRenderer::drawHeldFrame(const std::vector<PixelBox>& damage) {
  heldDrawn_ = true;
  if (presentsParts()) {
    followWindowSize();
    setTarget(nullptr);
    placeViewport(held_.width(), held_.height());
  }
  const long long whole = static_cast<long long>(held_.width()) * held_.height();
  const bool small = static_cast<double>(damage_.area()) <= kWholeFrameShare * static_cast<double>(whole);
  const bool parts = partialRedraw_ && partsDrawable_ && small;
  if (parts && kind_ == Kind::Window && !presentsParts() && useWindowFrame()) {
    drawDamage(damage);
    presentFrame_ = true;
    frameKept_ = true;
    return;
  }
  setTarget(target_);
  presentFrame_ = false;
  if (parts) {
    drawDamage(damage);
  } else {
    drawWholeRecord(held_);
    presentBoxes_.assign(1, held_.frameBox());
  }
  frameKept_ = kind_ != Kind::Window || presentsParts();
}

// GL makes a window's back buffer again at the window's new size only when the buffers are
// swapped: until then the buffer keeps the size it had, and parts of a frame of another size
// copied from it would reach past it (the X server refuses the copy, or it reads past the
// buffer's memory) or land off their place. A frame of a new size is therefore drawn whole after
// one swap, which shows the last frame once more.
void SdlRenderer::followWindowSize() {
  if (held_.width() == backBufferWidth_ && held_.height() == backBufferHeight_) return;
  setTarget(nullptr);
  SDL_RenderPresent(renderer_);
  backBufferWidth_ = held_.width();
  backBufferHeight_ = held_.height();
  frameKept_ = false;
}

// SDL places what it draws in a window by the size it takes the window to have, which is not
// always the window's: SDL takes a window asked to go fullscreen for the desktop's size at once,
// and for good where no window manager makes it so. A frame of `width` x `height` pixels, the
// window's real size, is placed at the top left of the back buffer of that size whatever SDL
// thinks (GL counts the viewport's rows from the bottom).
void SdlRenderer::placeViewport(int width, int height) {
  int sdlWidth = 0, sdlHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &sdlWidth, &sdlHeight);
  const SDL_Rect place{0, sdlHeight - height, width, height};
  SDL_Rect now{0, 0, 0, 0};
  SDL_RenderGetViewport(renderer_, &now);
  if (now.x != place.x || now.y != place.y || now.w != place.w || now.h != place.h) {
    SDL_RenderSetViewport(renderer_, &place);
  }
}

// Inside the damage, or whole where the target does not hold the last frame.
void SdlRenderer::drawDamage(const std::vector<PixelBox>& damage) {
  if (!frameKept_) {
    drawWholeRecord(held_);
    presentBoxes_.assign(1, held_.frameBox());
    return;
  }
  for (const PixelBox& box : damage) drawRecordInside(held_, box);
  drawnPixels_ = damage_.area();
  presentBoxes_ = damage;
}

void SdlRenderer::drawWholeRecord(const FrameRecord& record) {
  clearFrame(record.clearColor());
  for (const FrameRecord::Batch& b : record.batches()) {
    draw(b.texture, record.vertices(b.firstVertex), b.count, b.blend, b.scissor);
  }
  drawnPixels_ = static_cast<long long>(record.width()) * record.height();
}

// Clears `box` to the clear colour and draws in it, clipped to it, every item that reaches it.
// SDL_RenderClear ignores the clip rectangle, so the clearing is a filled rectangle without blending.
void SdlRenderer::drawRecordInside(const FrameRecord& record, const PixelBox& box) {
  const ScissorRect clip = box.clip(ScissorRect{});
  applyScissor(clip);
  const Color4B clear = record.clearColor();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  const SDL_Rect rect{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
  SDL_RenderFillRect(renderer_, &rect);
  const std::vector<FrameRecord::Item>& items = record.items();
  for (const FrameRecord::Batch& b : record.batches()) {
    const ScissorRect scissor = box.clip(b.scissor);
    if (scissor.w <= 0 || scissor.h <= 0) continue;
    scratch_.clear();
    for (std::size_t i = b.firstItem; i < b.firstItem + b.itemCount; ++i) {
      if (!items[i].box.overlaps(box)) continue;
      const Vertex* v = record.vertices(items[i].firstVertex);
      scratch_.insert(scratch_.end(), v, v + items[i].count);
    }
    if (!scratch_.empty()) draw(b.texture, scratch_.data(), static_cast<int>(scratch_.size()), b.blend, scissor);
  }
}

// The window's kept frame, made (again) at the frame's size, as the target; false when it cannot
// be made, and parts are then never drawn in this window.
bool SdlRenderer::useWindowFrame() {
  int w = 0, h = 0;
  if (windowFrame_) SDL_QueryTexture(windowFrame_, nullptr, nullptr, &w, &h);
  if (!windowFrame_ || w != held_.width() || h != held_.height()) {
    if (windowFrame_) {
      setTarget(nullptr);
      SDL_DestroyTexture(windowFrame_);
    }
    frameKept_ = false;
    windowFrame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, held_.width(),
                                     held_.height());
    if (!windowFrame_) {
      log("SdlRenderer: no texture to keep the window's frame in (%s); drawing whole frames", SDL_GetError());
      partsDrawable_ = false;
      return false;
    }
    SDL_SetTextureBlendMode(windowFrame_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(windowFrame_, SDL_ScaleModeNearest);
  }
  setTarget(windowFrame_);
  return true;
}

// Changing the target resets SDL's clip rectangle; ours follows.
void SdlRenderer::setTarget(SDL_Texture* target) {
  if (target == currentTarget_) return;
  SDL_SetRenderTarget(renderer_, target);
  currentTarget_ = target;
  appliedScissor_ = ScissorRect{};
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::clearFrame(Color4B clear) {
  appliedScissor_ = ScissorRect{};
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::releaseHandle(void* owner, void* handle) {
  auto* self = static_cast<SdlRenderer*>(owner);
  auto* uploaded = static_cast<Uploaded*>(handle);
  SDL_DestroyTexture(uploaded->texture);
  // The texture is being destroyed: forget it without touching it further.
  self->uploaded_.erase(uploaded->source);
  delete uploaded;
}

SDL_Texture* SdlRenderer::sdlTexture(Texture* texture) {
  if (!texture) return nullptr;
  auto* uploaded = static_cast<Uploaded*>(texture->backendHandle(this));
  if (uploaded && uploaded->version == texture->version()) return uploaded->texture;
  if (!uploaded) {
    SDL_Texture* sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         texture->pixelsWide(), texture->pixelsHigh());
    if (!sdl) {
      log("SdlRenderer: cannot upload texture \"%s\" (%d x %d): %s", texture->name().c_str(), texture->pixelsWide(),
          texture->pixelsHigh(), SDL_GetError());
      return nullptr;
    }
    uploaded = new Uploaded;
    uploaded->texture = sdl;
    uploaded->source = texture;
    uploaded->width = texture->pixelsWide();
    uploaded->height = texture->pixelsHigh();
    texture->setBackendHandle(this, uploaded, &SdlRenderer::releaseHandle);
    uploaded_.insert(texture);
  }
  SDL_SetTextureScaleMode(uploaded->texture, texture->linearFilter() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_UpdateTexture(uploaded->texture, nullptr, texture->pixels().data(), texture->pixelsWide() * 4);
  uploaded->version = texture->version();
  return uploaded->texture;
}

void SdlRenderer::applyBlend(SDL_Texture* texture, Uploaded* uploaded, BlendMode blend) {
  SDL_BlendMode mode = sdlBlendOf(blend);
  if (!texture) {
    if (SDL_SetRenderDrawBlendMode(renderer_, mode) != 0) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return;
  }
  if (uploaded->blend == mode) return;
  if (SDL_SetTextureBlendMode(texture, mode) != 0) {
    // SDL's software renderer has no custom blend modes: straight alpha is the nearest it has.
    if (!premultipliedWarned_) {
      log("SdlRenderer: the %s renderer has no premultiplied blending; using alpha blending", driverName().c_str());
      premultipliedWarned_ = true;
    }
    mode = SDL_BLENDMODE_BLEND;
    SDL_SetTextureBlendMode(texture, mode);
  }
  uploaded->blend = mode;
}

void SdlRenderer::applyScissor(const ScissorRect& scissor) {
  if (scissor == appliedScissor_) return;
  appliedScissor_ = scissor;
  if (!scissor.enabled) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect rect{scissor.x, scissor.y, scissor.w, scissor.h};
  SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlRenderer::submit(Texture* texture, const Vertex* vertices, int count, BlendMode blend,
                         const ScissorRect& scissor) {
  if (holding()) {
    held_.add(texture, vertices, count, blend, scissor);
  } else {
    draw(texture, vertices, count, blend, scissor);
  }
}

void SdlRenderer::draw(Texture* texture, const Vertex* vertices, int count, BlendMode blend,
                       const ScissorRect& scissor) {
  // SDL takes an empty clip rectangle as "no clipping": a subtree clipped to nothing draws nothing.
  if (scissor.enabled && (scissor.w <= 0 || scissor.h <= 0)) return;
  SDL_Texture* sdl = nullptr;
  Uploaded* uploaded = nullptr;
  if (texture) {
    sdl = sdlTexture(texture);
    if (!sdl) return;  // logged by sdlTexture
    uploaded = static_cast<Uploaded*>(texture->backendHandle(this));
  }
  applyBlend(sdl, uploaded, blend);
  applyScissor(scissor);
  if (kind_ == Kind::Software && sdl) {
    submitQuadCopies(texture, uploaded, vertices, count);
  } else {
    submitGeometry(sdl, vertices, count);
  }
}

void SdlRenderer::submitGeometry(SDL_Texture* texture, const Vertex* vertices, int count) {
  const int stride = static_cast<int>(sizeof(Vertex));
  SDL_RenderGeometryRaw(renderer_, texture, &vertices[0].x, stride, reinterpret_cast<const SDL_Color*>(&vertices[0].color),
                        stride, texture ? &vertices[0].u : nullptr, stride, count, nullptr, 0, 0);
}

// Which quads SDL's software renderer draws better as copies than as two triangles.
// An upright, unmirrored rectangle is a fast blit; a turned or mirrored one goes through a
// temporary rotated surface, which costs more than its triangles (measured: 1,000 tinted 32-pixel
// sprites, upright 29 ms as copies against 46 ms as triangles; turned 80 ms against 50 ms).
// Quarter turns are the exception: SDL's triangle path takes two triangles that cover an
// upright rectangle for a copy of it and then ignores that the texture runs sideways, so those
// are copied with their rotation, which SDL draws right.
static bool drawAsCopy(const QuadCopy& quad) {
  const float angle = std::fabs(std::fmod(quad.angleDegreesClockwise, 180.0f));
  if (angle < 0.01f) return !quad.flipHorizontal && !quad.flipVertical;
  return std::fabs(angle - 90) < 0.01f;
}

void SdlRenderer::submitQuadCopies(Texture* texture, Uploaded* uploaded, const Vertex* vertices, int count) {
  // Runs of vertices that are not quads go out as triangles, in order with the copies around them.
  int runStart = 0;
  auto flushRun = [&](int end) {
    if (end > runStart) {
      if (uploaded->modulation != Color4B{}) {
        SDL_SetTextureColorMod(uploaded->texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(uploaded->texture, 255);
        uploaded->modulation = Color4B{};
      }
      submitGeometry(uploaded->texture, vertices + runStart, end - runStart);
    }
  };
  int i = 0;
  QuadCopy quad;
  while (i < count) {
    if (i + 6 <= count && recogniseQuadCopy(vertices + i, texture->pixelsWide(), texture->pixelsHigh(), &quad) &&
        drawAsCopy(quad)) {
      flushRun(i);
      if (uploaded->modulation != quad.color) {
        SDL_SetTextureColorMod(uploaded->texture, quad.color.r, quad.color.g, quad.color.b);
        SDL_SetTextureAlphaMod(uploaded->texture, quad.color.a);
        uploaded->modulation = quad.color;
      }
      SDL_Rect src{quad.srcX, quad.srcY, quad.srcW, quad.srcH};
      SDL_FRect dst{quad.dstX, quad.dstY, quad.dstW, quad.dstH};
      int flip = (quad.flipHorizontal ? SDL_FLIP_HORIZONTAL : 0) | (quad.flipVertical ? SDL_FLIP_VERTICAL : 0);
      SDL_RenderCopyExF(renderer_, uploaded->texture, &src, &dst, quad.angleDegreesClockwise, nullptr,
                        static_cast<SDL_RendererFlip>(flip));
      i += 6;
      runStart = i;
    } else {
      i += 3;
    }
  }
  flushRun(count);
}

PixelImage SdlRenderer::readPixels() {
  flush();
  // A frame left out is still the frame asked for: kept, or drawn now where it is not (the window
  // shows it at the next present only if it changes).
  if (holding() && skipped_ && !frameKept_ && !heldDrawn_) {
    setTarget(target_);
    drawWholeRecord(held_);
    heldDrawn_ = true;
  }
  setTarget(kind_ == Kind::Window && presentFrame_ ? windowFrame_ : target_);
  PixelImage image;
  outputSize(&image.width, &image.height);
  if (presentsParts()) placeViewport(image.width, image.height);
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  if (image.rgba.empty() ||
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4) != 0) {
    log("SdlRenderer: cannot read the frame back: %s", SDL_GetError());
    return {};
  }
  return image;
}

bool SdlRenderer::savePng(const std::string& path) { return readPixels().savePng(path); }

void SdlRenderer::present() {
  flush();
  if (kind_ != Kind::Window || skipped_) return;
  if (presentsParts()) {
    presentParts();
    return;
  }
  if (presentFrame_) {
    // What the window showed before is undefined after presenting: the whole kept frame goes.
    setTarget(nullptr);
    SDL_RenderCopy(renderer_, windowFrame_, nullptr, nullptr);
  }
  SDL_RenderPresent(renderer_);
}

// The back buffer keeps the frame; only what changed goes to the window. Should the window's GL
// context be gone, the window swaps from now on, starting with a whole frame.
void SdlRenderer::presentParts() {
  // The copy is from the current context's drawable: this window's, made current by SDL as it runs
  // a command (another renderer may have drawn since).
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  if (SDL_GL_GetCurrentWindow() != window) SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderFlush(renderer_);
  if (SDL_GL_GetCurrentWindow() == window && !backBufferFitsFrame()) return;
  for (const PixelBox& box : presentBoxes_) {
    if (SDL_GL_GetCurrentWindow() == window && presenter_->show(box, shown_.height())) continue;
    log("SdlRenderer: the window's GL context is no longer current; presenting whole frames");
    presenter_.reset();
    frameKept_ = false;
    redraw_ = true;
    SDL_RenderPresent(renderer_);
    return;
  }
}

// The window can have another size than the frame drawn for it: it changed again since the frame
// began, or SDL was told of a size the window never took (fullscreen without a window manager).
// The back buffer then has a size of its own, and parts copied by the frame's measures could reach
// past it: the whole buffer is swapped in instead, which fits any size, and the next frame is
// drawn whole.
bool SdlRenderer::backBufferFitsFrame() {
  int width = 0, height = 0;
  if (presenter_->drawableSize(&width, &height) && width == shown_.width() && height == shown_.height()) return true;
  SDL_RenderPresent(renderer_);
  frameKept_ = false;
  redraw_ = true;
  return false;
}

void SdlRenderer::finishDrawing() {
  flush();
  Uint8 pixel[4];
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
}

}  // namespace engine

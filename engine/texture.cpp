/*
 * Turns image files or raw RGBA bytes into textures whose pixels stay in main memory. Both create
 * functions check the size against a process-wide side limit, build a tightly packed pixel buffer
 * and return an autoreleased texture, so a caller that keeps it must hold a reference. Two statics
 * are shared by all textures: that limit, which can be lowered but not raised, and the version
 * counter. Backends attach their own handles, which the destructor gives back through their
 * release callbacks.
 */
#include "engine/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/log.h"

namespace engine {

namespace {

// Copies a surface of any format into tightly packed RGBA rows: a picture decoded as RGBA
// already (most of the game's art) as it is, any other converted first.
std::vector<std::uint8_t> rgbaRowsOf(SDL_Surface* surface) {
  // May be the caller's own surface rather than a copy, which decides below whether it is freed
  // here.
  SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return {};
  // Widened before multiplying, so the product is not computed in int: 8192 x 8192 x 4 is
  // 268435456 bytes.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int row = 0; row < rgba->h; ++row) {
    // The source steps by pitch, which may include padding after a row; the destination steps by
    // exactly w * 4 bytes.
    std::memcpy(pixels.data() + static_cast<std::size_t>(row) * rgba->w * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(row) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  if (rgba != surface) SDL_FreeSurface(rgba);
  return pixels;
}

// Versions are unique across all textures, so that a texture made where a freed one was (the
// same address) is never taken for it by a backend comparing frames.
unsigned nextVersion() {
  static std::atomic<unsigned> counter{0};
  return ++counter;
}

std::atomic<int>& maxSideSetting() {
  static std::atomic<int> side{Texture::kDefaultMaxSide};
  return side;
}

bool fitsMaxSide(int width, int height, const std::string& name) {
  const int side = Texture::maxSide();
  if (width <= side && height <= side) return true;
  log("Texture: \"%.80s\" is %d x %d pixels, more than the %d a side the renderer allows; refused",
      name.c_str(), width, height, side);
  return false;
}

}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> pixels, std::string name)
    : width_(width), height_(height), pixels_(std::move(pixels)), name_(std::move(name)), version_(nextVersion()) {}

Texture::~Texture() {
  // Moved out first: a release callback may call dropBackendHandle on this texture.
  std::vector<Handle> handles = std::move(handles_);
  handles_.clear();
  for (const Handle& h : handles) {
    if (h.release) h.release(h.owner, h.handle);
  }
}

Texture* Texture::createWithImageFile(const std::string& fullPath) {
  if (fullPath.empty()) {
    log("Texture: no file name given");
    return nullptr;
  }
  SDL_Surface* surface = IMG_Load(fullPath.c_str());
  if (!surface) {
    log("Texture: cannot load image \"%s\": %s", fullPath.c_str(), IMG_GetError());
    return nullptr;
  }
  if (!fitsMaxSide(surface->w, surface->h, fullPath)) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  std::vector<std::uint8_t> pixels = rgbaRowsOf(surface);
  const int width = surface->w;
  const int height = surface->h;
  SDL_FreeSurface(surface);
  // An empty buffer is how rgbaRowsOf reports a failed conversion.
  if (pixels.empty()) {
    log("Texture: cannot convert image \"%s\" to RGBA: %s", fullPath.c_str(), SDL_GetError());
    return nullptr;
  }
  auto* texture = new Texture(width, height, std::move(pixels), fullPath);
  texture->autorelease();
  return texture;
}

Texture* Texture::createWithPixels(int width, int height, const std::uint8_t* rgba, const std::string& name) {
  // Must precede the buffer size computation below, where a negative side would turn into a huge
  // unsigned count.
  if (width <= 0 || height <= 0 || !rgba) {
    log("Texture: \"%s\" has no pixels (%d x %d)", name.c_str(), width, height);
    return nullptr;
  }
  if (!fitsMaxSide(width, height, name)) return nullptr;
  std::vector<std::uint8_t> pixels(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
  auto* texture = new Texture(width, height, std::move(pixels), name);
  texture->autorelease();
  return texture;
}

int Texture::maxSide() { return maxSideSetting().load(std::memory_order_relaxed); }

void Texture::limitMaxSide(int rendererMaxSide) {
  if (rendererMaxSide <= 0) return;
  int current = maxSideSetting().load();
  // A failed exchange reloads current, so the comparison is repeated against the latest limit and
  // a concurrent lower one wins. From 8192, a call with 4096 stores 4096; a later 16384 changes
  // nothing.
  while (rendererMaxSide < current && !maxSideSetting().compare_exchange_weak(current, rendererMaxSide)) {
  }
}

bool Texture::updatePixels(const std::uint8_t* rgba) {
  if (!rgba) {
    log("Texture: no pixels given to update \"%s\"", name_.c_str());
    return false;
  }
  // The length comes from the existing buffer, so rgba must hold at least width * height * 4
  // bytes.
  std::copy(rgba, rgba + pixels_.size(), pixels_.begin());
  version_ = nextVersion();
  return true;
}

void* Texture::backendHandle(const void* owner) const {
  for (const Handle& h : handles_) {
    if (h.owner == owner) return h.handle;
  }
  return nullptr;
}

void Texture::setBackendHandle(void* owner, void* handle, HandleRelease release) {
  for (Handle& h : handles_) {
    if (h.owner == owner) {
      // The handle being replaced is not released; its owner has to free it.
      h.handle = handle;
      h.release = release;
      return;
    }
  }
  handles_.push_back({owner, handle, release});
}

void Texture::dropBackendHandle(const void* owner) {
  std::erase_if(handles_, [owner](const Handle& h) { return h.owner == owner; });
}

}  // namespace engine

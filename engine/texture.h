// A picture in memory, ready to be drawn by any renderer backend.
//
// The pixels stay in main memory (RGBA, 8 bits a channel, straight alpha, rows from the top), so a
// backend can upload them when it first draws the texture and a test can look at them. A backend
// keeps its own copy (for example an SDL_Texture) as a handle stored on the texture under the
// backend's address; the texture hands the handle back to the backend when either goes away.
//
// Sizes here are pixels. A sprite shows a texture at the content scale factor: a 64-pixel-wide
// picture is 32 points wide at factor 2.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ref.h"

namespace engine {

class Texture : public Ref {
 public:
  // Frees a backend handle when the texture dies first. `owner` is the backend that stored it.
  using HandleRelease = void (*)(void* owner, void* handle);

  // Loads a PNG (or any format SDL_image reads) from a full path. Logs and returns nullptr when the
  // file is missing or not an image.
  static Texture* createWithImageFile(const std::string& fullPath);
  // Copies `width * height` RGBA pixels, rows from the top. `name` appears in log messages.
  static Texture* createWithPixels(int width, int height, const std::uint8_t* rgba, const std::string& name);

  // The longest side in pixels any texture may have: kDefaultMaxSide, or less once a renderer
  // said it allows less. Both create functions refuse (logged) a larger picture, and text
  // labels cut what they draw to it.
  static constexpr int kDefaultMaxSide = 8192;
  static int maxSide();
  // Lowers maxSide to what a renderer allows (0 or less: the renderer names no limit).
  static void limitMaxSide(int rendererMaxSide);

  ~Texture() override;

  int pixelsWide() const { return width_; }
  int pixelsHigh() const { return height_; }
  const std::string& name() const { return name_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  // Replaces the pixels with a picture of the same size; backends upload it again.
  bool updatePixels(const std::uint8_t* rgba);
  // Changed by updatePixels; a backend compares it with the version it uploaded. No two textures
  // share a version.
  unsigned version() const { return version_; }

  // Smooth (bilinear) sampling when scaled or rotated; on by default. Pixel-exact art turns it off.
  void setLinearFilter(bool linear) { linearFilter_ = linear; }
  bool linearFilter() const { return linearFilter_; }

  // Backend handles, one per backend. The texture does not own the handle: it only calls `release`
  // when it is destroyed while the handle is still set.
  void* backendHandle(const void* owner) const;
  void setBackendHandle(void* owner, void* handle, HandleRelease release);
  // Forgets the handle without calling release (the backend freed it itself).
  void dropBackendHandle(const void* owner);

 private:
  Texture(int width, int height, std::vector<std::uint8_t> pixels, std::string name);

  struct Handle {
    void* owner;
    void* handle;
    HandleRelease release;
  };

  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  std::string name_;
  unsigned version_;
  bool linearFilter_ = true;
  std::vector<Handle> handles_;
};

}  // namespace engine

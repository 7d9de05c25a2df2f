#include "engine/texture_cache.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/autorelease_pool.h"
#include "engine/file_utils.h"
#include "engine/late_content.h"
#include "engine/log.h"

namespace engine {
namespace {

// The size a PNG file gives in its header (its first 24 bytes); false for any other file.
bool pngSize(const std::string& fullPath, int& width, int& height) {
  unsigned char head[24];
  std::FILE* file = std::fopen(fullPath.c_str(), "rb");
  if (!file) return false;
  const bool read = std::fread(head, 1, sizeof head, file) == sizeof head;
  std::fclose(file);
  static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!read || !std::equal(kSignature, kSignature + 8, head) || !std::equal(head + 12, head + 16, "IHDR")) {
    return false;
  }
  auto bigEndian = [&head](int at) {
    return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
           (std::uint32_t{head[at + 2]} << 8) | std::uint32_t{head[at + 3]};
  };
  const std::uint32_t w = bigEndian(16);
  const std::uint32_t h = bigEndian(20);
  const auto most = static_cast<std::uint32_t>(Texture::maxSide());
  if (w == 0 || h == 0 || w > most || h > most) return false;  // decoded, and refused, at once
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

TextureCache* TextureCache::sharedTextureCache() {
  static TextureCache cache;
  return &cache;
}

Texture* TextureCache::addImage(const std::string& file) {
  if (file.empty()) {
    log("TextureCache: addImage was given no file name");
    return nullptr;
  }
  int width = 0;
  int height = 0;
  if (LateContent::shared().pictureSize(file, width, height)) return waitingTexture(file, width, height);
  const std::string fullPath = FileUtils::sharedFileUtils()->fullPathForFilename(file);
  if (fullPath.empty()) return nullptr;  // FileUtils has logged the missing file.
  if (Texture* cached = textureForKey(fullPath)) return cached;
  if (decodeLater_) {
    if (Texture* standIn = decodedLater(fullPath)) return standIn;
  }
  Texture* texture = Texture::createWithImageFile(fullPath);
  if (texture) textures_[fullPath] = texture;
  return texture;
}

Texture* TextureCache::waitingTexture(const std::string& name, int width, int height) {
  const std::string file = LateContent::keyOf(name);
  auto it = waiting_.find(file);
  if (it != waiting_.end()) return it->second.get();
  Texture* texture = clearTexture(width, height, file);
  if (texture) waiting_[file] = texture;
  return texture;
}

Texture* TextureCache::clearTexture(int width, int height, const std::string& name) {
  const std::vector<std::uint8_t> clear(static_cast<std::size_t>(width) * height * 4, 0);
  return Texture::createWithPixels(width, height, clear.data(), name);
}

void TextureCache::fileArrived(const std::string& file) {
  auto it = waiting_.find(file);
  if (it == waiting_.end()) return;  // no one asked for it yet: loaded when someone does
  RefPtr<Texture> waiting = it->second;
  waiting_.erase(it);
  const std::string fullPath = FileUtils::sharedFileUtils()->fullPathForFilename(file);
  if (fullPath.empty()) return;  // FileUtils has logged the missing file.
  if (fill(*waiting, fullPath, file)) textures_[fullPath] = waiting;  // the one texture of that file from now on
}

bool TextureCache::fill(Texture& standIn, const std::string& fullPath, const std::string& name) {
  // The decoded copy is freed on return, not at the end of the frame: a host's start runs no
  // frame, and each picture would be held twice until its first.
  AutoreleasePool pool;
  RefPtr<Texture> loaded = Texture::createWithImageFile(fullPath);
  if (!loaded) return false;
  if (loaded->pixelsWide() != standIn.pixelsWide() || loaded->pixelsHigh() != standIn.pixelsHigh()) {
    log("TextureCache: \"%s\" is %d x %d, not the %d x %d expected; it stays transparent",
        name.c_str(), loaded->pixelsWide(), loaded->pixelsHigh(), standIn.pixelsWide(),
        standIn.pixelsHigh());
    return false;
  }
  return standIn.updatePixels(loaded->pixels().data());
}

Texture* TextureCache::decodedLater(const std::string& fullPath) {
  int width = 0;
  int height = 0;
  if (!pngSize(fullPath, width, height)) return nullptr;
  Texture* texture = clearTexture(width, height, fullPath);
  if (!texture) return nullptr;
  textures_[fullPath] = texture;
  toDecode_.push_back({fullPath, texture});
  return texture;
}

bool TextureCache::decodeNext() {
  while (!toDecode_.empty()) {
    const Undecoded next = std::move(toDecode_.front());
    toDecode_.pop_front();
    // A stand-in that only the queue holds any more is not decoded; one the cache let go of
    // while a sprite still shows it is.
    if (next.texture->referenceCount() > 1) {
      fill(*next.texture, next.fullPath, next.fullPath);
      return true;
    }
  }
  return false;
}

bool TextureCache::queued(const Texture* texture) const {
  return std::any_of(toDecode_.begin(), toDecode_.end(),
                     [texture](const Undecoded& entry) { return entry.texture.get() == texture; });
}

void TextureCache::addTexture(const std::string& key, Texture* texture) {
  if (!texture) {
    log("TextureCache: no texture given for key \"%s\"", key.c_str());
    return;
  }
  textures_[key] = texture;
}

Texture* TextureCache::textureForKey(const std::string& key) const {
  auto it = textures_.find(key);
  return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture* texture) {
  // Compares addresses, so a texture listed under several keys loses all of them.
  std::erase_if(textures_, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeTextureForKey(const std::string& key) { textures_.erase(key); }

void TextureCache::removeUnusedTextures() {
  // A picture waiting to be decoded is held by the queue as well.
  std::erase_if(textures_, [this](const auto& entry) {
    return entry.second->referenceCount() == (queued(entry.second.get()) ? 2u : 1u);
  });
}

void TextureCache::removeAllTextures() {
  textures_.clear();
  toDecode_.clear();
}

}  // namespace engine

#include "engine/texture_cache.h"

#include "engine/file_utils.h"
#include "engine/late_content.h"
#include "engine/log.h"

namespace engine {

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
  Texture* texture = Texture::createWithImageFile(fullPath);
  if (texture) textures_[fullPath] = texture;
  return texture;
}

Texture* TextureCache::waitingTexture(const std::string& name, int width, int height) {
  const std::string file = LateContent::keyOf(name);
  auto it = waiting_.find(file);
  if (it != waiting_.end()) return it->second.get();
  const std::vector<std::uint8_t> clear(static_cast<std::size_t>(width) * height * 4, 0);
  Texture* texture = Texture::createWithPixels(width, height, clear.data(), file);
  if (texture) waiting_[file] = texture;
  return texture;
}

void TextureCache::fileArrived(const std::string& file) {
  auto it = waiting_.find(file);
  if (it == waiting_.end()) return;  // no one asked for it yet: loaded when someone does
  RefPtr<Texture> waiting = it->second;
  waiting_.erase(it);
  const std::string fullPath = FileUtils::sharedFileUtils()->fullPathForFilename(file);
  if (fullPath.empty()) return;  // FileUtils has logged the missing file.
  RefPtr<Texture> loaded = Texture::createWithImageFile(fullPath);
  if (!loaded) return;
  if (loaded->pixelsWide() != waiting->pixelsWide() || loaded->pixelsHigh() != waiting->pixelsHigh()) {
    log("TextureCache: \"%s\" arrived at %d x %d, not the %d x %d expected; it stays transparent",
        file.c_str(), loaded->pixelsWide(), loaded->pixelsHigh(), waiting->pixelsWide(),
        waiting->pixelsHigh());
    return;
  }
  waiting->updatePixels(loaded->pixels().data());
  textures_[fullPath] = waiting;  // the one texture of that file from now on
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
  std::erase_if(textures_, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeTextureForKey(const std::string& key) { textures_.erase(key); }

void TextureCache::removeUnusedTextures() {
  std::erase_if(textures_, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace engine

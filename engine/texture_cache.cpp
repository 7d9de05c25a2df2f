/*
 * Maps keys to textures and loads an image only when its resolved path is not yet listed.
 * addImage() resolves the name first, so different names that lead to the same full path share one
 * texture. The map's references keep textures alive until one of the remove methods drops them.
 */
#include "engine/texture_cache.h"

#include "engine/file_utils.h"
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
  const std::string fullPath = FileUtils::sharedFileUtils()->fullPathForFilename(file);
  if (fullPath.empty()) return nullptr;  // FileUtils has logged the missing file.
  if (Texture* cached = textureForKey(fullPath)) return cached;
  Texture* texture = Texture::createWithImageFile(fullPath);
  // Failures are not stored, so a later call tries the file again.
  if (texture) textures_[fullPath] = texture;
  return texture;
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
  // A count of one means that only this map still refers to the texture.
  std::erase_if(textures_, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace engine

// The process-wide cache of textures, keyed by the full path of their image file (or by the key
// code gave a texture it made itself), so a picture used by many sprites is loaded once.
#pragma once

#include <deque>
#include <map>
#include <string>

#include "engine/ref.h"
#include "engine/texture.h"

namespace engine {

class TextureCache {
 public:
  static TextureCache* sharedTextureCache();

  // Finds `file` through the resource search paths and loads it once. Returns the cached texture
  // (owned by the cache) or nullptr, logged, when the file is missing or unreadable. A picture
  // that arrives later (LateContent) is a transparent texture of its size until it does.
  Texture* addImage(const std::string& file);
  // LateContent's notice that `file` is in: its waiting texture takes the file's pixels.
  void fileArrived(const std::string& file);

  // While on, a PNG picture asked for is at first a transparent texture of its size (read from
  // the file's header), and decodeNext decodes the pictures so asked, one a call, in the order
  // they were asked: a host that starts in a browser's tasks spreads the decoding of its first
  // screen's pictures over several instead of holding the page for all of them in one. Off (the
  // default), every picture is decoded when asked; pictures still waiting then wait for
  // decodeNext all the same.
  void setDecodeLater(bool later) { decodeLater_ = later; }
  // Decodes the oldest picture waiting to be decoded into its texture; false when none waits.
  bool decodeNext();
  std::size_t waitingToDecode() const { return toDecode_.size(); }
  // Registers a texture made by code under `key`, replacing any texture cached under it.
  void addTexture(const std::string& key, Texture* texture);
  // The texture cached under `key` (a full path or a code key), or nullptr. Does not load.
  Texture* textureForKey(const std::string& key) const;

  void removeTexture(Texture* texture);
  void removeTextureForKey(const std::string& key);
  // Drops every texture that nothing but the cache (and the queue of pictures to decode) holds.
  void removeUnusedTextures();
  void removeAllTextures();
  std::size_t size() const { return textures_.size(); }

 private:
  Texture* waitingTexture(const std::string& file, int width, int height);
  Texture* decodedLater(const std::string& fullPath);
  static Texture* clearTexture(int width, int height, const std::string& name);
  bool queued(const Texture* texture) const;
  // Decodes `fullPath` into `standIn`, a transparent texture of the size `name` was expected at.
  static bool fill(Texture& standIn, const std::string& fullPath, const std::string& name);

  std::map<std::string, RefPtr<Texture>> textures_;
  std::map<std::string, RefPtr<Texture>> waiting_;  // by file name: pictures not arrived yet
  bool decodeLater_ = false;
  struct Undecoded {
    std::string fullPath;
    RefPtr<Texture> texture;
  };
  std::deque<Undecoded> toDecode_;  // stand-ins to decode, oldest first
};

}  // namespace engine

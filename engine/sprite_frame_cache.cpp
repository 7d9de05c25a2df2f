/*
 * Keeps named sprite frames alive in one map for the whole process. Lookups hand out plain
 * pointers, so a caller that keeps a frame beyond its removal here needs a reference of its own.
 */
#include "engine/sprite_frame_cache.h"

#include "engine/log.h"

namespace engine {

SpriteFrameCache* SpriteFrameCache::sharedSpriteFrameCache() {
  static SpriteFrameCache cache;
  return &cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame) {
    log("SpriteFrameCache: no frame given for \"%s\"", name.c_str());
    return;
  }
  frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
  SpriteFrame* frame = findSpriteFrame(name);
  if (!frame) log("SpriteFrameCache: no sprite frame named \"%s\"", name.c_str());
  return frame;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeUnusedSpriteFrames() {
  // A count of one is the map's own reference. Each frame also holds its texture, so run this
  // before TextureCache::removeUnusedTextures() or those textures still count as used.
  std::erase_if(frames_, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void SpriteFrameCache::removeSpriteFrames() { frames_.clear(); }

}  // namespace engine

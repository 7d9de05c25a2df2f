// The process-wide table of sprite frames by name. Sheet documents fill it when they load; code
// may register frames of its own. The cache holds a reference to every frame it lists.
#pragma once

#include <map>
#include <string>

#include "engine/ref.h"
#include "engine/sprite_frame.h"

namespace engine {

class SpriteFrameCache {
 public:
  static SpriteFrameCache* sharedSpriteFrameCache();

  // Registers `frame` under `name`; a frame already listed under that name is replaced.
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);
  // The frame listed under `name`; logs and returns nullptr when there is none.
  SpriteFrame* spriteFrameByName(const std::string& name) const;
  // As spriteFrameByName, without the log line, for callers that only ask.
  SpriteFrame* findSpriteFrame(const std::string& name) const;

  void removeSpriteFrameByName(const std::string& name);
  // Drops every frame that nothing but the cache holds.
  void removeUnusedSpriteFrames();
  void removeSpriteFrames();
  std::size_t size() const { return frames_.size(); }

 private:
  std::map<std::string, RefPtr<SpriteFrame>> frames_;
};

}  // namespace engine

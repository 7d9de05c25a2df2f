// A sprite animation: frames shown one after another, each for the same delay, the whole
// sequence played `loops` times. Played on a sprite by the Animate action.
//
// loops = 0 means "forever" in sheet documents; Animate plays such an animation once, and whoever
// wants it forever wraps the action in RepeatForever.
#pragma once

#include <vector>

#include "engine/ref.h"
#include "engine/sprite_frame.h"

namespace engine {

class Animation : public Ref {
 public:
  static constexpr float kDefaultDelay = 0.1f;

  static Animation* create();
  // Null frames are logged and left out; a delay that is not positive is logged and replaced by
  // the default.
  static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay = kDefaultDelay,
                                           unsigned loops = 1);

  void addSpriteFrame(SpriteFrame* frame);
  const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
  void setDelayPerUnit(float seconds);
  float getDelayPerUnit() const { return delay_; }
  void setLoops(unsigned loops) { loops_ = loops; }
  unsigned getLoops() const { return loops_; }
  void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
  bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
  // Seconds for one pass through the frames.
  float getDuration() const { return delay_ * static_cast<float>(frames_.size()); }

 private:
  std::vector<RefPtr<SpriteFrame>> frames_;
  float delay_ = kDefaultDelay;
  unsigned loops_ = 1;
  bool restoreOriginalFrame_ = false;
};

}  // namespace engine

/*
 * Builds the frame list and timing of an animation, with the same checks whether it is filled at
 * once or frame by frame.
 */
#include "engine/animation.h"

#include "engine/log.h"

namespace engine {

Animation* Animation::create() {
  auto* animation = new Animation();
  animation->autorelease();
  return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay, unsigned loops) {
  Animation* animation = create();
  for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
  animation->setDelayPerUnit(delay);
  animation->setLoops(loops);
  return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
  if (!frame) {
    log("Animation: null sprite frame left out");
    return;
  }
  frames_.emplace_back(frame);
}

void Animation::setDelayPerUnit(float seconds) {
  // Written as a negated comparison so that NaN is caught too; seconds <= 0 would let it through.
  if (!(seconds > 0)) {
    log("Animation: delay %g s is not positive; using %g s", seconds, kDefaultDelay);
    seconds = kDefaultDelay;
  }
  delay_ = seconds;
}

}  // namespace engine

/*
 * Turns an action's progress into sprite frames. create() fixes the number of steps and the
 * duration, startWithTarget() saves the sprite's current frame, and update() maps t to an index
 * that showFrame() applies only when it changes.
 */
#include "engine/animate.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
  if (!animation || animation->getFrames().empty()) {
    log("Animate: %s", animation ? "the animation has no frames" : "no animation given");
    return nullptr;
  }
  auto* animate = new Animate();
  animate->animation_ = animation;
  animate->totalFrames_ = animation->getFrames().size() * std::max(1u, animation->getLoops());
  animate->initWithDuration(animation->getDuration() * static_cast<float>(std::max(1u, animation->getLoops())));
  animate->autorelease();
  return animate;
}

Sprite* Animate::sprite() const { return dynamic_cast<Sprite*>(getTarget()); }

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  Sprite* s = sprite();
  if (!s) {
    log("Animate: the target is not a sprite; no frames are shown");
    return;
  }
  originalFrame_ = s->displayFrame();
  // Without this reset, a run that ended on index 0, as with a single frame, would make the next
  // start skip showing it.
  shown_ = static_cast<std::size_t>(-1);
  showFrame(0);
}

void Animate::showFrame(std::size_t index) {
  if (index == shown_) return;
  Sprite* s = sprite();
  if (!s) return;
  const auto& frames = animation_->getFrames();
  // The index counts on through the loops: with 3 frames, index 4 shows frame 1.
  s->setDisplayFrame(frames[index % frames.size()].get());
  shown_ = index;
}

void Animate::update(float t) {
  // With 3 frames and 2 loops, t = 0.7 gives 4. t = 1 gives 6, one past the end, which the min
  // below brings back to 5; a negative eased t counts as 0.
  const auto index = static_cast<std::size_t>(std::floor(std::max(0.0f, t) * static_cast<float>(totalFrames_)));
  showFrame(std::min(index, totalFrames_ - 1));
}

void Animate::stop() {
  Sprite* s = sprite();
  if (s && animation_->getRestoreOriginalFrame() && originalFrame_) s->setDisplayFrame(originalFrame_.get());
  originalFrame_.reset();
  ActionInterval::stop();
}

FiniteTimeAction* Animate::reverse() const {
  std::vector<SpriteFrame*> frames;
  for (auto it = animation_->getFrames().rbegin(); it != animation_->getFrames().rend(); ++it) frames.push_back(it->get());
  Animation* backwards = Animation::createWithSpriteFrames(frames, animation_->getDelayPerUnit(), animation_->getLoops());
  backwards->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
  return create(backwards);
}

}  // namespace engine

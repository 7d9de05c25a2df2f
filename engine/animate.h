// Plays an Animation on a sprite: the action lasts frames x delay x loops (loops 0 counts as one)
// and shows frame i of the sequence from i x delay on, the last frame exactly at the end. With the
// animation's restoreOriginalFrame set, the frame the sprite had before is put back when the
// action stops (finished or removed).
#pragma once

#include "engine/action_interval.h"
#include "engine/animation.h"
#include "engine/sprite_frame.h"

namespace engine {

class Sprite;

class Animate : public ActionInterval {
 public:
  // Null, logged, for a null animation or one without frames.
  static Animate* create(Animation* animation);

  Animation* getAnimation() const { return animation_.get(); }

  // A target that is not a sprite is logged; the action then only passes its time.
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  // The same frames backwards.
  FiniteTimeAction* reverse() const override;

 private:
  Sprite* sprite() const;
  void showFrame(std::size_t index);

  RefPtr<Animation> animation_;
  RefPtr<SpriteFrame> originalFrame_;
  std::size_t totalFrames_ = 0;  // frames x loops
  std::size_t shown_ = static_cast<std::size_t>(-1);
};

}  // namespace engine

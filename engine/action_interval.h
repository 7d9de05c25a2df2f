// The base of every action that runs over a duration. Elapsed time accumulates from 0 with each
// step; update() receives elapsed / duration, and exactly 1 on the step that completes the
// duration, so every interval action ends exactly on its end values. A duration of 0 completes
// on the first step.
//
// Game code derives its own actions from this class: create with `new`, call initWithDuration,
// autorelease; override startWithTarget (call the base first) to capture start values and
// update(t) to apply progress t.
#pragma once

#include "engine/action.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
 public:
  // Steps within this many seconds of the end count as reaching it, so that a sum of frame
  // times that rounds just below the duration still ends the action on that frame.
  static constexpr float kTimeTolerance = 1e-4f;

  bool initWithDuration(float seconds);
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override;
  float getElapsed() const { return elapsed_; }

 protected:
  float elapsed_ = 0;
};

}  // namespace engine

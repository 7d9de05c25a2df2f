#include "engine/action_interval.h"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float seconds) {
  duration_ = std::max(0.0f, seconds);
  elapsed_ = 0;
  return true;
}

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0;
}

void ActionInterval::step(float dt) {
  elapsed_ += std::max(0.0f, dt);
  // Exactly 1 on the completing step: the end values are hit exactly, not approached.
  float t = isDone() ? 1.0f : elapsed_ / duration_;
  update(t);
}

bool ActionInterval::isDone() const {
  return elapsed_ + kTimeTolerance >= duration_;
}

}  // namespace engine

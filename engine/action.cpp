/*
 * Supplies the defaults of actions, which hold their target from start to stop, and Speed, which
 * forwards its calls to a retained inner action and scales only the time passed on.
 */
#include "engine/action.h"

#include <typeinfo>

#include "engine/action_interval.h"
#include "engine/log.h"

namespace engine {

void Action::startWithTarget(Node* target) {
  target_ = target;
}

void Action::stop() {
  target_ = nullptr;
}

void Action::update(float) {}

FiniteTimeAction* FiniteTimeAction::reverse() const {
  log("reverse(): action %s has no reverse", typeid(*this).name());
  return nullptr;
}

Speed* Speed::create(ActionInterval* inner, float speed) {
  if (!inner) {
    log("Speed::create: null action");
    return nullptr;
  }
  auto* action = new Speed();
  action->inner_ = inner;
  inner->retain();
  action->speed_ = speed;
  action->autorelease();
  return action;
}

Speed::~Speed() {
  if (inner_) inner_->release();
}

void Speed::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  inner_->startWithTarget(target);
}

void Speed::stop() {
  // The inner action may never have started or may have stopped already.
  if (inner_->getTarget()) inner_->stop();
  Action::stop();
}

void Speed::step(float dt) {
  // At speed 2, a frame of 0.02 s advances the inner action by 0.04 s.
  inner_->step(dt * speed_);
}

bool Speed::isDone() const {
  return inner_->isDone();
}

}  // namespace engine

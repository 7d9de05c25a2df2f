/*
 * Performs actions whose whole effect happens in one update() call, whatever progress value it
 * gets. When such an action runs by itself, step() makes that call and marks it done; a sequence,
 * spawn or repeat calls update(1) directly and does not ask isDone(). The visibility and position
 * actions change target_, so startWithTarget() has to come first, while the CallFunc family calls
 * what create() stored.
 */
#include "engine/action_instant.h"

#include "engine/log.h"
#include "engine/node.h"

namespace engine {
namespace {

template <class T>
T* finish(T* action) {
  action->autorelease();
  return action;
}

}  // namespace

void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  // Otherwise isDone() would still be true from an earlier run.
  done_ = false;
}

void ActionInstant::step(float) {
  // Set before update(), so that a callback which starts this same action again keeps the false
  // written by startWithTarget().
  done_ = true;
  update(1);
}

Show* Show::create() {
  return finish(new Show());
}
void Show::update(float) {
  target_->setVisible(true);
}
FiniteTimeAction* Show::reverse() const {
  return Hide::create();
}

Hide* Hide::create() {
  return finish(new Hide());
}
void Hide::update(float) {
  target_->setVisible(false);
}
FiniteTimeAction* Hide::reverse() const {
  return Show::create();
}

ToggleVisibility* ToggleVisibility::create() {
  return finish(new ToggleVisibility());
}
// Reads the visibility when it runs, not at start, so changes made by earlier steps of a sequence
// count.
void ToggleVisibility::update(float) {
  target_->setVisible(!target_->isVisible());
}
// Toggling undoes itself: visible, hidden, visible again.
FiniteTimeAction* ToggleVisibility::reverse() const {
  return ToggleVisibility::create();
}

Place* Place::create(const Vec2& position) {
  auto* action = new Place();
  action->position_ = position;
  return finish(action);
}
void Place::update(float) {
  target_->setPosition(position_);
}

// Null is refused here because update() calls through the target and selector without testing the
// target.
CallFunc* CallFunc::create(Ref* target, SelCallFunc selector) {
  if (!target || !selector) {
    log("CallFunc::create: null target or selector");
    return nullptr;
  }
  auto* action = new CallFunc();
  action->selectorTarget_ = target;
  action->selector_ = selector;
  return finish(action);
}

CallFunc* CallFunc::create(std::function<void()> function) {
  if (!function) {
    log("CallFunc::create: empty function");
    return nullptr;
  }
  auto* action = new CallFunc();
  action->function_ = std::move(function);
  return finish(action);
}

// A null selector_ marks the function form. Each create() fills one form and refuses an empty one,
// so the branch taken has something to call.
void CallFunc::update(float) {
  if (selector_) {
    (selectorTarget_.get()->*selector_)();
  } else {
    function_();
  }
}

CallFuncN* CallFuncN::create(Ref* target, SelCallFuncN selector) {
  if (!target || !selector) {
    log("CallFuncN::create: null target or selector");
    return nullptr;
  }
  auto* action = new CallFuncN();
  action->selectorTarget_ = target;
  action->selector_ = selector;
  return finish(action);
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
  if (!function) {
    log("CallFuncN::create: empty function");
    return nullptr;
  }
  auto* action = new CallFuncN();
  action->function_ = std::move(function);
  return finish(action);
}

// Inside a composite, target_ is the composite's own node, because composites start their children
// with their own target.
void CallFuncN::update(float) {
  if (selector_) {
    (selectorTarget_.get()->*selector_)(target_);
  } else {
    function_(target_);
  }
}

CallFuncND* CallFuncND::create(Ref* target, SelCallFuncND selector, void* data) {
  if (!target || !selector) {
    log("CallFuncND::create: null target or selector");
    return nullptr;
  }
  auto* action = new CallFuncND();
  action->selectorTarget_ = target;
  action->selector_ = selector;
  // Kept as a bare pointer, so the caller must keep the data alive for as long as the action may
  // still run.
  action->data_ = data;
  return finish(action);
}

CallFuncND* CallFuncND::create(std::function<void(Node*, void*)> function, void* data) {
  if (!function) {
    log("CallFuncND::create: empty function");
    return nullptr;
  }
  auto* action = new CallFuncND();
  action->function_ = std::move(function);
  action->data_ = data;
  return finish(action);
}

void CallFuncND::update(float) {
  if (selector_) {
    (selectorTarget_.get()->*selector_)(target_, data_);
  } else {
    function_(target_, data_);
  }
}

}  // namespace engine

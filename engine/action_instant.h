// Actions that happen at once: on their first step, or when a sequence reaches them.
#pragma once

#include <functional>

#include "engine/action.h"
#include "engine/geometry.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return done_; }

 private:
  bool done_ = false;
};

class Show : public ActionInstant {
 public:
  static Show* create();
  void update(float t) override;
  FiniteTimeAction* reverse() const override;
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  void update(float t) override;
  FiniteTimeAction* reverse() const override;
};

class ToggleVisibility : public ActionInstant {
 public:
  static ToggleVisibility* create();
  void update(float t) override;
  FiniteTimeAction* reverse() const override;
};

class Place : public ActionInstant {
 public:
  static Place* create(const Vec2& position);
  void update(float t) override;

 private:
  Vec2 position_;
};

// Calls a member of a target (retained by the action, so it stays alive until the call) or a
// function. Selector targets must be heap objects derived from Ref.
class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(Ref* target, SelCallFunc selector);
  static CallFunc* create(std::function<void()> function);
  void update(float t) override;

 private:
  RefPtr<Ref> selectorTarget_;
  SelCallFunc selector_ = nullptr;
  std::function<void()> function_;
};

// Calls back with the node the action runs on.
class CallFuncN : public ActionInstant {
 public:
  static CallFuncN* create(Ref* target, SelCallFuncN selector);
  static CallFuncN* create(std::function<void(Node*)> function);
  void update(float t) override;

 private:
  RefPtr<Ref> selectorTarget_;
  SelCallFuncN selector_ = nullptr;
  std::function<void(Node*)> function_;
};

// Calls back with the node and a data pointer (not owned, passed through untouched).
class CallFuncND : public ActionInstant {
 public:
  static CallFuncND* create(Ref* target, SelCallFuncND selector, void* data);
  static CallFuncND* create(std::function<void(Node*, void*)> function, void* data);
  void update(float t) override;

 private:
  RefPtr<Ref> selectorTarget_;
  SelCallFuncND selector_ = nullptr;
  std::function<void(Node*, void*)> function_;
  void* data_ = nullptr;
};

}  // namespace engine

// The callbacks a state carries: a target object and one of its methods, which may be virtual
// (a pointer to a virtual member dispatches to the target's override). The target is not owned:
// it is the machine's owner, which outlives the machine.
#pragma once

#include "engine/ref.h"

// A method without arguments (a state's enter and exit).
struct FSMCallback {
  engine::Ref* target = nullptr;
  engine::SelCallFunc selector = nullptr;

  FSMCallback() = default;
  FSMCallback(engine::Ref* t, engine::SelCallFunc s) : target(t), selector(s) {}
  explicit operator bool() const { return target != nullptr && selector != nullptr; }
  void operator()() const {
    if (*this) (target->*selector)();
  }
};

// A method taking seconds (a state's execute, a listener's event number as a float).
struct FSMFloatCallback {
  engine::Ref* target = nullptr;
  engine::SelSchedule selector = nullptr;

  FSMFloatCallback() = default;
  FSMFloatCallback(engine::Ref* t, engine::SelSchedule s) : target(t), selector(s) {}
  explicit operator bool() const { return target != nullptr && selector != nullptr; }
  void operator()(float value) const {
    if (*this) (target->*selector)(value);
  }
};

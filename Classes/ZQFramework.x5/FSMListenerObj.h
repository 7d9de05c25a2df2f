// A state event listener: a target and its method taking the event number as a float.
// The target is not owned (it outlives its registration).
#pragma once

#include "ZQFramework.x5/FSMCallback.h"
#include "engine/ref.h"

class FSMListenerObj : public engine::Ref {
 public:
  static FSMListenerObj* create(engine::Ref* target, engine::SelSchedule selector);
  ~FSMListenerObj() override = default;

  void notify(int event) const { callback(static_cast<float>(event)); }

  FSMFloatCallback callback;
};

// One state held by a machine (FSM): name, parent, duration, next state and its three callbacks.
#pragma once

#include <string>

#include "ZQFramework.x5/NewFSMState.h"
#include "engine/ref.h"

class FSMState : public engine::Ref {
 public:
  // An auto-released state with the fields of `record`.
  static FSMState* newState(const NewFSMState& record);
  // The empty record: empty texts, duration -1 and no callbacks.
  static NewFSMState newFSMStateEmpty();

  ~FSMState() override = default;
  // Empty texts, duration -1, no callbacks.
  void init();

  void performOnEnter() const { onEnter(); }
  void performOnExecute(float dt) const { onExecute(dt); }
  void performOnExit() const { onExit(); }

  std::string stateName;
  std::string parentName;
  float duration = -1.0f;
  std::string nextStateName;
  FSMCallback onEnter;
  FSMFloatCallback onExecute;
  FSMCallback onExit;
};

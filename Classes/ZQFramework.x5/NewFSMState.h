// The description of a state before it exists: the owner fills one in, hands it to
// FSMState::newState and reuses it for the next state. Copied and assigned by value.
#pragma once

#include <string>

#include "ZQFramework.x5/FSMCallback.h"

struct NewFSMState {
  std::string stateName;
  std::string parentName;     // empty for a top-level state
  float duration = -1.0f;     // seconds until the state exits by itself; negative: never
  std::string nextStateName;  // where a timed exit goes; empty: to the parent
  FSMCallback onEnter;
  FSMFloatCallback onExecute;  // called with the elapsed seconds of the tick
  FSMCallback onExit;
};

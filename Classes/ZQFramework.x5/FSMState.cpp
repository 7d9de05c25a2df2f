/*
 * Copies a plain record into an auto-released state, so later edits to the record do not reach it.
 */
#include "ZQFramework.x5/FSMState.h"

FSMState* FSMState::newState(const NewFSMState& record) {
  auto* state = new FSMState();
  state->stateName = record.stateName;
  state->parentName = record.parentName;
  state->duration = record.duration;
  state->nextStateName = record.nextStateName;
  state->onEnter = record.onEnter;
  state->onExecute = record.onExecute;
  state->onExit = record.onExit;
  state->autorelease();
  return state;
}

NewFSMState FSMState::newFSMStateEmpty() {
  return NewFSMState{};
}

// FSM::tick ends only states with a duration of 0 or more, so -1 means no time limit.
void FSMState::init() {
  stateName.clear();
  parentName.clear();
  duration = -1.0f;
  nextStateName.clear();
  onEnter = {};
  onExecute = {};
  onExit = {};
}

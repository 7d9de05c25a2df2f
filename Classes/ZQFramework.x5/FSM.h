// The framework's hierarchical state machine. States are named and may be nested (a parent stays
// active while any of its children is current), may run out after a fixed time and move on to a
// named next state, and carry enter / execute / exit callbacks. The owner ticks the machine once
// per frame. Callbacks may change state from inside a tick or a change (re-entrantly).
//
// Events sent to listeners ("*" hears every state, a state name only that state):
//   0  after a state has been entered (to the new state's listener)
//   1  just before changeSingleState leaves the current state (to the old state's listener)
//   2  after exitState has moved on (to the listener of the state current afterwards)
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ZQFramework.x5/FSMListenerObj.h"
#include "ZQFramework.x5/FSMState.h"
#include "ZQFramework.x5/FSMTransitionState.h"
#include "engine/ref.h"

namespace engine {
class Node;
}

class FSM : public engine::Ref {
 public:
  // Longest parent chain, and longest changeState path, the machine follows.
  static constexpr int kMaxDepth = 30;

  // An auto-released, initialised machine (the owner retains it).
  static FSM* create();
  ~FSM() override;
  virtual bool init();

  // Stores the state under its name, replacing a state of the same name.
  void addState(FSMState* state);
  void removeState(const std::string& name);
  // The state of that name, or nullptr (reported).
  FSMState* getStateByName(const std::string& name);
  FSMState* getCurrentState() const { return currentState.get(); }
  std::string getCurrentStateName() const;
  // True when the current state or one of its ancestors has that name.
  bool isStateActive(const std::string& name) const;

  // changeSingleState(name), then runs the machine.
  void setInitialState(const std::string& name);
  void tick(float dt);
  void pause(bool paused) { isRunning = !paused; }

  // Moves to any state, exiting and entering the levels of the hierarchy on the way.
  void changeState(const std::string& name);
  // One step: to a sibling, to the parent or to a child.
  void changeSingleState(const std::string& name);
  // The current state ends: to its next state, else its parent, else the machine stops.
  void exitState();
  // Enters a state as an interruption (the current one is not exited) / returns from it.
  void pushState(const std::string& name);
  void popState();

  // One listener per name ("*" for every state); an empty name is ignored.
  void addStateEventListener(const std::string& name, engine::Ref* target,
                             engine::SelSchedule selector);
  // Removes the listener registered under name (target and selector are not compared).
  void removeStateEventListener(const std::string& name, engine::Ref* target,
                                engine::SelSchedule selector);
  // The "*" listener, then the current state's listener, with the event number.
  void fireEventToListener(int event);

  // Calls exitState once the level-document path movement of `sprite` has ended a pass (a state
  // that lasts exactly as long as a path movement), through the notification centre. The machine
  // stops listening after that one call; a second wait replaces the first. The sprite is not
  // retained and need not outlive the wait.
  void exitStateWhenLHPathMovementHasEnded(engine::Node* sprite);

  std::vector<engine::RefPtr<FSMTransitionState>> transitionStack;
  bool isRunning = false;
  float stateTime = 0.0f;
  // The innermost active state; held so that removing it from the machine cannot leave it dangling.
  engine::RefPtr<FSMState> currentState;

 private:
  FSMState* findState(const std::string& name) const;
  // name, its parent, its grandparent ... (defined states only, at most kMaxDepth).
  std::vector<std::string> chainFrom(const std::string& name) const;
  void onPathMovementEnded(engine::Ref* sprite);
  void stopWaitingForPath();

  std::map<std::string, engine::RefPtr<FSMState>> states_;
  std::map<std::string, engine::RefPtr<FSMListenerObj>> listeners_;
  engine::Node* pathSprite_ = nullptr;  // not owned, never dereferenced: the sprite waited for
};

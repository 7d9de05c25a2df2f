#include "ZQFramework.x5/FSM.h"

#include <algorithm>

#include "ZQFramework.x5/ZQAssert.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/notification_center.h"
#include "leveldoc/level_sprite.h"

FSM* FSM::create() {
  return engine::initialized(new FSM());
}

FSM::~FSM() {
  // A pending path subscription must not call back into a destroyed machine.
  stopWaitingForPath();
  states_.clear();
  listeners_.clear();
  transitionStack.clear();
}

bool FSM::init() {
  states_.clear();
  listeners_.clear();
  transitionStack.clear();
  transitionStack.reserve(kMaxDepth);
  isRunning = false;
  stateTime = 0.0f;
  currentState = nullptr;
  return true;
}

void FSM::addState(FSMState* state) {
  if (!state) {
    ZQ_ASSERT_FAILED("addState: state cannot be NULL");
    return;
  }
  states_[state->stateName] = engine::RefPtr<FSMState>(state);
}

void FSM::removeState(const std::string& name) {
  if (name.empty()) {
    ZQ_ASSERT_FAILED("removeState: stateName cannot be NULL");
    return;
  }
  states_.erase(name);
}

FSMState* FSM::findState(const std::string& name) const {
  auto it = states_.find(name);
  return it == states_.end() ? nullptr : it->second.get();
}

FSMState* FSM::getStateByName(const std::string& name) {
  FSMState* state = findState(name);
  if (!state) ZQ_ASSERT_FAILED("getStateByName: state not found");
  return state;
}

std::string FSM::getCurrentStateName() const {
  return currentState ? currentState->stateName : std::string();
}

bool FSM::isStateActive(const std::string& name) const {
  const FSMState* state = currentState.get();
  for (int depth = 0; state && depth < kMaxDepth; ++depth) {
    if (state->stateName == name) return true;
    state = findState(state->parentName);
  }
  return false;
}

void FSM::setInitialState(const std::string& name) {
  if (name.empty()) {
    ZQ_ASSERT_FAILED("setInitialState: stateName cannot be NULL");
    return;
  }
  changeSingleState(name);
  pause(false);
}

void FSM::tick(float dt) {
  if (!currentState || !isRunning) return;
  stateTime += dt;
  // Keep the state alive through its own callback, which may remove or replace it.
  engine::RefPtr<FSMState> executing = currentState;
  executing->performOnExecute(dt);
  // The callback may have changed state: the duration test reads the state current now.
  if (currentState && currentState->duration >= 0.0f && stateTime > currentState->duration) {
    exitState();
  }
}

void FSM::exitState() {
  if (!currentState) {
    ZQ_ASSERT_FAILED("exitState: currentState cannot be nil");
    return;
  }
  engine::RefPtr<FSMState> leaving = currentState;
  if (!leaving->nextStateName.empty()) {
    changeSingleState(leaving->nextStateName);
  } else if (!leaving->parentName.empty()) {
    changeSingleState(leaving->parentName);
  } else {
    pause(true);
  }
  fireEventToListener(2);
}

void FSM::changeSingleState(const std::string& name) {
  if (name.empty()) {
    // No state can carry the empty name: going on could only lose the current state.
    ZQ_ASSERT_FAILED("changeSingleState: stateName cannot be NULL");
    return;
  }
  bool enter = true;
  if (currentState) {
    if (name == currentState->stateName) return;
    engine::RefPtr<FSMState> current = currentState;
    FSMState* target = findState(name);
    if (!target) {
      ZQ_ASSERT_FAILED("changeSingleState: not defined");
      fireEventToListener(1);
    } else if (current->parentName == target->parentName) {
      // Siblings (two top-level states share the empty parent).
      fireEventToListener(1);
      current->performOnExit();
    } else if (current->parentName == target->stateName) {
      // To the parent, which is active already.
      fireEventToListener(1);
      current->performOnExit();
      enter = false;
    } else if (target->parentName == current->stateName) {
      // To a child: the current state stays active.
      fireEventToListener(1);
    } else {
      engine::log("Invalid State move %s -> %s", current->stateName.c_str(), name.c_str());
      ZQ_ASSERT_FAILED("Invalid State move");
      return;
    }
  }
  currentState = engine::RefPtr<FSMState>(findState(name));
  if (!currentState) {
    engine::log("changeSingleState: %s not defined", name.c_str());
    ZQ_ASSERT_FAILED("changeSingleState: not defined");
    return;
  }
  engine::RefPtr<FSMState> entered = currentState;
  if (enter) entered->performOnEnter();
  stateTime = 0.0f;
  fireEventToListener(0);
}

std::vector<std::string> FSM::chainFrom(const std::string& name) const {
  std::vector<std::string> chain;
  const FSMState* state = findState(name);
  while (state) {
    if (static_cast<int>(chain.size()) == kMaxDepth) {
      engine::log("FSM: the parents of %s nest deeper than %d states", name.c_str(), kMaxDepth);
      break;
    }
    chain.push_back(state->stateName);
    state = findState(state->parentName);
  }
  return chain;
}

void FSM::changeState(const std::string& name) {
  if (name.empty()) ZQ_ASSERT_FAILED("changeState: stateName cannot be nil");
  if (!currentState) ZQ_ASSERT_FAILED("changeState: currentState cannot be nil");
  if (!name.empty() && !findState(name)) ZQ_ASSERT_FAILED("changeState: stateName not defined");

  // A: the target and its ancestors; a common ancestor is blanked and stays active.
  std::vector<std::string> target = chainFrom(name);
  std::vector<std::string> path;
  for (const std::string& active : chainFrom(getCurrentStateName())) {
    auto common = std::find(target.begin(), target.end(), active);
    if (common == target.end()) {
      path.push_back(active);
      continue;
    }
    // The target itself on the current chain (the current state or an ancestor): climb to it.
    // Blanking it like any other common ancestor would leave the machine where it was.
    if (active == name) path.push_back(active);
    common->clear();
  }
  for (auto it = target.rbegin(); it != target.rend(); ++it) {
    if (!it->empty()) path.push_back(*it);
  }
  if (static_cast<int>(path.size()) > kMaxDepth) {
    engine::log("changeState: path of %d steps cut to %d", static_cast<int>(path.size()),
                kMaxDepth);
    path.resize(kMaxDepth);
  }
  const int count = static_cast<int>(path.size());
  for (int i = 0; i < count; ++i) {
    engine::debugLog("TranserverStack %d/%d %s", i, count, path[static_cast<size_t>(i)].c_str());
    changeSingleState(path[static_cast<size_t>(i)]);
  }
}

void FSM::pushState(const std::string& name) {
  FSMState* state = findState(name);
  if (!state) {
    ZQ_ASSERT_FAILED("pushState: not defined");
    return;
  }
  transitionStack.emplace_back(FSMTransitionState::create(getCurrentStateName(), name));
  currentState = engine::RefPtr<FSMState>(state);
  engine::RefPtr<FSMState> entered = currentState;
  entered->performOnEnter();
  stateTime = 0.0f;
}

void FSM::popState() {
  if (transitionStack.empty()) {
    ZQ_ASSERT_FAILED("popState: no state to pop");
    return;
  }
  engine::RefPtr<FSMTransitionState> entry = transitionStack.back();
  transitionStack.pop_back();
  // Leave every state entered since the push, up to and including the pushed one.
  bool reached = true;
  for (int depth = 0; currentState && currentState->stateName != entry->toStateName; ++depth) {
    engine::RefPtr<FSMState> leaving = currentState;
    leaving->performOnExit();
    FSMState* parent = findState(leaving->parentName);
    if (!parent || depth == kMaxDepth) {
      ZQ_ASSERT_FAILED("popState: cannot pop back the same state ");
      reached = false;
      break;
    }
    currentState = engine::RefPtr<FSMState>(parent);
  }
  if (reached && currentState) {
    engine::RefPtr<FSMState> leaving = currentState;
    leaving->performOnExit();
  }
  // The interrupted state was never left: no enter, and its time keeps running.
  currentState = engine::RefPtr<FSMState>(findState(entry->fromStateName));
}

void FSM::addStateEventListener(const std::string& name, engine::Ref* target,
                                engine::SelSchedule selector) {
  if (name.empty()) return;
  listeners_[name] = engine::RefPtr<FSMListenerObj>(FSMListenerObj::create(target, selector));
}

void FSM::removeStateEventListener(const std::string& name, engine::Ref* /*target*/,
                                   engine::SelSchedule /*selector*/) {
  listeners_.erase(name);
}

void FSM::fireEventToListener(int event) {
  // Copies: a listener may replace or remove listeners while it runs.
  auto all = listeners_.find("*");
  if (all != listeners_.end()) {
    engine::RefPtr<FSMListenerObj> listener = all->second;
    listener->notify(event);
  }
  auto own = listeners_.find(getCurrentStateName());
  if (own != listeners_.end() && own->first != "*") {
    engine::RefPtr<FSMListenerObj> listener = own->second;
    listener->notify(event);
  }
}

void FSM::exitStateWhenLHPathMovementHasEnded(engine::Node* sprite) {
  if (!sprite) {
    ZQ_ASSERT_FAILED("exitStateWhenLHPathMovementHasEnded: sprite cannot be NULL");
    return;
  }
  // One path at a time: a new wait replaces an earlier one.
  stopWaitingForPath();
  pathSprite_ = sprite;
  engine::NotificationCenter::sharedNotificationCenter()->addObserver(
      this, callfuncO_selector(FSM::onPathMovementEnded), leveldoc::kPathMovementEndedNotification,
      sprite);
}

void FSM::stopWaitingForPath() {
  if (!pathSprite_) return;
  pathSprite_ = nullptr;
  engine::NotificationCenter::sharedNotificationCenter()->removeObserver(
      this, leveldoc::kPathMovementEndedNotification);
}

void FSM::onPathMovementEnded(engine::Ref* /*sprite*/) {
  stopWaitingForPath();
  exitState();
}

/*
 * Records both ends of a push by name, so popState looks the states up again.
 */
#include "ZQFramework.x5/FSMTransitionState.h"

FSMTransitionState* FSMTransitionState::create(const std::string& from, const std::string& to) {
  auto* entry = new FSMTransitionState();
  entry->fromStateName = from;
  entry->toStateName = to;
  entry->autorelease();
  return entry;
}

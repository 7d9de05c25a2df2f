// One entry of a machine's push stack: the state that was current when pushState ran, and the
// state pushState entered.
#pragma once

#include <string>

#include "engine/ref.h"

class FSMTransitionState : public engine::Ref {
 public:
  static FSMTransitionState* create(const std::string& from, const std::string& to);
  ~FSMTransitionState() override = default;

  std::string fromStateName;
  std::string toStateName;
};

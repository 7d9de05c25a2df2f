#include "desktop/fixed_step.h"

#include <algorithm>

namespace host {

int FixedStep::advance(double seconds) {
  if (seconds > 0) owed_ += seconds;
  int steps = 0;
  while (due() && steps < maxSteps_) {
    owed_ -= step_;
    ++steps;
  }
  // Behind by more than the steps allowed: the rest is dropped, and the next step is a whole
  // step away.
  if (due()) owed_ = 0;
  return steps;
}

double FixedStep::untilNextStep() const { return due() ? 0 : step_ - slack_ - owed_; }

}  // namespace host

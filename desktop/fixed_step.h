// The fixed-step clock of the window: real time comes in as it passes, whole game steps of a
// fixed length go out, never more than a few per pass, so a slow pass slows the game rather than
// making it jump or fall ever further behind.
//
// A step is due a little early (by `slack`): a display that paces the loop at the step's own rate
// hands in passes a hair shorter or longer than a step, and without the slack a pass a hair short
// would draw nothing and the next display refresh would be missed. Game time still follows real
// time on average: a step taken early is owed back by the next ones.
#pragma once

namespace host {

class FixedStep {
 public:
  // `step` seconds of game time per step; at most `maxSteps` steps per advance(). The first
  // advance() gives one step at once (a window shows its first frame without waiting).
  FixedStep(double step, int maxSteps, double slack)
      : step_(step), maxSteps_(maxSteps), slack_(slack), owed_(step) {}

  // Adds `seconds` of real time (negative counts as none); returns the steps now due, 0 to
  // maxSteps. Time beyond maxSteps steps is dropped.
  int advance(double seconds);
  // Real time until the next step is due, seconds (0 when one is due now).
  double untilNextStep() const;

 private:
  bool due() const { return owed_ >= step_ - slack_; }

  double step_;
  int maxSteps_;
  double slack_;
  double owed_;  // real time not yet turned into steps; down to -slack after an early step
};

}  // namespace host

// The window's fixed-step clock: whole 1/60 s steps out of real time, a few at most per pass.
#include "desktop/fixed_step.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kStep = 1.0 / 60;
constexpr double kSlack = 0.002;

std::vector<int> stepsFor(const std::vector<double>& passes) {
  host::FixedStep clock(kStep, 4, kSlack);
  std::vector<int> steps;
  for (double seconds : passes) steps.push_back(clock.advance(seconds));
  return steps;
}

TEST(FixedStep, RealTimeBecomesWholeStepsAtMostFourAPass) {
  // The first pass draws at once; a pass a hair short of a step still steps (a display pacing
  // the loop); short passes add up; a stall catches up four steps and drops the rest.
  EXPECT_EQ(stepsFor({0, kStep, kStep - 0.001, kStep + 0.001}), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(stepsFor({0, 0.005, 0.005, 0.005, 0.005}), (std::vector<int>{1, 0, 0, 1, 0}));
  EXPECT_EQ(stepsFor({0, 2.0, 0.001, kStep}), (std::vector<int>{1, 4, 0, 1}));
  EXPECT_EQ(stepsFor({0, -1.0, 2.5 * kStep}), (std::vector<int>{1, 0, 2}));
}

TEST(FixedStep, GameTimeFollowsRealTimeOnAverage) {
  // Passes at a 59 Hz display for ten seconds: the game takes one step per pass, and now and then
  // two, ending within a step of real time.
  host::FixedStep clock(kStep, 4, kSlack);
  int steps = clock.advance(0) - 1;  // the first, free step
  const int passes = 590;
  for (int i = 0; i < passes; ++i) steps += clock.advance(1.0 / 59);
  EXPECT_NEAR(steps * kStep, passes / 59.0, kStep);
  EXPECT_GT(clock.untilNextStep(), -1e-12);
  EXPECT_LE(clock.untilNextStep(), kStep);
}

}  // namespace

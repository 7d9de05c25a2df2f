/*
 * Compares the easing curves with values known in advance. A table gives each curve its expected
 * value at t = 0.5, and one loop checks start, end and middle: the ends exactly, the middle within
 * 1e-5. Further tests cover what three points can't show, namely where the bounces touch, how far
 * the back curves overshoot and whether in-out curves are symmetric.
 */
#include "engine/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace easing = engine::easing;

namespace {

struct Curve {
  std::string name;
  std::function<float(float)> f;
  float atHalf;  // known value at t = 0.5
};

// Curves that take a second parameter are wrapped in lambdas so that all fit one signature.
// easeOut is not the mirror of easeIn: at rate 2 it gives the square root of 0.5, about 0.707,
// where mirroring 0.25 would give 0.75.
std::vector<Curve> curves() {
  return {
      {"easeIn2", [](float t) { return easing::easeIn(t, 2); }, 0.25f},
      {"easeOut2", [](float t) { return easing::easeOut(t, 2); }, std::sqrt(0.5f)},
      {"easeInOut3", [](float t) { return easing::easeInOut(t, 3); }, 0.5f},
      {"sineIn", easing::sineIn, 1 - std::sqrt(0.5f)},
      {"sineOut", easing::sineOut, std::sqrt(0.5f)},
      {"sineInOut", easing::sineInOut, 0.5f},
      {"exponentialIn", easing::exponentialIn, 1 / 32.0f},
      {"exponentialOut", easing::exponentialOut, 1 - 1 / 32.0f},
      {"exponentialInOut", easing::exponentialInOut, 0.5f},
      // 2^-5 * sin((0.5 - 0.075) * 2 pi / 0.3) + 1, the sine being sin(5 pi / 6) = 0.5.
      {"elasticOut", [](float t) { return easing::elasticOut(t, 0.3f); }, 1 + 0.5f / 32},
      {"elasticIn", [](float t) { return easing::elasticIn(t, 0.3f); }, -0.5f / 32},
      {"elasticInOut", [](float t) { return easing::elasticInOut(t, 0.3f); }, 0.5f},
      {"bounceOut", easing::bounceOut, 0.765625f},
      {"bounceIn", easing::bounceIn, 0.234375f},
      {"bounceInOut", easing::bounceInOut, 0.5f},
      {"backIn", easing::backIn, 0.25f * (2.70158f * 0.5f - 1.70158f)},
      {"backOut", easing::backOut, 1 + 0.25f * (2.70158f * -0.5f + 1.70158f)},
      {"backInOut", easing::backInOut, 0.5f},
  };
}

}  // namespace

TEST(Easing, EveryCurveStartsAndEndsExactlyAndHitsItsKnownMiddle) {
  for (const Curve& c : curves()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.f(0.0f), 0.0f);
    EXPECT_EQ(c.f(1.0f), 1.0f);
    EXPECT_NEAR(c.f(0.5f), c.atHalf, 1e-5f);
  }
}

TEST(Easing, BounceOutTouchesOneAtEachBounceAndBackOvershoots) {
  // The first parabola lands at t = 1 / 2.75.
  EXPECT_NEAR(easing::bounceOut(1 / 2.75f), 1.0f, 1e-5f);
  EXPECT_NEAR(easing::bounceOut(2 / 2.75f), 1.0f, 1e-5f);
  // The peak is taken from 101 samples, so it may miss the true maximum slightly; the tolerance of
  // 0.005 allows for that.
  float peak = 0;
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, easing::backOut(i / 100.0f));
  EXPECT_NEAR(peak, 1.1f, 0.005f);
  EXPECT_LT(easing::backIn(0.2f), 0.0f);
}

TEST(Easing, InOutCurvesAreSymmetric) {
  // Each t lies below 0.5 and its partner 1 - t above it, so every pair compares the first half of
  // a curve with the second.
  for (float t : {0.1f, 0.25f, 0.4f}) {
    EXPECT_NEAR(easing::sineInOut(t) + easing::sineInOut(1 - t), 1.0f, 1e-5f);
    EXPECT_NEAR(easing::bounceInOut(t) + easing::bounceInOut(1 - t), 1.0f, 1e-5f);
    EXPECT_NEAR(easing::backInOut(t) + easing::backInOut(1 - t), 1.0f, 1e-5f);
    EXPECT_NEAR(easing::exponentialInOut(t) + easing::exponentialInOut(1 - t), 1.0f, 1e-5f);
  }
}

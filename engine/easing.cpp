/*
 * Computes eased progress from plain progress with stateless formulas. Each curve first asks
 * atEnd() about the two ends and evaluates its formula only in between. Apart from sineInOut(),
 * the in-out curves treat the halves separately and meet at 0.5.
 */
#include "engine/easing.h"

#include <cmath>
#include <numbers>

namespace engine::easing {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;

// Every curve passes 0 and 1 through exactly, whatever its formula rounds to there.
bool atEnd(float t, float& result) {
  // `result` is written only when this returns true, so callers may read their uninitialised
  // variable only then.
  if (t == 0.0f || t == 1.0f) {
    result = t;
    return true;
  }
  return false;
}

}  // namespace

float easeIn(float t, float rate) {
  float r;
  return atEnd(t, r) ? r : std::pow(t, rate);
}

float easeOut(float t, float rate) {
  float r;
  return atEnd(t, r) ? r : std::pow(t, 1 / rate);
}

float easeInOut(float t, float rate) {
  float r;
  if (atEnd(t, r)) return r;
  // Each half runs over its own 0..1: at rate 2, t = 0.25 gives 0.5 * 0.25 = 0.125 and t = 0.75
  // gives the mirrored 0.875.
  float doubled = t * 2;
  if (doubled < 1) return 0.5f * std::pow(doubled, rate);
  return 1.0f - 0.5f * std::pow(2 - doubled, rate);
}

float sineIn(float t) {
  float r;
  return atEnd(t, r) ? r : 1 - std::cos(t * kPi / 2);
}

float sineOut(float t) {
  float r;
  return atEnd(t, r) ? r : std::sin(t * kPi / 2);
}

float sineInOut(float t) {
  float r;
  return atEnd(t, r) ? r : -0.5f * (std::cos(kPi * t) - 1);
}

float exponentialIn(float t) {
  float r;
  // At t = 0 the formula alone would give 2^-10, about 0.001, not 0.
  return atEnd(t, r) ? r : std::pow(2.0f, 10 * (t - 1));
}

float exponentialOut(float t) {
  float r;
  return atEnd(t, r) ? r : 1 - std::pow(2.0f, -10 * t);
}

float exponentialInOut(float t) {
  float r;
  if (atEnd(t, r)) return r;
  float doubled = t * 2;
  if (doubled < 1) return 0.5f * std::pow(2.0f, 10 * (doubled - 1));
  return 0.5f * (2 - std::pow(2.0f, -10 * (doubled - 1)));
}

float elasticIn(float t, float period) {
  float r;
  if (atEnd(t, r)) return r;
  // The quarter-period shift puts the sine at -1 when u is 0, so the curve arrives at 1. The
  // period is a divisor and must not be 0.
  float shift = period / 4;
  float u = t - 1;
  return -std::pow(2.0f, 10 * u) * std::sin((u - shift) * 2 * kPi / period);
}

float elasticOut(float t, float period) {
  float r;
  if (atEnd(t, r)) return r;
  float shift = period / 4;
  return std::pow(2.0f, -10 * t) * std::sin((t - shift) * 2 * kPi / period) + 1;
}

float elasticInOut(float t, float period) {
  float r;
  if (atEnd(t, r)) return r;
  float shift = period / 4;
  float u = t * 2 - 1;
  float wave = std::sin((u - shift) * 2 * kPi / period);
  if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * wave;
  return 0.5f * std::pow(2.0f, -10 * u) * wave + 1;
}

float bounceOut(float t) {
  float r;
  if (atEnd(t, r)) return r;
  // Four parabolas, each bounce lower than the one before.
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    // Recentres t on the middle of this arc, where the value dips to 0.75; at both edges the arc
    // is back at 1.
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

float bounceIn(float t) {
  float r;
  // bounceOut() turned around in both time and value.
  return atEnd(t, r) ? r : 1 - bounceOut(1 - t);
}

float bounceInOut(float t) {
  float r;
  if (atEnd(t, r)) return r;
  if (t < 0.5f) return 0.5f * bounceIn(t * 2);
  return 0.5f * bounceOut(t * 2 - 1) + 0.5f;
}

float backIn(float t) {
  float r;
  if (atEnd(t, r)) return r;
  // Negative early on, which is the pull back: t = 0.5 gives about -0.088.
  return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

float backOut(float t) {
  float r;
  if (atEnd(t, r)) return r;
  float u = t - 1;
  return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
}

float backInOut(float t) {
  float r;
  if (atEnd(t, r)) return r;
  // Each half is scaled down by 0.5, so a larger constant is needed to keep the overshoot near 10
  // %.
  constexpr float s = kBackOvershoot * 1.525f;
  float doubled = t * 2;
  if (doubled < 1) return 0.5f * doubled * doubled * ((s + 1) * doubled - s);
  doubled -= 2;
  return 0.5f * (doubled * doubled * ((s + 1) * doubled + s) + 2);
}

}  // namespace engine::easing

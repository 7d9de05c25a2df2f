/*
 * Scales draws of the C library's 48-bit generator into bounded numbers and does plane geometry in
 * floats. The random functions share one helper, which seeds from the clock first if nothing has
 * seeded yet. Generator and seeded flag are process-wide, so adding or reordering a draw changes
 * the results that follow in a seeded run.
 */
#include "ZQFramework.x5/ZQMath.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

bool g_seeded = false;

// The next non-negative draw of the 48-bit generator.
long nextDraw() {
  ZQMath::setRandomSeed();
  return lrand48();
}

}  // namespace

void ZQMath::setRandomSeed() {
  if (g_seeded) return;
  srand48(static_cast<long>(std::time(nullptr)));
  g_seeded = true;
}

void ZQMath::setSeed(int seed) {
  srand48(seed);
  // Without the flag the next draw would replace this seed with the clock.
  g_seeded = true;
}

void ZQMath::resetRandomSeed() {
  g_seeded = false;
}

bool ZQMath::isSeeded() {
  return g_seeded;
}

int ZQMath::RandomIntStartAtendAt(int a, int b) {
  long r = nextDraw();
  // In 64 bits, so that extreme ends cannot overflow; the result lies between a and b.
  const double width = static_cast<double>(static_cast<long long>(b) - a + 1);
  // The fraction stays below 1, so the cast never reaches width: for 1 to 3, remainder 9999 gives
  // 2.9997, cut to 2, result 3. Ranges wider than 10000 leave some integers unreachable.
  const auto step = static_cast<long long>(static_cast<double>(r % 10000) / 10000.0 * width);
  return static_cast<int>(a + step);
}

float ZQMath::RandomFloatStartAtendAt(float a, float b) {
  long r = nextDraw();
  return static_cast<float>(static_cast<double>(r % 10001) / 10000.0 * (b - a) + a);
}

float ZQMath::RandomFloatStartAtwithLength(float a, float length) {
  long r = nextDraw();
  return static_cast<float>(static_cast<double>(r % 10001) / 10000.0 * length + a);
}

bool ZQMath::RandomBoolean() {
  return RandomIntStartAtendAt(0, 1) == 0;
}

float ZQMath::convertToDegreeFromRaidan(float radians) {
  return radians * 180.0f / kPi;
}

float ZQMath::convertToRaidanFromDegree(float degrees) {
  return degrees * kPi / 180.0f;
}

float ZQMath::degreesFromPointtoPoint(engine::Vec2 from, engine::Vec2 to) {
  // With x passed before y the angle starts at +y and grows clockwise. A target straight left
  // gives -90 degrees, which the next line turns into 270.
  float radians = std::atan2(to.x - from.x, to.y - from.y);
  if (radians < 0.0f) radians += 2.0f * kPi;
  float degrees = convertToDegreeFromRaidan(radians);
  // 2pi - tiny rounds up to exactly 360 in float; the bearing stays in [0, 360).
  return degrees >= 360.0f ? 0.0f : degrees;
}

engine::Vec2 ZQMath::pointFromPointatDistanceatDegree(engine::Vec2 p, float distance,
                                                      float degree) {
  float radians = convertToRaidanFromDegree(degree);
  return engine::Vec2{p.x + std::sin(radians) * distance, p.y + std::cos(radians) * distance};
}

float ZQMath::distanceFromPointtoPoint(engine::Vec2 a, engine::Vec2 b) {
  float dx = a.x - b.x;
  float dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

engine::Vec2 ZQMath::midPointFromPointtoPoint(engine::Vec2 a, engine::Vec2 b) {
  return engine::Vec2{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
}

float ZQMath::distanceFromPointtoLine(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
  if (b.x - a.x == 0.0f) return std::fabs(b.x - p.x);
  float m = (b.y - a.y) / (b.x - a.x);
  return std::fabs(m * p.x - p.y + (a.y - m * a.x)) / std::sqrt(m * m + 1.0f);
}

engine::Vec2 ZQMath::intersectionOfLinesFromPoints(engine::Vec2 p1, engine::Vec2 p2,
                                                   engine::Vec2 p3, engine::Vec2 p4) {
  // Each line becomes a*x + b*y = c, solved by determinants. For (0,0)-(2,2) and (0,2)-(2,0), det
  // is -8 and the crossing is (1, 1).
  float a1 = p2.y - p1.y;
  float b1 = p1.x - p2.x;
  float c1 = a1 * p1.x + b1 * p1.y;
  float a2 = p4.y - p3.y;
  float b2 = p3.x - p4.x;
  float c2 = a2 * p3.x + b2 * p3.y;
  float det = a1 * b2 - a2 * b1;
  if (det == 0.0f) return engine::Vec2{-999.0f, -999.0f};
  return engine::Vec2{(b2 * c1 - b1 * c2) / det, (a1 * c2 - a2 * c1) / det};
}

bool ZQMath::intersectLineSegment(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, float radius) {
  if (distanceFromPointtoPoint(b, c) <= radius) return true;
  float dx = b.x - a.x;
  float dy = b.y - a.y;
  // A zero-length segment has no direction, and length2 would divide by zero.
  if (dx == 0.0f && dy == 0.0f) return distanceFromPointtoPoint(a, c) <= radius;
  float length2 = dx * dx + dy * dy;
  // Position of the perpendicular's foot along the line, 0 at a and 1 at b.
  float t = ((c.x - a.x) * dx + (c.y - a.y) * dy) / length2;
  engine::Vec2 foot{a.x + t * dx, a.y + t * dy};
  float g = distanceFromPointtoPoint(foot, c);
  if (g == radius) return t >= 0.0f && t <= 1.0f;
  if (g > radius) return false;
  // Half the chord in segment lengths: a (0,0), b (10,0), c (5,3) and radius 5 give 4 / 10 = 0.4.
  float h = std::sqrt(radius * radius - g * g) / std::sqrt(length2);
  auto onSegment = [](float s) { return s >= 0.0f && s <= 1.0f; };
  return onSegment(t - h) && onSegment(t + h);
}

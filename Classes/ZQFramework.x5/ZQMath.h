// Random numbers, shuffling and plane geometry for the whole game. Every random decision of the
// game's own code goes through here, on the C library's 48-bit generator (srand48 / lrand48), so a
// run seeded with setSeed is exactly repeatable (particle systems draw from their own generators). Angles are degrees unless a name says radians; bearings are
// measured clockwise from +y (0 up, 90 right).
#pragma once

#include <utility>
#include <vector>

#include "engine/geometry.h"

class ZQMath {
 public:
  static constexpr float kPi = 3.1415927f;

  // Seeds from the clock (seconds) unless already seeded; called at the start of every draw.
  static void setRandomSeed();
  // Seeds with `seed` for a repeatable sequence.
  static void setSeed(int seed);
  // The next draw reseeds from the clock.
  static void resetRandomSeed();
  static bool isSeeded();

  // An integer in [a, b], both ends included (from 10 000 steps of the draw). With b < a the
  // same formula runs backwards: an integer from b + 2 up to a, and a itself when b is a - 1.
  static int RandomIntStartAtendAt(int a, int b);
  // A float in [a, b], both ends reachable (10 001 steps).
  static float RandomFloatStartAtendAt(float a, float b);
  static float RandomFloatStartAtwithLength(float a, float length);
  static bool RandomBoolean();

  // Two Fisher-Yates passes in place; fewer than two elements are left untouched.
  template <class T>
  static std::vector<T>& ShuffleArray(std::vector<T>& array) {
    const int count = static_cast<int>(array.size());
    if (count < 2) return array;
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = count - 1; i >= 0; --i) {
        int j = RandomIntStartAtendAt(0, i);
        std::swap(array[static_cast<size_t>(i)], array[static_cast<size_t>(j)]);
      }
    }
    return array;
  }

  static float convertToDegreeFromRaidan(float radians);
  static float convertToRaidanFromDegree(float degrees);
  // The bearing of `to` seen from `from`, in [0, 360).
  static float degreesFromPointtoPoint(engine::Vec2 from, engine::Vec2 to);
  static engine::Vec2 pointFromPointatDistanceatDegree(engine::Vec2 p, float distance,
                                                       float degree);
  static float distanceFromPointtoPoint(engine::Vec2 a, engine::Vec2 b);
  static engine::Vec2 midPointFromPointtoPoint(engine::Vec2 a, engine::Vec2 b);
  // Distance from p to the infinite line through a and b.
  static float distanceFromPointtoLine(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b);
  // Where line p1-p2 crosses line p3-p4; (-999, -999) for parallel lines.
  static engine::Vec2 intersectionOfLinesFromPoints(engine::Vec2 p1, engine::Vec2 p2,
                                                    engine::Vec2 p3, engine::Vec2 p4);
  // Whether a circle of `radius` around c touches the segment a-b.
  static bool intersectLineSegment(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, float radius);
};

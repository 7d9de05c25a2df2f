// Random draws (ranges, a fixed seed's sequence) and the plane geometry helpers.
#include "ZQFramework.x5/ZQMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

using engine::Vec2;

// Checks the random draws of ZQMath and its plane geometry. The draws come from one generator
// shared by all callers, so each random test sets a seed before its first ZQMath draw and does not
// depend on which tests ran earlier. Range tests draw often enough to meet both ends, while the
// fixed-seed test compares single draws with the formulas applied to raw values. The geometry
// tests need no setup and compare with points worked out by hand, with a tolerance where
// trigonometry or roots round.
TEST(ZQMathRandom, IntegerDrawsStayInRangeAndReachBothEnds) {
  ZQMath::setSeed(7);
  std::set<int> seen;
  int zeros = 0;
  for (int i = 0; i < 4000; ++i) {
    int v = ZQMath::RandomIntStartAtendAt(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 3);
    seen.insert(v);
    zeros += ZQMath::RandomIntStartAtendAt(0, 1) == 0;
  }
  // The range -2 to 3 holds six integers, so six distinct values mean that both ends came up.
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_NEAR(zeros, 2000, 200);  // a fair coin
  EXPECT_EQ(ZQMath::RandomIntStartAtendAt(3, 3), 3);
  // The width is end - start + 1, here 4 - 5 + 1 = 0.
  EXPECT_EQ(ZQMath::RandomIntStartAtendAt(5, 4), 5);  // a width of zero gives a
  // The whole int range: draws fall in both halves without overflowing.
  bool low = false;
  bool high = false;
  for (int i = 0; i < 200; ++i) {
    // The lowest int is written as a difference because 2147483648 does not fit in an int. The
    // width of this range is 2^32, also more than an int can hold.
    int v = ZQMath::RandomIntStartAtendAt(-2147483647 - 1, 2147483647);
    low |= v < -1000000000;
    high |= v > 1000000000;
  }
  EXPECT_TRUE(low);
  EXPECT_TRUE(high);
}

TEST(ZQMathRandom, FloatDrawsReachBothEnds) {
  ZQMath::setSeed(11);
  bool sawZero = false;
  bool sawOne = false;
  // A float draw picks one of 10001 steps, so each end is expected about 20 times in 200000 draws;
  // the loop stops once both were seen.
  for (int i = 0; i < 200000 && !(sawZero && sawOne); ++i) {
    float v = ZQMath::RandomFloatStartAtendAt(0.0f, 1.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sawZero |= v == 0.0f;
    sawOne |= v == 1.0f;
  }
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawOne);
  EXPECT_EQ(ZQMath::RandomFloatStartAtendAt(1.0f, 1.0f), 1.0f);
  for (int i = 0; i < 1000; ++i) {
    float v = ZQMath::RandomFloatStartAtwithLength(10.0f, 5.0f);
    ASSERT_GE(v, 10.0f);
    ASSERT_LE(v, 15.0f);
  }
}

TEST(ZQMathRandom, AFixedSeedGivesTheDrawFormulasOfTheC48BitGenerator) {
  // The same formulas computed straight on lrand48 after the same srand48.
  srand48(1234);
  std::vector<long> raw;
  for (int i = 0; i < 8; ++i) raw.push_back(lrand48());
  // Rewinds to the same start, so the three draws below must use raw[0], raw[1] and raw[2], one
  // raw value each.
  ZQMath::setSeed(1234);
  // Integer draws take the remainder by 10000, which keeps the fraction below 1: 9999 gives 0.9999
  // * 10 = 9.999, cut to 9. Float draws use 10001, so the fraction can be exactly 1.
  EXPECT_EQ(ZQMath::RandomIntStartAtendAt(0, 9), static_cast<int>((raw[0] % 10000) / 10000.0 * 10));
  EXPECT_FLOAT_EQ(ZQMath::RandomFloatStartAtendAt(2.0f, 4.0f),
                  static_cast<float>((raw[1] % 10001) / 10000.0 * 2.0 + 2.0));
  EXPECT_EQ(ZQMath::RandomBoolean(), static_cast<int>((raw[2] % 10000) / 10000.0 * 2) == 0);
  // Reseeding repeats the sequence exactly; a clock reseed does not touch a seeded generator.
  ZQMath::setSeed(99);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(ZQMath::RandomIntStartAtendAt(1, 1000));
  ZQMath::setSeed(99);
  ZQMath::setRandomSeed();
  std::vector<int> second;
  for (int i = 0; i < 20; ++i) second.push_back(ZQMath::RandomIntStartAtendAt(1, 1000));
  EXPECT_EQ(first, second);
  // Clears the seeded state; the next draw then seeds the generator by itself, which the last
  // check shows.
  ZQMath::resetRandomSeed();
  EXPECT_FALSE(ZQMath::isSeeded());
  ZQMath::RandomBoolean();
  EXPECT_TRUE(ZQMath::isSeeded());
}

TEST(ZQMathRandom, ShuffleKeepsTheElements) {
  ZQMath::setSeed(3);
  std::vector<int> one{42};
  EXPECT_EQ(ZQMath::ShuffleArray(one), std::vector<int>{42});
  std::vector<int> five{1, 2, 3, 4, 5};
  bool moved = false;
  for (int i = 0; i < 10; ++i) {
    // Called for its effect on the vector itself. One shuffle may happen to return the starting
    // order, so moved needs only one change in ten rounds.
    ZQMath::ShuffleArray(five);
    std::vector<int> sorted = five;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5}));
    moved |= five != std::vector<int>{1, 2, 3, 4, 5};
  }
  EXPECT_TRUE(moved);
}

TEST(ZQMathGeometry, BearingsAreClockwiseFromUp) {
  struct Case {
    Vec2 to;
    float degrees;
  };
  for (const Case& c : {Case{{0, 1}, 0}, Case{{1, 0}, 90}, Case{{0, -1}, 180}, Case{{-1, 0}, 270},
                        Case{{1, 1}, 45}}) {
    EXPECT_NEAR(ZQMath::degreesFromPointtoPoint({0, 0}, c.to), c.degrees, 1e-4f);
  }
  // Just left of up: below 360, never 360 itself.
  float almost = ZQMath::degreesFromPointtoPoint({0, 0}, {-1e-7f, 1});
  // The raw angle is about -0.0000057 degrees. Floats just below 360 lie about 0.00003 apart, so
  // simply adding 360 would round to 360 itself.
  EXPECT_LT(almost, 360.0f);
  Vec2 p = ZQMath::pointFromPointatDistanceatDegree({0, 0}, 10, 90);
  EXPECT_NEAR(p.x, 10.0f, 1e-4f);
  EXPECT_NEAR(p.y, 0.0f, 1e-4f);
  EXPECT_NEAR(ZQMath::convertToDegreeFromRaidan(ZQMath::kPi), 180.0f, 1e-4f);
  EXPECT_NEAR(ZQMath::convertToRaidanFromDegree(90), ZQMath::kPi / 2, 1e-6f);
}

TEST(ZQMathGeometry, DistancesLinesAndIntersections) {
  EXPECT_FLOAT_EQ(ZQMath::distanceFromPointtoPoint({0, 0}, {3, 4}), 5.0f);
  Vec2 mid = ZQMath::midPointFromPointtoPoint({0, 2}, {4, 6});
  EXPECT_FLOAT_EQ(mid.x, 2.0f);
  EXPECT_FLOAT_EQ(mid.y, 4.0f);
  // A vertical line has no slope to compute with; the distance is the difference in x, 5 - 2 = 3.
  EXPECT_FLOAT_EQ(ZQMath::distanceFromPointtoLine({5, 1}, {2, 0}, {2, 9}), 3.0f);  // vertical
  EXPECT_NEAR(ZQMath::distanceFromPointtoLine({0, 2}, {0, 0}, {1, 1}), std::sqrt(2.0f), 1e-5f);
  Vec2 cross = ZQMath::intersectionOfLinesFromPoints({0, 0}, {2, 2}, {0, 2}, {2, 0});
  EXPECT_FLOAT_EQ(cross.x, 1.0f);
  EXPECT_FLOAT_EQ(cross.y, 1.0f);
  // Both lines have slope 1 and never meet; -999 in both coordinates marks that there is no
  // crossing.
  Vec2 parallel = ZQMath::intersectionOfLinesFromPoints({0, 0}, {1, 1}, {0, 1}, {1, 2});
  EXPECT_EQ(parallel.x, -999.0f);
  EXPECT_EQ(parallel.y, -999.0f);
}

TEST(ZQMathGeometry, CircleAgainstSegment) {
  struct Case {
    Vec2 a, b, c;
    float r;
    bool touches;
  };
  // Each row gives the segment a to b, the circle's centre c and its radius r. A distance equal to
  // the radius counts as touching. For the centre (5, 1) with radius 2 the crossings lie at 5 -
  // 1.73 and 5 + 1.73, both between 0 and 10.
  const Case cases[] = {
      {{0, 0}, {10, 0}, {10, 1}, 1.5f, true},  // the end point b is inside the circle
      {{0, 0}, {0, 0}, {0, 1}, 1.0f, true},    // a zero segment: distance from a
      {{0, 0}, {0, 0}, {0, 2}, 1.0f, false},
      {{0, 0}, {10, 0}, {5, 3}, 2.0f, false},     // the line passes too far away
      {{0, 0}, {10, 0}, {5, 2}, 2.0f, true},      // tangent inside the segment
      {{0, 0}, {10, 0}, {12, 2}, 2.0f, false},    // tangent beyond b
      {{0, 0}, {10, 0}, {5, 1}, 2.0f, true},      // both crossings on the segment
      {{0, 0}, {10, 0}, {0.5f, 0}, 2.0f, false},  // one crossing before a
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZQMath::intersectLineSegment(c.a, c.b, c.c, c.r), c.touches)
        << c.c.x << "," << c.c.y << " r " << c.r;
  }
}

}  // namespace

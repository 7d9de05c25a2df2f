#include "board/LaserSweep.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "ZQFramework.x5/ZQMath.h"

namespace {

constexpr int kColors = 4;

// A board of plain cells that the test fills; hits empty their cell, as the board's deletion does.
struct FakeBoard {
  std::array<std::array<LaserSweep::Cell, LaserSweep::kRows>, LaserSweep::kCols> cells{};
  std::vector<std::pair<int, int>> hits;

  void star(int x, int y, int subType) { cells[x][y] = {true, false, subType}; }
  void ufo(int x, int y) { cells[x][y] = {true, true, kColors}; }
  void fill(int subType) {
    for (int x = 0; x < LaserSweep::kCols; ++x)
      for (int y = 0; y < LaserSweep::kRows; ++y) star(x, y, subType);
  }
  LaserSweep::CellAt cellAt() const {
    return [this](int x, int y) { return cells[x][y]; };
  }
  int sweep(int target, int limit, int aiming) {
    return LaserSweep::sweep(cellAt(), target, limit, aiming, kColors, [this](int x, int y, int k) {
      EXPECT_EQ(k, static_cast<int>(hits.size()) + 1);
      hits.emplace_back(x, y);
      cells[x][y] = {};
    });
  }
};

}  // namespace

TEST(LaserSweep, PowerLimitsTheStarsHit) {
  for (int power : {1, 4, 10}) {
    ZQMath::setSeed(11);
    FakeBoard board;
    board.fill(2);
    EXPECT_EQ(board.sweep(2, LaserSweep::limitForPower(power), 1), power * 3) << power;
  }
}

TEST(LaserSweep, SweepsFromTheBottomRowUp) {
  ZQMath::setSeed(5);
  FakeBoard board;
  board.fill(1);
  ASSERT_EQ(board.sweep(1, 15, 10), 15);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(board.hits[i].second, 12) << i;
  for (int i = 12; i < 15; ++i) EXPECT_EQ(board.hits[i].second, 11) << i;
  // A row goes one way or the other, never skipping a target-coloured cell.
  const int first = board.hits[0].first;
  EXPECT_TRUE(first == 0 || first == 11);
  for (int i = 1; i < 12; ++i) EXPECT_EQ(std::abs(board.hits[i].first - board.hits[i - 1].first), 1);
}

TEST(LaserSweep, FromAimingTenOnlyTheTargetColourIsHit) {
  for (int seed = 1; seed <= 20; ++seed) {
    ZQMath::setSeed(seed);
    FakeBoard board;
    for (int x = 0; x < 12; ++x)
      for (int y = 6; y < 13; ++y) board.star(x, y, (x + y) % 2 == 0 ? 0 : 3);
    board.sweep(3, 30, 10);
    for (auto [x, y] : board.hits) EXPECT_EQ((x + y) % 2, 1) << "seed " << seed;
  }
  // No star of the target colour: nothing at all is hit.
  ZQMath::setSeed(3);
  FakeBoard other;
  other.fill(0);
  EXPECT_EQ(other.sweep(2, 30, 10), 0);
}

TEST(LaserSweep, StrayHitsFollowTheAimingOdds) {
  // Aiming 1: a star of another colour is hit with probability 9/40.
  int looked = 0, hit = 0;
  for (int seed = 1; seed <= 200; ++seed) {
    ZQMath::setSeed(seed);
    FakeBoard board;
    for (int x = 0; x < 12; ++x) board.star(x, 12, 0);
    hit += board.sweep(3, 12, 1);
    looked += 12;
  }
  EXPECT_NEAR(static_cast<double>(hit) / looked, 9.0 / 40.0, 0.03);
}

TEST(LaserSweep, NeverHitsUfosNorFifthColourStars) {
  for (int seed = 1; seed <= 30; ++seed) {
    ZQMath::setSeed(seed);
    FakeBoard board;
    for (int x = 0; x < 12; ++x) {
      board.ufo(x, 12);
      board.star(x, 11, 4);  // a boss star of the fifth colour
    }
    EXPECT_EQ(board.sweep(4, 30, 1), 0);
  }
}

TEST(LaserSweep, TargetColourComesFromTheCentreOfTheBottomRow) {
  // Only (6, 12) holds a star: whatever the coin, its colour is the target.
  for (int seed = 1; seed <= 20; ++seed) {
    ZQMath::setSeed(seed);
    FakeBoard board;
    board.star(6, 12, 2);
    EXPECT_EQ(LaserSweep::chooseTargetColor(board.cellAt(), kColors), 2);
  }
  // Both centre cells hold stars: either colour, chosen by the coin.
  std::set<int> seen;
  for (int seed = 1; seed <= 40; ++seed) {
    ZQMath::setSeed(seed);
    FakeBoard board;
    board.star(5, 12, 1);
    board.star(6, 12, 3);
    const int target = LaserSweep::chooseTargetColor(board.cellAt(), kColors);
    EXPECT_TRUE(target == 1 || target == 3);
    seen.insert(target);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 3}));
}

TEST(LaserSweep, EmptyOrUfoCentreGivesARandomColour) {
  std::set<int> empty, ufo;
  for (int seed = 1; seed <= 60; ++seed) {
    ZQMath::setSeed(seed);
    FakeBoard board;
    empty.insert(LaserSweep::chooseTargetColor(board.cellAt(), kColors));
    board.ufo(5, 12);
    board.ufo(6, 12);
    ufo.insert(LaserSweep::chooseTargetColor(board.cellAt(), kColors));
  }
  EXPECT_EQ(empty, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(ufo, (std::set<int>{0, 1, 2, 3}));
}

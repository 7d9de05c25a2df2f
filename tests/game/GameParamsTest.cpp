/*
 * Checks the values that setGameLevel derives from a level number on the shared GameParams object.
 * That object outlives each test, so every test sets the level it needs before reading a field.
 */
#include "board/GameParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ZQFramework.x5/ZQMath.h"

TEST(GameParams, SampleLevels) {
  struct Row {
    int level, type, tileSet;
    float rowSpeed;
    int specialTileScore, specialTileTarget;
  };
  // Speed climbs evenly from 0.4 at level 1 to 3.0 at level 71, so level 2 expects 0.4 + 2.6 / 70
  // = 0.437143. The target is the level plus one, held at 30, while the score keeps growing by 20
  // a level.
  const Row rows[] = {
      {1, 1, 1, 0.4f, 300, 2},       {2, 1, 1, 0.437143f, 320, 3},  {5, 2, 3, 0.548571f, 380, 6},
      {10, 2, 5, 0.734286f, 480, 11}, {30, 2, 3, 1.477143f, 880, 30}, {71, 1, 6, 3.0f, 1700, 30},
      {72, 1, 6, 3.0f, 1720, 30},
  };
  GameParams* p = GameParams::sharedManager();
  for (const Row& r : rows) {
    p->setGameLevel(r.level);
    EXPECT_EQ(p->levelType, r.type) << r.level;
    EXPECT_EQ(p->tileSet, r.tileSet) << r.level;
    EXPECT_NEAR(p->rowSpeed, r.rowSpeed, 1e-5) << r.level;
    EXPECT_EQ(p->specialTileScore, r.specialTileScore) << r.level;
    EXPECT_EQ(p->specialTileTarget, r.specialTileTarget) << r.level;
  }
  p->setGameLevel(72);
  // Compared exactly: past level 71 the speed must be the limit itself, not a sum close to it.
  EXPECT_EQ(p->rowSpeed, 3.0f);
}

TEST(GameParams, BossIndexStaysOnOrdinaryLevels) {
  GameParams* p = GameParams::sharedManager();
  p->setGameLevel(5);
  EXPECT_EQ(p->levelType, 2);
  EXPECT_EQ(p->bossIndex, 1);
  p->setGameLevel(6);
  EXPECT_EQ(p->levelType, 1);
  // Level 6 keeps the index set by level 5, so bossIndex alone does not tell the level type.
  EXPECT_EQ(p->bossIndex, 1);
}

TEST(GameParams, TileSetsCycleInPairs) {
  GameParams* p = GameParams::sharedManager();
  const int expected[] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 1, 1};
  for (int level = 1; level <= 14; ++level) {
    p->setGameLevel(level);
    EXPECT_EQ(p->tileSet, expected[level - 1]) << level;
  }
}

TEST(GameParams, ColourOrderIsAPermutationDrawnAnewEachLevel) {
  ZQMath::setSeed(7);
  GameParams* p = GameParams::sharedManager();
  std::set<std::vector<int>> orders;
  for (int level = 1; level <= 20; ++level) {
    p->setGameLevel(level);
    std::vector<int> sorted = p->colorOrder;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));
    std::set<int> colours;
    for (int sub = 0; sub < 5; ++sub) colours.insert(p->tileColor(sub));
    EXPECT_EQ(colours.size(), 5u);
    orders.insert(p->colorOrder);
  }
  // Draws may repeat, so twenty levels need only produce two different orders.
  EXPECT_GT(orders.size(), 1u);
}

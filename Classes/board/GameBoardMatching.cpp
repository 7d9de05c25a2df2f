// Groups: the search, the clearing move with its staggered deletions and travelling scores, the
// special tiles shot above cleared stars, the playable-group search and the group preview.
#include "ZQFramework.x5/ZQMusicBox.h"
#include "board/Blocks.h"
#include "board/GameBoard.h"
#include "board/GameParams.h"
#include "board/TileClass.h"
#include "profile/Player.h"

namespace {

// Finds groups of touching stars of one subType by a recursive flood fill that leaves its result
// in each tile's matchMark. Clearing, previewing and the search for a playable group share this
// fill, and each resets the marks before starting it. Clearing then walks the marked tiles,
// staggering deletions through effectDelay and adding up the points.
constexpr int kMinGroup = 3;
constexpr float kBarRisePerStar = 0.01f;
constexpr int kTutorialPlayableGroup = 2;

}  // namespace

// A mark of -1 means not yet visited. Marks left from an earlier search would make the fill skip
// those tiles and count the group too small.
void GameBoard::queryResetToNormal() {
  for (int x = 0; x < Blocks::cols; ++x) {
    for (int y = 0; y < Blocks::rows; ++y) {
      if (TileClass* tile = tileAt(x, y)) tile->matchMark = -1;
    }
  }
}

int GameBoard::findMatchesAtXY(int x, int y) {
  TileClass* tile = tileAt(x, y);
  if (!tile || tile->matchMark != -1 || tile->tileType != TILE_TYPE_NORMAL) return 0;
  // Marked before the recursion, so neighbours cannot lead back here and each tile is counted
  // once.
  tile->matchMark = 1;
  int count = 1;
  // Edge neighbours only, in this order: above, below, left, right.
  const int neighbours[4][2] = {{x, y - 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}};
  for (const auto& n : neighbours) {
    if (n[0] < 0 || n[0] >= Blocks::cols || n[1] < 0 || n[1] >= Blocks::rows) continue;
    TileClass* next = tileAt(n[0], n[1]);
    // Only subType is compared here; a neighbour that is not a normal tile is turned away by the
    // recursive call, which returns 0.
    if (next && next->subType == tile->subType) count += findMatchesAtXY(n[0], n[1]);
  }
  return count;
}

int GameBoard::checkForMatchesAtXY(int x, int y) {
  queryResetToNormal();
  const int groupSize = findMatchesAtXY(x, y);
  // A group too small returns before any score, sound or deletion; only the marks have changed.
  if (groupSize < kMinGroup) return 0;
  player->addLevelChainCount(1, groupSize);
  effectDelay = 0;
  ZQMusicBox::sharedEngine()->playEffect("gemClear2-%d.mp3", -1);

  // From the bottom row up, so the first points travel from the lowest stars.
  long points = 0;
  int cleared = 0;
  engine::Vec2 sum(0, 0);
  for (int row = Blocks::rows - 1; row >= 0; --row) {
    for (int column = 0; column < Blocks::cols; ++column) {
      TileClass* tile = tileAt(column, row);
      if (!tile || tile->matchMark <= 0) continue;
      ++cleared;
      sum = sum + tile->getPosition();
      tile->effectDeleteDelay(effectDelay);
      effectDelay += params->tileDelayStep;
      // Later stars are worth more: three stars at bonus level 1 give 1 + 4 + 9 = 14 points, and
      // 28 at level 2.
      const int starPoints = cleared * cleared * speedBonusLevel;
      showTravelScore(positionOfTileAtXY(column, row), starPoints, effectDelay);
      points += starPoints;
      checkForSpecialAtXY(column, row);
    }
  }
  const engine::Vec2 centre = cleared > 1 ? sum / static_cast<float>(cleared) : sum;
  hudSetSpeedBonusValue(hudSpeedBonusValue() + static_cast<float>(groupSize) * kBarRisePerStar);
  showPopUpScore(centre, static_cast<int>(points), effectDelay);
  scoreUpdated(points, specialTilesHit);
  return groupSize;
}

void GameBoard::checkForSpecialAtXY(int x, int y) {
  // The cleared stars are still in their cells, so only the UFOs resting on the topmost cleared
  // star of a column are reached.
  for (int row = y - 1; row >= 0; --row) {
    TileClass* tile = tileAt(x, row);
    // With UFOs in rows 3 and 4 above cleared stars in rows 5 and 6, the star in row 5 takes both,
    // while the one in row 6 meets the star above it and stops. No UFO is hit twice this way.
    if (!tile || !tile->isSpecial() || tile->isMoving) return;
    ZQMusicBox::sharedEngine()->playEffect("ufoHit1.mp3");
    ++specialTilesHit;
    tile->effectDeleteUFODelay(effectDelay);
    effectDelay += params->tileDelayStep;
  }
}

// Scans from the top row and returns the first cell whose group is large enough, or (-1, -1) if
// there is none. Tiles still moving count too, and a find also raises the tutorial event.
engine::Vec2 GameBoard::getValidMove() {
  for (int y = 0; y < Blocks::rows; ++y) {
    for (int x = 0; x < Blocks::cols; ++x) {
      TileClass* tile = tileAt(x, y);
      if (!tile) continue;
      // Reset for each start, since a failed search leaves its small group marked.
      queryResetToNormal();
      if (findMatchesAtXY(x, y) >= kMinGroup) {
        tutorialEventAtStep(kTutorialPlayableGroup, tile);
        return engine::Vec2(static_cast<float>(x), static_cast<float>(y));
      }
    }
  }
  return engine::Vec2(-1, -1);
}

void GameBoard::selectedTile(engine::Vec2 cell) {
  const int x = static_cast<int>(cell.x);
  const int y = static_cast<int>(cell.y);
  TileClass* tile = tileAt(x, y);
  if (!tile || tile->isMoving) return;
  queryResetToNormal();
  if (findMatchesAtXY(x, y) < kMinGroup) return;
  for (int column = 0; column < Blocks::cols; ++column) {
    for (int row = 0; row < Blocks::rows; ++row) {
      TileClass* member = tileAt(column, row);
      // The marks left by the search just made are the group's member list.
      if (member && member->matchMark > 0) member->makeSelected();
    }
  }
}

void GameBoard::deSelectAllTiles() {
  for (int x = 0; x < Blocks::cols; ++x) {
    for (int y = 0; y < Blocks::rows; ++y) {
      // Clears every tile rather than the marked ones, because another search may have changed the
      // marks since the preview.
      if (TileClass* tile = tileAt(x, y)) tile->makeDeSelected();
    }
  }
}

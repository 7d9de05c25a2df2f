/*
 * Picks a colour at the middle of the bottom row, then walks the grid upwards and reports each
 * star hit. The board is reached only through the caller's callbacks, and no state is kept between
 * calls.
 */
#include "board/LaserSweep.h"

#include "ZQFramework.x5/ZQMath.h"

// A star gives its colour; a UFO or an empty cell gives a random one.
int LaserSweep::colorOf(const Cell& cell, int colorCount) {
  if (cell.occupied && !cell.special) return cell.subType;
  return ZQMath::RandomIntStartAtendAt(0, colorCount - 1);
}

int LaserSweep::chooseTargetColor(const CellAt& cellAt, int colorCount) {
  const bool leftOfCentre = ZQMath::RandomBoolean();
  if (leftOfCentre) {
    const Cell left = cellAt(kLeftCentreCol, kBottomRow);
    if (left.occupied) return colorOf(left, colorCount);
  }
  return colorOf(cellAt(kRightCentreCol, kBottomRow), colorCount);
}

int LaserSweep::sweep(const CellAt& cellAt, int targetColor, int limit, int laserAiming,
                      int colorCount, const OnHit& onHit) {
  int hits = 0;
  for (int y = kBottomRow; y >= 0 && hits < limit; --y) {
    const bool leftToRight = ZQMath::RandomBoolean();
    for (int i = 0; i < kCols && hits < limit; ++i) {
      const int x = leftToRight ? i : kCols - 1 - i;
      const Cell cell = cellAt(x, y);
      if (!cell.occupied) continue;
      // UFOs use up a draw here although they cannot be hit; empty cells do not. With laserAiming
      // 4, six of the 37 possible values (4 to 9) are stray hits.
      const int r = ZQMath::RandomIntStartAtendAt(laserAiming, kAimDrawMax);
      const bool hittable = !cell.special && cell.subType < colorCount;
      if (hittable && (r <= kStrayHitMax || cell.subType == targetColor)) {
        ++hits;
        if (onHit) onHit(x, y, hits);
      }
    }
  }
  return hits;
}

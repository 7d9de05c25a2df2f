// The laser gun's aim: which colour a shot is after and which stars it hits. The board's
// clearOneTileSubType runs it and does the visible work (deletion, scores, bolts) for each hit.
//
// Target colour: a coin flip picks the bottom-row cell right or left of the centre line, (5, 12)
// or (6, 12). When the coin says (5, 12) and that cell holds a tile, the target is its subType
// for a star and a random colour for a UFO; otherwise (the coin said (6, 12), or (5, 12) is empty)
// it is the subType of the star at (6, 12), or a random colour when that cell is empty or a UFO.
//
// Sweep: rows from the bottom (12) to the top (0) while fewer than `limit` stars are hit; each row
// in a direction drawn by a coin flip. Every occupied cell on the way draws r in
// [laserAiming, 40] and is hit when its subType is below colorCount (never a UFO, nor a boss star
// of the fifth colour) and either r <= 9 or its subType is the target colour: a stray hit has
// probability (10 - laserAiming) / (41 - laserAiming), none from laserAiming 10 on.
//
// All random draws go through ZQMath in this order, so a seeded run repeats exactly. The hit
// callback runs at once, before the next cell is looked at; it may empty the hit cell.
#pragma once

#include <functional>

class LaserSweep {
 public:
  static constexpr int kCols = 12;
  static constexpr int kRows = 13;
  static constexpr int kLeftCentreCol = 5;
  static constexpr int kRightCentreCol = 6;
  static constexpr int kBottomRow = 12;
  // r at or below this hits a star of any colour.
  static constexpr int kStrayHitMax = 9;
  static constexpr int kAimDrawMax = 40;
  // Stars hit per laserPower level.
  static constexpr int kStarsPerPower = 3;

  struct Cell {
    bool occupied = false;
    bool special = false;  // a UFO
    int subType = 0;
  };
  // What the board holds at (x, y), x in [0, 12), y in [0, 13).
  using CellAt = std::function<Cell(int x, int y)>;
  // Called for the k-th hit (k from 1) at (x, y).
  using OnHit = std::function<void(int x, int y, int k)>;

  static int limitForPower(int laserPower) { return laserPower * kStarsPerPower; }
  static int chooseTargetColor(const CellAt& cellAt, int colorCount);
  // Returns the number of stars hit (at most `limit`).
  static int sweep(const CellAt& cellAt, int targetColor, int limit, int laserAiming,
                   int colorCount, const OnHit& onHit);

 private:
  static int colorOf(const Cell& cell, int colorCount);
};

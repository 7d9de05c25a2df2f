// The six upgrades coins buy: three of the shield and three of the laser gun, each with a level
// 1..10 in the player's profile. A purchase raises one level by one for the price of its current
// level, the same table for every item:
//
//   current level   1   2    3    4    5     6     7     8     9    10
//   price          10  40  100  250  500  1100  2300  3600  4800  none ("MAX")
//
// so an item costs 12700 coins from level 1 to 10. The shop shows a level as the gauge value
// (level - 1) / 9, 0.0 at level 1 and 1.0 at level 10, and looks the price up from that value.
//
// What a level changes in play is read by the board from the profile: the charges held (the two
// capacities), the refill periods 480 - 30 x level seconds (the two generators), the stars a shot
// takes (polarizer) and how rarely it strays to other colours (guiding system).
#pragma once

class Player;

enum POWER_UP_ITEMS {
  SHIELD_FUEL_CELL = 0,  // "Shield Capacity" -> shieldCapacity
  SHIELD_GENERATOR = 1,  // "Shield Generator" -> shieldGenerator
  LASER_FUEL_CELL = 2,   // "Laser Capacity" -> laserCapacity
  LASER_GENERATOR = 3,   // "Laser Generator" -> laserGenerator
  POLARIZER = 4,         // "Polarizer" -> laserPower
  GUIDING_SYSTEM = 5,    // "Guiding System" -> laserAiming
};

class PowerUps {
 public:
  static constexpr int kItemCount = 6;
  static constexpr int kMaxLevel = 10;
  // What getItemCost answers for a full gauge (level 10 has no next level to buy).
  static constexpr int kNoPrice = -1;
  // The price of the next level, by current level 1..9.
  static constexpr int kPrices[kMaxLevel - 1] = {10, 40, 100, 250, 500, 1100, 2300, 3600, 4800};

  static bool isItem(int item) { return item >= 0 && item < kItemCount; }
  // "Shield Capacity", ...; "" for a value that is no item.
  static const char* title(int item);
  // The item's upgrade level in `player` (1..10); 0 for a value that is no item.
  static int levelOf(const Player& player, int item);
  // (level - 1) / 9: what the item's gauge shows.
  static float gaugeValue(int level);
  // The price read from a gauge value: entry (integer part of value x 9) of the table. A value
  // of 1.0 or more (level 10) gives kNoPrice; below 0 counts as 0. The product is taken with a
  // little slack so that (level - 1) / 9 in floats never reads as the level below.
  static int getItemCost(float value);
  // The price of the item's next level in `player`, or kNoPrice at level 10.
  static int nextPrice(const Player& player, int item);
  // True when `player` has at least the next level's price and the item is below level 10.
  static bool canBuy(const Player& player, int item);

  // Buys the item's next level for `price` coins: credits -= price, the level + 1. A capacity
  // also fills the charges in hand to the new capacity; a generator keeps a charge under way
  // from waiting longer than the new, shorter period. Refused (false, nothing changed) when the
  // item is at level 10 or the player has fewer than `price` coins; a value that is no item or a
  // negative price is logged and refused.
  static bool purchase(Player& player, int item, int price);

 private:
  static int* levelField(Player& player, int item);
};

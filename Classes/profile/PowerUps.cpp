/*
 * Maps an item number to its level field in the player's profile, prices the next level, and
 * carries out a purchase. Pricing runs from the stored level through a gauge value to a table
 * entry, so the price and the gauge drawn for a level share one formula. Nothing is kept here:
 * credits, levels, charges and refill times all live in the Player passed in.
 */
#include "profile/PowerUps.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "profile/Player.h"

namespace {

constexpr const char* kTitles[PowerUps::kItemCount] = {
    "Shield Capacity", "Shield Generator", "Laser Capacity",
    "Laser Generator", "Polarizer",        "Guiding System"};

// A thousandth of a level: far above the float error of (level - 1) / 9 x 9, far below a level.
constexpr float kGaugeSlack = 0.001f;

}  // namespace

const char* PowerUps::title(int item) { return isItem(item) ? kTitles[item] : ""; }

int* PowerUps::levelField(Player& player, int item) {
  switch (item) {
    case SHIELD_FUEL_CELL: return &player.shieldCapacity;
    case SHIELD_GENERATOR: return &player.shieldGenerator;
    case LASER_FUEL_CELL: return &player.laserCapacity;
    case LASER_GENERATOR: return &player.laserGenerator;
    case POLARIZER: return &player.laserPower;
    case GUIDING_SYSTEM: return &player.laserAiming;
    default: return nullptr;
  }
}

int PowerUps::levelOf(const Player& player, int item) {
  // The cast lets one switch serve both reading and writing; the field is only read here.
  const int* field = levelField(const_cast<Player&>(player), item);
  return field ? *field : 0;
}

float PowerUps::gaugeValue(int level) {
  return static_cast<float>(std::clamp(level, 1, kMaxLevel) - 1) /
         static_cast<float>(kMaxLevel - 1);
}

int PowerUps::getItemCost(float value) {
  if (!(value < 1.0f)) return kNoPrice;  // level 10, and NaN, which no level gives
  // Level 3 gives 2 / 9; times 9 plus the slack is about 2.001, so entry 2, price 100.
  const int entry = static_cast<int>(std::floor(value * (kMaxLevel - 1) + kGaugeSlack));
  return kPrices[std::clamp(entry, 0, kMaxLevel - 2)];
}

int PowerUps::nextPrice(const Player& player, int item) {
  if (!isItem(item)) return kNoPrice;
  const int level = levelOf(player, item);
  return level >= kMaxLevel ? kNoPrice : getItemCost(gaugeValue(level));
}

bool PowerUps::canBuy(const Player& player, int item) {
  const int price = nextPrice(player, item);
  return price != kNoPrice && player.credits >= price;
}

bool PowerUps::purchase(Player& player, int item, int price) {
  int* level = levelField(player, item);
  // kNoPrice is negative, so passing on the answer for a full item is refused here too.
  if (level == nullptr || price < 0) {
    engine::log("PowerUps: no purchase of item %d for %d coins: no such item or price", item,
                price);
    return false;
  }
  // Both refusals come before the first write, so credits and level change together or not at all.
  if (*level >= kMaxLevel || player.credits < price) return false;
  player.credits -= price;
  *level += 1;
  // Runs after the level is raised, because the new capacity or generator level is read below.
  switch (item) {
    case SHIELD_FUEL_CELL: player.gameShieldCount = player.shieldCapacity; break;
    case LASER_FUEL_CELL: player.gameLaserCount = player.laserCapacity; break;
    case SHIELD_GENERATOR:
      // Taking the minimum never lengthens a wait: if the new period is 420, a stored 430 becomes
      // 420 and 100 stays 100.
      player.shieldNextRefillTime = std::min(
          player.shieldNextRefillTime, Player::refillPeriodForGenerator(player.shieldGenerator));
      break;
    case LASER_GENERATOR:
      player.laserNextRefillTime = std::min(
          player.laserNextRefillTime, Player::refillPeriodForGenerator(player.laserGenerator));
      break;
    default: break;
  }
  return true;
}

#include "profile/Player.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "ZQFramework.x5/ZQStorage.h"
#include "engine/log.h"

namespace {

Player* gSharedPlayer = nullptr;
std::function<std::time_t()> gClock;

// Daily-bonus days and the refill periods count whole seconds of the Unix clock.
constexpr int kSecondsPerDay = 86400;
constexpr int kTrailingHashSteps = 7;

ZQStorage* store() { return ZQStorage::sharedManager(); }

std::string chainKey(int index) {
  char key[32];
  std::snprintf(key, sizeof key, "levelChainCount%04d", index);
  return key;
}

std::string localLBKey(const char* family, int index) {
  char key[32];
  std::snprintf(key, sizeof key, "LOCAL_LB_%s_%02d", family, index);
  return key;
}

// The keys of the values the integrity value covers, with the integrity key itself: a store
// holding none of them has never had a profile saved in it.
bool holdsNoProfile() {
  static const char* const kKeys[] = {
      "ZQgameID", "totalHighScore", "gameLevel", "gameScore", "gameSpecialTileEarned",
      "gameLaserCount", "gameShieldCount", "levelScore", "levelBonus", "levelSpecialTileEarned",
      "levelSpecialTileProgress", "credits", "laserCapacity", "laserPower", "laserAiming",
      "laserGenerator", "shieldCapacity", "shieldGenerator", "DBLastAwardDay", "DBAwardedDay"};
  return std::none_of(std::begin(kKeys), std::end(kKeys),
                      [](const char* key) { return store()->hasKey(key); });
}

bool validChainSlot(int groupSize) { return groupSize >= 0 && groupSize < Player::kChainSlots; }

// Seconds between two charges at a generator upgrade level: 450 at level 1, 180 at level 10.
float refillPeriod(int generator) { return 480.0f - 30.0f * static_cast<float>(generator); }

// A stored value outside what the game can write is logged by key and brought into range.
void clampStored(int& value, int low, int high, const char* key) {
  if (value >= low && value <= high) return;
  const int fixed = std::clamp(value, low, high);
  engine::log("Player: the stored %s %d is outside %d..%d; using %d", key, value, low, high, fixed);
  value = fixed;
}

// The same for floats; NaN, which no range holds, becomes `fallback`.
void clampStored(float& value, float low, float high, float fallback, const char* key) {
  if (value >= low && value <= high) return;
  const float fixed = std::isnan(value) ? fallback : std::clamp(value, low, high);
  engine::log("Player: the stored %s %g is outside %g..%g; using %g", key, static_cast<double>(value),
              static_cast<double>(low), static_cast<double>(high), static_cast<double>(fixed));
  value = fixed;
}

}  // namespace

Player* Player::sharedPlayer() {
  if (!gSharedPlayer) {
    gSharedPlayer = new Player();
    gSharedPlayer->init();
  }
  return gSharedPlayer;
}

void Player::purgeSharedPlayer() {
  if (gSharedPlayer) gSharedPlayer->release();
  gSharedPlayer = nullptr;
}

Player::~Player() {
  if (gSharedPlayer == this) gSharedPlayer = nullptr;
}

bool Player::init() {
  resetTotalParms();
  loadPlayer();
  return true;
}

void Player::setClock(std::function<std::time_t()> clock) { gClock = std::move(clock); }

std::time_t Player::now() { return gClock ? gClock() : std::time(nullptr); }

// ---------------------------------------------------------------------------------------------
// Persistence. The key order is the stored format's order: savePlayer writes and loadPlayer
// reads the keys in the same sequence.

void Player::savePlayer() {
  ZQStorage* s = store();
  s->setIntForKey(totalHighScore, "totalHighScore");
  s->setIntForKey(gameLevel, "gameLevel");
  s->setIntForKey(gameScore, "gameScore");
  s->setIntForKey(gameLaserCount, "gameLaserCount");
  s->setIntForKey(gameShieldCount, "gameShieldCount");
  s->setIntForKey(gameSpecialTileEarned, "gameSpecialTileEarned");
  s->setIntForKey(levelScore, "levelScore");
  s->setIntForKey(levelBonus, "levelBonus");
  s->setIntForKey(levelSpecialTileEarned, "levelSpecialTileEarned");
  s->setIntForKey(levelSpecialTileProgress, "levelSpecialTileProgress");
  s->setStringForKey(levelBoardString.c_str(), "levelBoardString");
  for (int i = 0; i < kChainSlots; ++i) s->setIntForKey(levelChainCount[i], chainKey(i).c_str());
  s->setIntForKey(credits, "credits");
  s->setIntForKey(laserCapacity, "laserCapacity");
  s->setIntForKey(laserPower, "laserPower");
  s->setIntForKey(laserAiming, "laserAiming");
  s->setIntForKey(laserGenerator, "laserGenerator");
  s->setFloatForKey(laserLastRefillTime, "laserLastRefillTime");
  s->setFloatForKey(laserNextRefillTime, "laserNextRefillTime");
  s->setIntForKey(shieldCapacity, "shieldCapacity");
  s->setIntForKey(shieldGenerator, "shieldGenerator");
  s->setFloatForKey(shieldLastRefillTime, "shieldLastRefillTime");
  s->setFloatForKey(shieldNextRefillTime, "shieldNextRefillTime");
  s->setIntForKey(DBAwardedDay, "DBAwardedDay");
  s->setIntForKey(DBLastAwardDay, "DBLastAwardDay");
  s->setIntForKey(genHashValue(), "ZQgameID");
  s->setBoolForKey(isGameRated, "isGameRated");
  s->setBoolForKey(isFacebookPosted, "isFacebookPosted");
  s->setBoolForKey(isHelpShown, "isHelpShown");
  s->setBoolForKey(isHintOn, "isHintOn");
  s->setBoolForKey(isPowerSaving, "isPowerSaving");
  s->setIntForKey(fbGiftCount, "fbGiftCount");
  s->setIntForKey(gamePlayed, "gamePlayed");
  s->setFloatForKey(musicVolume, "musicVolume");
  s->setFloatForKey(sfxVolume, "sfxVolume");
  s->setBoolForKey(tutorialEnabled, "tutorialEnabled");
  s->setIntForKey(tutorialStep, "tutorialStep");
  s->setIntForKey(controlType, "controlType");
  s->setBoolForKey(symbolMode, "symbolMode");
  s->setStringForKey(levelColorOrder.c_str(), "levelColorOrder");
  s->setIntForKey(levelBackground, "levelBackground");
  s->save();
}

void Player::saveTutorialProgress() {
  ZQStorage* s = store();
  s->setBoolForKey(tutorialEnabled, "tutorialEnabled");
  s->setIntForKey(tutorialStep, "tutorialStep");
  s->save();
}

void Player::loadPlayer() {
  ZQStorage* s = store();
  totalHighScore = s->getIntForKey("totalHighScore", 0);
  gameLevel = s->getIntForKey("gameLevel", 0);
  gameScore = s->getIntForKey("gameScore", 0);
  gameLaserCount = s->getIntForKey("gameLaserCount", 0);
  gameShieldCount = s->getIntForKey("gameShieldCount", 0);
  gameSpecialTileEarned = s->getIntForKey("gameSpecialTileEarned", 0);
  levelScore = s->getIntForKey("levelScore", 0);
  levelBonus = s->getIntForKey("levelBonus", 0);
  levelSpecialTileEarned = s->getIntForKey("levelSpecialTileEarned", 0);
  levelSpecialTileProgress = s->getIntForKey("levelSpecialTileProgress", 0);
  levelBoardString = s->getStringForKey("levelBoardString");
  for (int i = 0; i < kChainSlots; ++i) levelChainCount[i] = s->getIntForKey(chainKey(i).c_str(), 0);
  credits = s->getIntForKey("credits", 0);
  laserCapacity = s->getIntForKey("laserCapacity", 1);
  laserPower = s->getIntForKey("laserPower", 1);
  laserAiming = s->getIntForKey("laserAiming", 1);
  laserGenerator = s->getIntForKey("laserGenerator", 1);
  laserLastRefillTime = s->getFloatForKey("laserLastRefillTime", 0.0f);
  laserNextRefillTime = s->getFloatForKey("laserNextRefillTime", 0.0f);
  shieldCapacity = s->getIntForKey("shieldCapacity", 1);
  shieldGenerator = s->getIntForKey("shieldGenerator", 1);
  shieldLastRefillTime = s->getFloatForKey("shieldLastRefillTime", 0.0f);
  shieldNextRefillTime = s->getFloatForKey("shieldNextRefillTime", 0.0f);
  DBAwardedDay = s->getIntForKey("DBAwardedDay", 0);
  DBLastAwardDay = s->getIntForKey("DBLastAwardDay", 0);
  storedHash = s->getIntForKey("ZQgameID", 0);
  isGameRated = s->getBoolForKey("isGameRated", false);
  isFacebookPosted = s->getBoolForKey("isFacebookPosted", false);
  isHelpShown = s->getBoolForKey("isHelpShown", false);
  isHintOn = s->getBoolForKey("isHintOn", true);
  isPowerSaving = s->getBoolForKey("isPowerSaving", false);
  fbGiftCount = s->getIntForKey("fbGiftCount", 0);
  gamePlayed = s->getIntForKey("gamePlayed", 0);
  musicVolume = s->getFloatForKey("musicVolume", 1.0f);
  sfxVolume = s->getFloatForKey("sfxVolume", 1.0f);
  tutorialEnabled = s->getBoolForKey("tutorialEnabled", true);
  tutorialStep = s->getIntForKey("tutorialStep", 0);
  controlType = s->getIntForKey("controlType", 1);
  // Added after the first stores were written: an older store has no such key and reads as off.
  symbolMode = s->getBoolForKey("symbolMode", false);
  levelColorOrder = s->getStringForKey("levelColorOrder");
  levelBackground = s->getIntForKey("levelBackground", 0);

  if (storedHash != genHashValue()) {
    // A fresh data folder holds no profile at all; a store with some of it and a wrong integrity
    // value was edited or damaged. Either way the totals go back to their starting values and any
    // saved game ends. Nothing is written until the next save.
    if (holdsNoProfile()) {
      engine::log("Player: no stored profile; a new profile starts");
    } else {
      engine::log(
          "Player: the stored profile fails its integrity check (an edited or damaged store); "
          "totals reset");
    }
    resetTotalParms();
  }
  clampLoadedValues();
}

// Ranges the game's own saves never leave. A store edited by hand with a matching integrity
// value, or damaged on disk, can hold anything else; clamping here keeps every later sum, table
// index and display within bounds while keeping whatever of the profile is still sensible.
void Player::clampLoadedValues() {
  clampStored(gameLevel, 0, kMaxLevel, "gameLevel");
  clampStored(totalHighScore, 0, kMaxStoredCount, "totalHighScore");
  clampStored(gameScore, 0, kMaxStoredCount, "gameScore");
  clampStored(gameSpecialTileEarned, 0, kMaxStoredCount, "gameSpecialTileEarned");
  clampStored(levelScore, 0, kMaxStoredCount, "levelScore");
  clampStored(levelBonus, 0, kMaxStoredCount, "levelBonus");
  clampStored(levelSpecialTileEarned, 0, kMaxStoredCount, "levelSpecialTileEarned");
  clampStored(levelSpecialTileProgress, 0, kMaxStoredCount, "levelSpecialTileProgress");
  for (int i = 0; i < kChainSlots; ++i) {
    clampStored(levelChainCount[i], 0, kMaxChainCount, chainKey(i).c_str());
  }
  clampStored(credits, 0, kMaxStoredCount, "credits");
  clampStored(laserCapacity, 1, kMaxUpgradeLevel, "laserCapacity");
  clampStored(laserPower, 1, kMaxUpgradeLevel, "laserPower");
  clampStored(laserAiming, 1, kMaxUpgradeLevel, "laserAiming");
  clampStored(laserGenerator, 1, kMaxUpgradeLevel, "laserGenerator");
  clampStored(shieldCapacity, 1, kMaxUpgradeLevel, "shieldCapacity");
  clampStored(shieldGenerator, 1, kMaxUpgradeLevel, "shieldGenerator");
  clampStored(gameLaserCount, 0, kMaxUpgradeLevel, "gameLaserCount");
  clampStored(gameShieldCount, 0, kMaxUpgradeLevel, "gameShieldCount");
  clampStored(laserLastRefillTime, 0.0f, kLongestRefillPeriod, 0.0f, "laserLastRefillTime");
  clampStored(laserNextRefillTime, 0.0f, refillPeriod(laserGenerator), 0.0f, "laserNextRefillTime");
  clampStored(shieldLastRefillTime, 0.0f, kLongestRefillPeriod, 0.0f, "shieldLastRefillTime");
  clampStored(shieldNextRefillTime, 0.0f, refillPeriod(shieldGenerator), 0.0f,
              "shieldNextRefillTime");
  clampStored(DBLastAwardDay, 0, std::numeric_limits<int>::max(), "DBLastAwardDay");
  clampStored(DBAwardedDay, 0, kMaxStoredCount, "DBAwardedDay");
  clampStored(fbGiftCount, 0, kMaxStoredCount, "fbGiftCount");
  clampStored(gamePlayed, 0, kMaxStoredCount, "gamePlayed");
  clampStored(musicVolume, 0.0f, 1.0f, 1.0f, "musicVolume");
  clampStored(sfxVolume, 0.0f, 1.0f, 1.0f, "sfxVolume");
  clampStored(tutorialStep, 0, kTutorialSteps, "tutorialStep");
  clampStored(levelBackground, 0, kBackgroundCount, "levelBackground");
}

void Player::resetTotalParms() {
  laserLastRefillTime = 0.0f;
  laserNextRefillTime = 0.0f;
  shieldLastRefillTime = 0.0f;
  shieldNextRefillTime = 0.0f;
  totalHighScore = 0;
  credits = 0;
  laserCapacity = 1;
  laserPower = 1;
  laserAiming = 1;
  laserGenerator = 1;
  shieldCapacity = 1;
  shieldGenerator = 1;
  DBLastAwardDay = 0;
  DBAwardedDay = 0;
  isGameRated = false;
  isFacebookPosted = false;
  isHelpShown = false;
  isHintOn = true;
  isPowerSaving = false;
  fbGiftCount = 20;
  gamePlayed = 0;
  musicVolume = 1.0f;
  sfxVolume = 1.0f;
  tutorialEnabled = true;
  tutorialStep = 0;
  controlType = 1;
  symbolMode = false;
  gameLevel = 0;
}

void Player::resetGameParams() {
  gameLevel = 0;
  gameScore = 0;
  gameSpecialTileEarned = 0;
  gameLaserCount = laserCapacity;
  gameShieldCount = shieldCapacity;
}

void Player::resetLevelParms() {
  levelScore = 0;
  levelBonus = 0;
  levelSpecialTileEarned = 0;
  levelSpecialTileProgress = 0;
  levelBoardString.clear();
  levelColorOrder.clear();
  levelBackground = 0;
  for (int& count : levelChainCount) count = 0;
}

// ---------------------------------------------------------------------------------------------
// Level transitions

void Player::setGameLevel(int level) {
  if (level <= 0) {
    // Game over: the level bonus of an unfinished level is not paid.
    gameScore += levelScore;
    statFinalScore = gameScore;
    statGameLevel = gameLevel;
    if (gameScore >= totalHighScore) totalHighScore = gameScore;
    resetGameParams();
  } else if (level == 1) {
    gamePlayed += 1;
    resetGameParams();
  } else {
    statGameScore = gameScore;
    statLevelScore = levelScore;
    statLevelBonus = levelBonus;
    statGameLevel = gameLevel;
    for (int i = 0; i < kChainSlots; ++i) statChainCount[i] = levelChainCount[i];
    gameScore += levelScore + levelBonus;
    gameSpecialTileEarned += levelSpecialTileEarned;
    statLevelSpecialTileEarned = levelSpecialTileEarned;
    statCredits = credits;
    credits += 3 * levelSpecialTileEarned;
  }
  resetLevelParms();
  gameLevel = level;
}

void Player::addLevelChainCount(int count, int groupSize) {
  if (validChainSlot(groupSize)) levelChainCount[groupSize] += count;
}

int Player::getLevelChainCount(int groupSize) const {
  return validChainSlot(groupSize) ? levelChainCount[groupSize] : 0;
}

int Player::getStatChainCount(int groupSize) const {
  return validChainSlot(groupSize) ? statChainCount[groupSize] : 0;
}

// ---------------------------------------------------------------------------------------------
// Refill clocks

float Player::refillClock(float& nextRefillTime, int& count, int capacity, int generator,
                          float elapsed) {
  nextRefillTime -= elapsed;
  const float period = refillPeriod(generator);
  if (count >= capacity) {
    // Held at a whole period while full, so the first charge after a shot takes a full period.
    nextRefillTime = period;
    return period;
  }
  if (nextRefillTime <= 0.0f) {
    count += 1;
    nextRefillTime = period;
    return 0.0f;
  }
  return nextRefillTime;
}

float Player::refillPeriodForGenerator(int generator) { return refillPeriod(generator); }

float Player::getLaserNextRefillTimeInSeconds(float elapsed) {
  return refillClock(laserNextRefillTime, gameLaserCount, laserCapacity, laserGenerator, elapsed);
}

float Player::getShieldNextRefillTimeInSeconds(float elapsed) {
  return refillClock(shieldNextRefillTime, gameShieldCount, shieldCapacity, shieldGenerator,
                     elapsed);
}

// ---------------------------------------------------------------------------------------------
// Daily bonus: days are whole UTC days of the Unix clock.

bool Player::getDailyBouns() {
  const int today = static_cast<int>(now() / kSecondsPerDay);
  int last = DBLastAwardDay;
  if (last > today + kClockSkewDays) {
    // Not a clock set back a little but a day that cannot have been: honouring it would withhold
    // the bonus for ever, so the streak starts again today.
    engine::log("Player: the last daily bonus day %d is more than %d days after today (%d); the "
                "streak starts again", last, kClockSkewDays, today);
    last = 0;
  }
  if (last != 0 && today == last + 1) {
    DBLastAwardDay = today;
    DBAwardedDay += 1;
    return true;
  }
  if (last != 0 && last >= today) return false;  // paid today, or the clock went back
  DBLastAwardDay = today;
  DBAwardedDay = 1;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Local top ten

int Player::saveLocalLBScore(int score, int level) {
  if (score <= 0) return -1;
  ZQStorage* s = store();
  for (int i = 0; i < kLocalLBSize; ++i) {
    if (score < loadLocalLBScore(i)) continue;
    for (int n = kLocalLBSize - 1; n > i; --n) {
      const int moved = loadLocalLBScore(n - 1);
      // The empty tail is not copied down. An empty row above a full one (a damaged list) is:
      // the full one has moved on already and would otherwise show twice.
      if (moved == 0 && loadLocalLBScore(n) == 0) continue;
      s->setIntForKey(moved, localLBKey("SCORE", n).c_str());
      s->setIntForKey(loadLocalLBLevel(n - 1), localLBKey("LEVEL", n).c_str());
      s->setStringForKey(loadLocalLBDate(n - 1).c_str(), localLBKey("DATE", n).c_str());
    }
    std::time_t t = now();
    std::tm local{};
    localtime_r(&t, &local);
    char date[32];
    std::strftime(date, sizeof date, "%F", &local);
    s->setIntForKey(score, localLBKey("SCORE", i).c_str());
    s->setIntForKey(level, localLBKey("LEVEL", i).c_str());
    s->setStringForKey(date, localLBKey("DATE", i).c_str());
    return i;
  }
  return -1;
}

// The top ten is read straight from the store each time, so its values are held to their ranges
// here: the game-over dialog shows them as they come.
int Player::loadLocalLBScore(int index) const {
  const std::string key = localLBKey("SCORE", index);
  int score = store()->getIntForKey(key.c_str(), 0);
  clampStored(score, 0, std::numeric_limits<int>::max(), key.c_str());
  return score;
}

int Player::loadLocalLBLevel(int index) const {
  const std::string key = localLBKey("LEVEL", index);
  int level = store()->getIntForKey(key.c_str(), 0);
  clampStored(level, 0, kMaxLevel, key.c_str());
  return level;
}

std::string Player::loadLocalLBDate(int index) const {
  const std::string key = localLBKey("DATE", index);
  std::string date = store()->getStringForKey(key.c_str());
  // saveLocalLBScore writes YYYY-MM-DD; anything else would be drawn letter by letter.
  const bool dateShaped = date.size() == 10 && date[4] == '-' && date[7] == '-' &&
                          std::all_of(date.begin(), date.end(), [](char c) {
                            return c == '-' || (c >= '0' && c <= '9');
                          });
  if (!date.empty() && !dateShaped) {
    engine::log("Player: the stored %s (%zu bytes) is not a YYYY-MM-DD date; shown empty", key.c_str(),
                date.size());
    date.clear();
  }
  return date;
}

// ---------------------------------------------------------------------------------------------
// Integrity value: detects a hand-edited store, nothing more.

int Player::hashNumber(int value, int runningValue) {
  uint32_t h = static_cast<uint32_t>(runningValue) ^ (static_cast<uint32_t>(value) * 0x9E3779B1u);
  h = (h << 13) | (h >> 19);
  h = h * 5u + 0xE6546B64u;
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  return static_cast<int>(h & 0x7FFFFFFFu);
}

int Player::genHashValue() const {
  const int covered[] = {totalHighScore,  gameLevel,          gameScore,
                         gameSpecialTileEarned, gameLaserCount, gameShieldCount,
                         levelScore,      levelBonus,         levelSpecialTileEarned,
                         levelSpecialTileProgress, credits,   laserCapacity,
                         laserPower,      laserAiming,        laserGenerator,
                         shieldCapacity,  shieldGenerator,    DBLastAwardDay,
                         DBAwardedDay};
  int running = 0x2F6B3A1D;
  for (int value : covered) running = hashNumber(value, running);
  for (int i = 0; i < kTrailingHashSteps; ++i) running = hashNumber(0, running);
  // Never 0: an absent integrity key reads as 0, and a fresh install must not match it.
  return running == 0 ? 1 : running;
}

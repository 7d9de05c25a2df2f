// The player profile: everything about the player that outlives one screen, and its persistent
// form in the key-value store. One instance per process (sharedPlayer()); all access happens on the
// engine's main thread.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "engine/ref.h"

class Player : public engine::Ref {
 public:
  static constexpr int kChainSlots = 100;
  // Posted (no object) when the settings panel turns symbolMode on or off; the board redraws
  // its stars.
  static constexpr const char* kSymbolModeChangedNotification = "kGBSymbolModeChangedNotification";
  static constexpr int kLocalLBSize = 10;
  // The ranges a loaded profile is held to (the game's own saves never leave them): counts and
  // scores up to eight digits, so that the level's sums cannot overflow; an upgrade level 1..10;
  // a group size cleared at most this often in one level, so the chain bonus cannot overflow.
  static constexpr int kMaxStoredCount = 99999999;
  static constexpr int kMaxLevel = 9999;
  static constexpr int kMaxUpgradeLevel = 10;
  static constexpr int kMaxChainCount = 9999;
  static constexpr int kTutorialSteps = 12;  // tutorialStep 12: the tutorial is finished
  static constexpr int kBackgroundCount = 6;  // the board's backdrops, "gp_bg1" to "gp_bg6"
  static constexpr float kLongestRefillPeriod = 450.0f;  // the refill period at generator level 1
  // A last daily-bonus day up to this far after today is a clock set back, and pays nothing;
  // anything later cannot have been recorded and starts the streak again.
  static constexpr int kClockSkewDays = 366;

  // Creates the instance on first use: resets the totals, then loads the store.
  static Player* sharedPlayer();
  ~Player() override;
  virtual bool init();

  // --- Persistence ---------------------------------------------------------------------------
  void savePlayer();
  // Writes only tutorialEnabled and tutorialStep and makes them durable: the tutorial counts its
  // steps during a level, when the rest of the profile (the level's score without its board)
  // must wait for the board's own save. Neither key is covered by the integrity value.
  void saveTutorialProgress();
  // Reads every key, checks the integrity value, then holds each value to its range (logged).
  void loadPlayer();
  void resetTotalParms();
  void resetGameParams();
  void resetLevelParms();

  // --- Level transitions and statistics --------------------------------------------------------
  // 1 = new game, gameLevel + 1 = level-up, 0 (or less) = game over.
  void setGameLevel(int level);
  void addLevelChainCount(int count, int groupSize);
  int getLevelChainCount(int groupSize) const;
  int getStatChainCount(int groupSize) const;

  // Refill clocks: 0.0 means a charge was just added; otherwise the seconds left.
  float getLaserNextRefillTimeInSeconds(float elapsed);
  float getShieldNextRefillTimeInSeconds(float elapsed);
  // Seconds between two charges at a generator upgrade level (450 at level 1, 180 at level 10).
  static float refillPeriodForGenerator(int generator);

  // Daily bonus: true when a bonus is due now; records the day at once.
  bool getDailyBouns();

  // Local top ten, kept under its own store keys.
  int saveLocalLBScore(int score, int level);
  int loadLocalLBScore(int index) const;
  int loadLocalLBLevel(int index) const;
  std::string loadLocalLBDate(int index) const;

  // Integrity value over the nineteen covered fields.
  static int hashNumber(int value, int runningValue);
  int genHashValue() const;

  // The wall clock the daily bonus and the top ten read (Unix seconds). Tests replace it;
  // an empty function restores the real clock.
  static void setClock(std::function<std::time_t()> clock);
  static std::time_t now();

  // Drops the singleton so the next sharedPlayer() loads the store anew (a restart, for tests).
  static void purgeSharedPlayer();

  // --- Fields, in declaration order (public: the rules and screens read and write them) --------
  int levelChainCount[kChainSlots] = {};
  int statChainCount[kChainSlots] = {};
  float laserLastRefillTime = 0.0f;
  float laserNextRefillTime = 0.0f;
  float shieldLastRefillTime = 0.0f;
  float shieldNextRefillTime = 0.0f;
  int totalHighScore = 0;
  int gameScore = 0;
  int gameSpecialTileEarned = 0;
  int gameLaserCount = 0;
  int gameShieldCount = 0;
  int levelScore = 0;
  int levelBonus = 0;
  int levelSpecialTileEarned = 0;
  int levelSpecialTileProgress = 0;
  std::string levelBoardString;
  int statFinalScore = 0;
  int statGameScore = 0;
  int statGameLevel = 0;
  int statLevelScore = 0;
  int statLevelBonus = 0;
  int statLevelSpecialTileEarned = 0;
  int statCredits = 0;
  int credits = 0;
  int laserCapacity = 1;
  int laserPower = 1;
  int laserAiming = 1;
  int laserGenerator = 1;
  int shieldCapacity = 1;
  int shieldGenerator = 1;
  int DBLastAwardDay = 0;
  int DBAwardedDay = 0;
  int storedHash = 0;
  bool isGameRated = false;
  bool isFacebookPosted = false;
  bool isHelpShown = false;
  bool isHintOn = true;
  bool isPowerSaving = false;
  int fbGiftCount = 20;
  int gamePlayed = 0;
  float musicVolume = 1.0f;
  float sfxVolume = 1.0f;
  bool tutorialEnabled = true;
  int tutorialStep = 0;
  int controlType = 1;
  // Symbol mode: every star also shows a shape of its own colour, for players who cannot tell the
  // colours apart. A setting like the volumes, outside the integrity value.
  bool symbolMode = false;
  // How the saved board looked, kept with levelBoardString so a continued level shows the same
  // star colours and backdrop: the colour order (GameParams::colorOrderText, "" when unknown) and
  // the backdrop picture 1..6 (0 when unknown). Outside the integrity value: a store written
  // before they existed reads as unknown, and the level continues with a new draw.
  std::string levelColorOrder;
  int levelBackground = 0;
  int gameLevel = 0;

 private:
  Player() = default;
  void clampLoadedValues();
  // Shared by the laser and shield clocks: the same rule on different fields.
  static float refillClock(float& nextRefillTime, int& count, int capacity, int generator,
                           float elapsed);
};

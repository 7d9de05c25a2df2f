#include "profile/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "ZQFramework.x5/ZQStorage.h"
#include "engine/log.h"
#include "engine/user_store.h"
#include "support/log_capture.h"
#include "support/scratch_profile.h"

namespace {

// A profile over a real store in a fresh folder; restart() drops the profile and reopens the
// database the way a new process would.
class PlayerTest : public testing::Test {
 protected:
  void SetUp() override {
    store_.open("player");
    Player::setClock([this] { return clock_; });
  }
  void TearDown() override {
    Player::purgeSharedPlayer();
    Player::setClock(nullptr);
    store_.close();
  }
  Player* restart() { return store_.restart(); }
  void setDay(int day) { clock_ = static_cast<std::time_t>(day) * 86400 + 3600; }

  ScratchProfile store_;
  std::time_t clock_ = 1700000000;
};

}  // namespace

constexpr const char* kNewProfile = "Player: no stored profile; a new profile starts";
constexpr const char* kFailedCheck = "the stored profile fails its integrity check";

TEST_F(PlayerTest, FreshInstallTakesTheResetPath) {
  LogCapture log;
  Player* p = Player::sharedPlayer();
  // A new player reads that a profile starts, not that the store is suspect.
  EXPECT_TRUE(log.contains(kNewProfile)) << log.all();
  EXPECT_FALSE(log.containsText(kFailedCheck));
  EXPECT_EQ(p->credits, 0);
  EXPECT_EQ(p->laserCapacity, 1);
  EXPECT_EQ(p->shieldGenerator, 1);
  EXPECT_FLOAT_EQ(p->musicVolume, 1.0f);
  EXPECT_TRUE(p->tutorialEnabled);
  EXPECT_TRUE(p->isHintOn);
  EXPECT_EQ(p->fbGiftCount, 20);  // the reset value, although an absent key reads as 0
  EXPECT_EQ(p->controlType, 1);
  EXPECT_EQ(p->gameLevel, 0);
  EXPECT_NE(p->genHashValue(), 0);
}

TEST_F(PlayerTest, SavedProfileSurvivesARestart) {
  Player* p = Player::sharedPlayer();
  p->credits = 321;
  p->laserPower = 4;
  p->setGameLevel(1);
  p->levelScore = 77;
  p->addLevelChainCount(1, 5);
  p->levelBoardString = "~02,01";
  p->musicVolume = 0.25f;
  p->savePlayer();

  p = restart();
  EXPECT_EQ(p->credits, 321);
  EXPECT_EQ(p->laserPower, 4);
  EXPECT_EQ(p->gameLevel, 1);
  EXPECT_EQ(p->levelScore, 77);
  EXPECT_EQ(p->getLevelChainCount(5), 1);
  EXPECT_EQ(p->levelBoardString, "~02,01");
  EXPECT_FLOAT_EQ(p->musicVolume, 0.25f);
  EXPECT_EQ(p->gamePlayed, 1);
}

TEST_F(PlayerTest, HandEditedCoveredFieldResetsTotalsButUncoveredOnesDoNot) {
  Player* p = Player::sharedPlayer();
  p->credits = 500;
  p->laserCapacity = 3;
  p->setGameLevel(1);
  p->savePlayer();

  // An uncovered field edited by hand is accepted.
  engine::UserStore::shared().setFloatForKey("musicVolume", 0.5f);
  engine::UserStore::shared().setIntegerForKey("levelChainCount0003", 9);
  engine::UserStore::shared().flush();
  p = restart();
  EXPECT_EQ(p->credits, 500);
  EXPECT_FLOAT_EQ(p->musicVolume, 0.5f);
  EXPECT_EQ(p->gameLevel, 1);

  // A covered one resets the totals and ends the saved game, and says the store was edited.
  engine::UserStore::shared().setIntegerForKey("credits", 99999);
  engine::UserStore::shared().flush();
  LogCapture log;
  p = restart();
  EXPECT_TRUE(log.containsText(kFailedCheck)) << log.all();
  EXPECT_FALSE(log.contains(kNewProfile));
  EXPECT_EQ(p->credits, 0);
  EXPECT_EQ(p->laserCapacity, 1);
  EXPECT_EQ(p->gameLevel, 0);
  EXPECT_FLOAT_EQ(p->musicVolume, 1.0f);
}

// The symbol mode is a setting outside the integrity value: it survives a restart, editing it
// by hand resets nothing, and a store written before the key existed reads it as off with its
// integrity intact (its totals and saved game stay).
TEST_F(PlayerTest, SymbolModeIsStoredOutsideTheIntegrityValueAndOldStoresReadItAsOff) {
  Player* p = Player::sharedPlayer();
  EXPECT_FALSE(p->symbolMode);
  p->credits = 250;
  p->setGameLevel(1);
  p->symbolMode = true;
  const int hashWithSymbols = p->genHashValue();
  p->symbolMode = false;
  EXPECT_EQ(p->genHashValue(), hashWithSymbols);
  p->symbolMode = true;
  p->savePlayer();
  p = restart();
  EXPECT_TRUE(p->symbolMode);
  EXPECT_EQ(p->credits, 250);

  engine::UserStore::shared().setBoolForKey("symbolMode", false);
  engine::UserStore::shared().flush();
  p = restart();
  EXPECT_FALSE(p->symbolMode);
  EXPECT_EQ(p->credits, 250);

  // The same profile as an older build wrote it: every key but "symbolMode".
  p->symbolMode = true;
  p->savePlayer();
  std::vector<engine::StoreEntry> old = engine::UserStore::shared().entries();
  ASSERT_EQ(std::count_if(old.begin(), old.end(),
                          [](const engine::StoreEntry& e) { return e.key == "symbolMode"; }),
            1);
  store_.close();
  store_.open("player");
  for (const engine::StoreEntry& e : old) {
    if (e.key == "symbolMode") continue;
    std::visit(
        [&](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          engine::UserStore& s = engine::UserStore::shared();
          if constexpr (std::is_same_v<T, bool>) s.setBoolForKey(e.key, value);
          else if constexpr (std::is_same_v<T, int32_t>) s.setIntegerForKey(e.key, value);
          else if constexpr (std::is_same_v<T, float>) s.setFloatForKey(e.key, value);
          else s.setStringForKey(e.key, value);
        },
        e.value);
  }
  engine::UserStore::shared().flush();
  LogCapture log;
  p = restart();
  EXPECT_FALSE(p->symbolMode);
  EXPECT_EQ(p->credits, 250);
  EXPECT_EQ(p->gameLevel, 1);
  EXPECT_FALSE(log.containsText("integrity"));
}

// Values the game never writes, saved with a matching integrity value (a store edited with care,
// or damaged): the next load logs each by key and holds it to its range; the rest of the profile
// and the saved game stay.
TEST_F(PlayerTest, OutOfRangeStoredValuesAreLoggedAndClampedKeepingTheRest) {
  Player* p = Player::sharedPlayer();
  p->setGameLevel(1);
  p->gameLevel = 2147483647;
  p->credits = -5;
  p->gameScore = 2147483647;
  p->levelSpecialTileProgress = -100;
  p->levelChainCount[99] = 2147483647;
  p->laserCapacity = 0;
  p->laserGenerator = 99999;
  p->shieldCapacity = -3;
  p->gameLaserCount = 2147483647;
  p->shieldNextRefillTime = -1.0f;
  p->laserNextRefillTime = std::numeric_limits<float>::infinity();
  p->musicVolume = 5.0f;
  p->sfxVolume = -0.5f;
  p->DBAwardedDay = 2147483647;
  p->gamePlayed = -1;
  p->laserPower = 4;  // in range: kept
  p->levelBoardString = "~02,01";
  p->savePlayer();

  std::vector<std::string> logs;
  engine::LogSink previous = engine::setLogSink([&](const std::string& line) { logs.push_back(line); });
  p = restart();
  engine::setLogSink(previous);
  auto logged = [&](const std::string& text) {
    return std::any_of(logs.begin(), logs.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_FALSE(logged("integrity"));
  struct Case {
    const char* key;
    int value;
    int expected;
  };
  const Case cases[] = {
      {"gameLevel", p->gameLevel, Player::kMaxLevel},
      {"credits", p->credits, 0},
      {"gameScore", p->gameScore, Player::kMaxStoredCount},
      {"levelSpecialTileProgress", p->levelSpecialTileProgress, 0},
      {"levelChainCount0099", p->levelChainCount[99], Player::kMaxChainCount},
      {"laserCapacity", p->laserCapacity, 1},
      {"laserGenerator", p->laserGenerator, Player::kMaxUpgradeLevel},
      {"shieldCapacity", p->shieldCapacity, 1},
      {"gameLaserCount", p->gameLaserCount, Player::kMaxUpgradeLevel},
      {"DBAwardedDay", p->DBAwardedDay, Player::kMaxStoredCount},
      {"gamePlayed", p->gamePlayed, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.value, c.expected);
    EXPECT_TRUE(logged(std::string("the stored ") + c.key + " "));
  }
  EXPECT_FLOAT_EQ(p->shieldNextRefillTime, 0.0f);
  EXPECT_FLOAT_EQ(p->laserNextRefillTime, 180.0f);  // the period of generator level 10
  EXPECT_FLOAT_EQ(p->musicVolume, 1.0f);
  EXPECT_FLOAT_EQ(p->sfxVolume, 0.0f);
  EXPECT_TRUE(logged("the stored musicVolume 5 is outside 0..1; using 1"));
  EXPECT_EQ(p->laserPower, 4);
  EXPECT_EQ(p->levelBoardString, "~02,01");
  EXPECT_FALSE(logged("laserPower"));

  // The sums of a level-up and the next day's bonus stay in range.
  p->levelBonus = Player::kMaxStoredCount;
  p->levelScore = Player::kMaxStoredCount;
  p->setGameLevel(p->gameLevel + 1);
  EXPECT_GT(p->gameScore, 0);
  EXPECT_EQ(p->gameLevel, Player::kMaxLevel + 1);
}

TEST_F(PlayerTest, LevelTransitions) {
  Player* p = Player::sharedPlayer();
  p->setGameLevel(1);
  p->levelSpecialTileEarned = 4;
  p->levelScore = 1000;
  p->levelBonus = 90;
  p->credits = 10;
  p->setGameLevel(2);
  EXPECT_EQ(p->credits, 22);  // 3 coins per UFO
  EXPECT_EQ(p->statCredits, 10);
  EXPECT_EQ(p->gameScore, 1090);
  EXPECT_EQ(p->statGameLevel, 1);
  EXPECT_EQ(p->levelScore, 0);
  p->savePlayer();  // level-up saves: a restart reads the new level back
  p = restart();
  EXPECT_EQ(p->credits, 22);
  EXPECT_EQ(p->gameScore, 1090);
  EXPECT_EQ(p->gameLevel, 2);

  // Game over pays the level score but not the level bonus.
  p->levelScore = 300;
  p->levelBonus = 500;
  p->totalHighScore = 1390;
  p->setGameLevel(0);
  EXPECT_EQ(p->statFinalScore, 1390);
  EXPECT_EQ(p->totalHighScore, 1390);  // equal: unchanged
  EXPECT_EQ(p->gameLevel, 0);

  p->setGameLevel(1);
  p->levelScore = 1391;
  p->setGameLevel(0);
  EXPECT_EQ(p->totalHighScore, 1391);
}

TEST_F(PlayerTest, ChainCountsIgnoreGroupSizesOutOfRange) {
  Player* p = Player::sharedPlayer();
  p->addLevelChainCount(1, 100);
  p->addLevelChainCount(1, -1);
  EXPECT_EQ(p->getLevelChainCount(-1), 0);
  EXPECT_EQ(p->getLevelChainCount(100), 0);
  p->addLevelChainCount(1, 99);
  EXPECT_EQ(p->getLevelChainCount(99), 1);
}

TEST_F(PlayerTest, RefillClock) {
  Player* p = Player::sharedPlayer();
  p->laserCapacity = 3;
  p->gameLaserCount = 2;
  p->laserGenerator = 1;
  p->laserNextRefillTime = 0.5f;
  EXPECT_FLOAT_EQ(p->getLaserNextRefillTimeInSeconds(1.0f), 0.0f);
  EXPECT_EQ(p->gameLaserCount, 3);
  EXPECT_FLOAT_EQ(p->laserNextRefillTime, 450.0f);
  EXPECT_FLOAT_EQ(p->getLaserNextRefillTimeInSeconds(1.0f), 450.0f);  // full
  // The clock and the charges are stored: the next run resumes where this one stopped.
  p->gameLaserCount = 2;
  p->getLaserNextRefillTimeInSeconds(50.0f);
  p->savePlayer();
  p = restart();
  EXPECT_EQ(p->gameLaserCount, 2);
  EXPECT_FLOAT_EQ(p->laserNextRefillTime, 400.0f);
  EXPECT_FLOAT_EQ(p->getLaserNextRefillTimeInSeconds(1.0f), 399.0f);

  p->gameShieldCount = 0;
  p->shieldCapacity = 2;
  p->shieldGenerator = 10;
  p->shieldNextRefillTime = 100.0f;
  EXPECT_FLOAT_EQ(p->getShieldNextRefillTimeInSeconds(40.0f), 60.0f);
  EXPECT_EQ(p->gameShieldCount, 0);

  p->gameLaserCount = 5;  // above capacity counts as full
  EXPECT_FLOAT_EQ(p->getLaserNextRefillTimeInSeconds(500.0f), 450.0f);
  EXPECT_EQ(p->gameLaserCount, 5);
}

TEST_F(PlayerTest, DailyBonusStreak) {
  Player* p = Player::sharedPlayer();
  setDay(100);
  EXPECT_TRUE(p->getDailyBouns());
  EXPECT_EQ(p->DBAwardedDay, 1);
  EXPECT_FALSE(p->getDailyBouns());  // same day
  setDay(101);
  EXPECT_TRUE(p->getDailyBouns());
  setDay(102);
  EXPECT_TRUE(p->getDailyBouns());
  EXPECT_EQ(p->DBAwardedDay, 3);
  setDay(104);  // a missed day restarts the run
  EXPECT_TRUE(p->getDailyBouns());
  EXPECT_EQ(p->DBAwardedDay, 1);
  setDay(103);  // the clock set back pays nothing
  EXPECT_FALSE(p->getDailyBouns());
  EXPECT_EQ(p->DBLastAwardDay, 104);

  // A last day that cannot have been (an edited or damaged store) would withhold the bonus for
  // ever: the streak starts again, the largest day included.
  for (int future : {104 + Player::kClockSkewDays + 1, 2147483647}) {
    SCOPED_TRACE(future);
    p->DBLastAwardDay = future;
    p->DBAwardedDay = 4;
    EXPECT_TRUE(p->getDailyBouns());
    EXPECT_EQ(p->DBLastAwardDay, 103);
    EXPECT_EQ(p->DBAwardedDay, 1);
  }
}

TEST_F(PlayerTest, LocalTopTen) {
  Player* p = Player::sharedPlayer();
  EXPECT_EQ(p->saveLocalLBScore(0, 1), -1);
  EXPECT_EQ(p->saveLocalLBScore(1500, 3), 0);
  EXPECT_EQ(p->loadLocalLBLevel(0), 3);
  EXPECT_EQ(p->loadLocalLBDate(0).size(), 10u);  // YYYY-MM-DD
  EXPECT_EQ(p->loadLocalLBScore(1), 0);

  for (int i = 0; i < 10; ++i) ZQStorage::sharedManager()->setIntForKey(500, ("LOCAL_LB_SCORE_0" + std::to_string(i)).c_str());
  ZQStorage::sharedManager()->setIntForKey(7, "LOCAL_LB_LEVEL_08");
  EXPECT_EQ(p->saveLocalLBScore(500, 9), 0);  // equal scores go above
  EXPECT_EQ(p->loadLocalLBLevel(0), 9);
  EXPECT_EQ(p->loadLocalLBLevel(9), 7);       // old entry 8 moved down; old 9 dropped
  EXPECT_EQ(p->saveLocalLBScore(499, 1), -1);

  p->savePlayer();
  p = restart();
  EXPECT_EQ(p->loadLocalLBScore(0), 500);
  EXPECT_EQ(p->loadLocalLBLevel(0), 9);

  // Damaged entries read as nothing to show rather than garbage in the dialog.
  ZQStorage* s = ZQStorage::sharedManager();
  s->setIntForKey(-3, "LOCAL_LB_SCORE_01");
  s->setIntForKey(-5, "LOCAL_LB_LEVEL_01");
  s->setIntForKey(2147483647, "LOCAL_LB_LEVEL_02");
  s->setStringForKey(std::string(5000, 'x').c_str(), "LOCAL_LB_DATE_01");
  s->setStringForKey("2026-12-24", "LOCAL_LB_DATE_02");
  EXPECT_EQ(p->loadLocalLBScore(1), 0);
  EXPECT_EQ(p->loadLocalLBLevel(1), 0);
  EXPECT_EQ(p->loadLocalLBLevel(2), Player::kMaxLevel);
  EXPECT_EQ(p->loadLocalLBDate(1), "");
  EXPECT_EQ(p->loadLocalLBDate(2), "2026-12-24");

  // A gap in a damaged list moves down with the rows: no row shows twice.
  for (int i = 0; i < 10; ++i) s->setIntForKey(0, "LOCAL_LB_SCORE_0" + std::to_string(i));
  s->setIntForKey(100, "LOCAL_LB_SCORE_00");
  s->setIntForKey(50, "LOCAL_LB_SCORE_02");
  EXPECT_EQ(p->saveLocalLBScore(200, 4), 0);
  const int expected[] = {200, 100, 0, 50, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p->loadLocalLBScore(i), expected[i]) << "row " << i;
}

// Whole games played by the host's bot (--autoplay), headless: through the main menu, level ends
// and a game over into the top ten, the same game for the same seed, and the power-up shop
// between games. Each run is its own process
// of the host program, as a player starts it (the game's singletons live as long as a process).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/user_store.h"
#include "profile/Player.h"
#include "profile/PowerUps.h"

namespace {

class AutoplayGameTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "lumigrid_autoplay_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // A headless autoplayed run into the data folder `name`; its store afterwards, key -> value.
  std::map<std::string, std::string> play(const std::string& name, int seed, int frames) {
    const std::string dir = folder_ + "/" + name;
    const std::string host = LUMIGRID_HOST_EXE;
    const std::string run = host + " --headless --autoplay --seed " + std::to_string(seed) +
                            " --frames " + std::to_string(frames) + " --data-dir " + dir +
                            " > " + dir + ".log 2>&1";
    EXPECT_EQ(std::system(run.c_str()), 0) << run;
    return printedStore(name);
  }
  // The store of the data folder `name` as --print-store lists it, key -> value.
  std::map<std::string, std::string> printedStore(const std::string& name) const {
    std::map<std::string, std::string> store;
    const std::string host = LUMIGRID_HOST_EXE;
    FILE* listing = popen((host + " --print-store --data-dir " + folder_ + "/" + name).c_str(), "r");
    if (!listing) return store;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, listing)) {
      std::string line(buffer);
      const size_t tab = line.find('\t');
      if (tab == std::string::npos) continue;
      store[line.substr(0, tab)] = line.substr(tab + 1, line.size() - tab - 2);  // no newline
    }
    EXPECT_EQ(pclose(listing), 0);
    return store;
  }
  static int number(const std::map<std::string, std::string>& store, const std::string& key) {
    auto it = store.find(key);
    return it == store.end() ? -1 : std::atoi(it->second.c_str());
  }

  // The buttons the bot pressed in the run into `name`, in order (from its log).
  std::vector<std::string> buttonsPressed(const std::string& name) {
    std::ifstream log(folder_ + "/" + name + ".log");
    std::vector<std::string> buttons;
    std::string line;
    while (std::getline(log, line)) {
      if (line.rfind("autoplay: frame ", 0) != 0) continue;
      const size_t colon = line.find(": ", 16);
      if (colon != std::string::npos) buttons.push_back(line.substr(colon + 2));
    }
    return buttons;
  }

  // The purchases the bot logged in the run into `name`, in order.
  struct Purchase {
    int frame, item, level, price, before, after;
  };
  std::vector<Purchase> purchases(const std::string& name) {
    std::ifstream log(folder_ + "/" + name + ".log");
    std::vector<Purchase> found;
    std::string line;
    const std::regex pattern(
        "autoplay: purchase at frame ([0-9]+): (.+) to level ([0-9]+) for ([0-9]+) coins "
        "\\(([0-9]+) -> ([0-9]+)\\)");
    while (std::getline(log, line)) {
      std::smatch m;
      if (!std::regex_match(line, m, pattern)) continue;
      Purchase p{std::stoi(m[1]), -1, std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]),
                 std::stoi(m[6])};
      for (int item = 0; item < PowerUps::kItemCount; ++item) {
        if (m[2] == PowerUps::title(item)) p.item = item;
      }
      EXPECT_GE(p.item, 0) << line;
      found.push_back(p);
    }
    return found;
  }

  std::string folder_;
};

}  // namespace

TEST_F(AutoplayGameTest, BotPlaysPastLevelTwoToAGameOverInTheTopTen) {
  const std::map<std::string, std::string> store = play("long", 3, 54000);  // 15 minutes
  EXPECT_GE(number(store, "gamePlayed"), 1);
  EXPECT_GT(number(store, "LOCAL_LB_LEVEL_00"), 2);
  EXPECT_GT(number(store, "LOCAL_LB_SCORE_00"), 0);
  EXPECT_EQ(number(store, "totalHighScore"), number(store, "LOCAL_LB_SCORE_00"));
}

TEST_F(AutoplayGameTest, SameSeedPlaysTheSameGame) {
  const std::map<std::string, std::string> first = play("a", 5, 4000);
  const std::map<std::string, std::string> second = play("b", 5, 4000);
  EXPECT_GT(number(first, "levelScore") + number(first, "gameScore"), 0);  // it did play
  EXPECT_EQ(first, second);
}

// A game played by keys alone, from the main menu: the bot plays it with the keyboard and logs
// its keys as input-script lines; that script alone, on a fresh data folder, then plays the same
// game again: the daily bonus and Play answered by Enter, the ring walked by the arrows, groups
// tapped with Space, the laser fired with L, past the first UFOs and the level's end. A new
// player's first game: the tutorial's messages are answered by keys too (Enter for OK, the ring
// and Space for the star it points at).
TEST_F(AutoplayGameTest, AKeysOnlyScriptPlaysFromTheMenuPastTheFirstUFO) {
  const std::string host = LUMIGRID_HOST_EXE;
  const std::string frames = " --seed 4 --frames 6000 --data-dir ";
  const std::string bot = host + " --headless --autoplay-keys" + frames + folder_ + "/bot > " +
                          folder_ + "/bot.log 2>&1";
  ASSERT_EQ(std::system(bot.c_str()), 0) << bot;
  std::ifstream log(folder_ + "/bot.log");
  std::ofstream script(folder_ + "/keys.txt");
  std::string line;
  int keys = 0, enters = 0, lasers = 0;
  const std::string prefix = "autoplay: script: ";
  while (std::getline(log, line)) {
    if (line.rfind(prefix, 0) != 0) continue;
    const std::string event = line.substr(prefix.size());
    script << event << "\n";
    ++keys;
    enters += event.find(" key enter down") != std::string::npos;
    lasers += event.find(" key l down") != std::string::npos;
  }
  script.close();
  EXPECT_GT(keys, 100);
  EXPECT_GE(enters, 3);  // the daily bonus, Play, the level over
  EXPECT_GE(lasers, 1);

  const std::string replay = host + " --headless --input " + folder_ + "/keys.txt" + frames +
                             folder_ + "/replay > " + folder_ + "/replay.log 2>&1";
  ASSERT_EQ(std::system(replay.c_str()), 0) << replay;
  std::map<std::string, std::string> played = printedStore("bot"), replayed = printedStore("replay");
  EXPECT_GE(number(replayed, "credits"), 10);  // the daily bonus, collected by Enter
  EXPECT_GE(number(replayed, "gameLevel"), 2);  // the first level's UFOs shot down, the next begun
  EXPECT_GE(number(replayed, "gameSpecialTileEarned") + number(replayed, "levelSpecialTileEarned"), 2);
  EXPECT_GE(number(replayed, "tutorialStep"), 7);  // the first level's messages, by keys
  EXPECT_EQ(played["tutorialStep"], replayed["tutorialStep"]);
  EXPECT_EQ(played["gameScore"], replayed["gameScore"]);
  EXPECT_EQ(played["levelScore"], replayed["levelScore"]);
  EXPECT_EQ(played["levelBoardString"], replayed["levelBoardString"]);
}

// A new player: the first game is guided through the twelve tutorial messages, each answered
// the way it asks, and the tutorial is over for good before the run ends.
TEST_F(AutoplayGameTest, TwoGamesFromTheLoadingSceneTheFirstGuidedByTheTutorial) {
  const std::map<std::string, std::string> store = play("two", 5, 108000);  // 30 minutes
  EXPECT_EQ(store.at("tutorialEnabled"), "false");
  EXPECT_EQ(number(store, "tutorialStep"), 12);
  EXPECT_GT(number(store, "LOCAL_LB_SCORE_00"), 0);
  EXPECT_GT(number(store, "LOCAL_LB_SCORE_01"), 0);  // two games ended in the top ten
  // After each game over the bot is back on the main menu: the shop, its Back, then Play.
  const std::vector<std::string> buttons = buttonsPressed("two");
  int gameOvers = 0;
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i] != "go_btnOk") continue;
    ++gameOvers;
    ASSERT_LT(i + 1, buttons.size());
    EXPECT_EQ(buttons[i + 1], "mm_btnPowerup");
    size_t back = i + 1;
    while (back < buttons.size() && buttons[back] != "pu_btnBack") ++back;
    if (back + 1 < buttons.size()) {
      EXPECT_EQ(buttons[back + 1], "mm_btnPlay");
    }
  }
  EXPECT_GE(gameOvers, 2);
  // The run began on the menu, after the loading scene: the first day's bonus, then the shop.
  ASSERT_GE(buttons.size(), 2u);
  EXPECT_EQ(buttons[0], "da_btnCollect");
  EXPECT_EQ(buttons[1], "mm_btnPowerup");

  // "tutorial step N: WHAT" once for each step, in order, the first in the first game.
  std::vector<std::string> steps;
  size_t firstGameOver = buttons.size();
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i] == "go_btnOk" && firstGameOver == buttons.size()) firstGameOver = i;
    if (buttons[i].rfind("tutorial step ", 0) == 0) steps.push_back(buttons[i]);
  }
  ASSERT_EQ(steps.size(), 12u);
  for (int step = 0; step < 12; ++step) {
    const char* what = step == 2 ? "star" : step == 8 ? "gp_laserGunPlate" : "tu_btnOk";
    EXPECT_EQ(steps[step], "tutorial step " + std::to_string(step) + ": " + what);
  }
  EXPECT_NE(std::find(buttons.begin(), buttons.begin() + firstGameOver, "tutorial step 0: tu_btnOk"),
            buttons.begin() + firstGameOver);
}

// Between games the bot spends its coins in the shop: each time on the cheapest upgrade it can
// pay for (the first item among equal prices), at the price of the item's level, and the profile
// keeps the levels bought and the coins left.
TEST_F(AutoplayGameTest, LongRunsBuyTheCheapestUpgradesBetweenGames) {
  const std::map<std::string, std::string> store = play("shop", 5, 108000);  // 30 minutes
  const std::vector<Purchase> bought = purchases("shop");
  ASSERT_GE(bought.size(), 2u);
  int levels[PowerUps::kItemCount] = {1, 1, 1, 1, 1, 1};
  for (const Purchase& p : bought) {
    SCOPED_TRACE(p.frame);
    ASSERT_GE(p.item, 0);
    EXPECT_EQ(p.level, levels[p.item] + 1);
    EXPECT_EQ(p.price, PowerUps::kPrices[levels[p.item] - 1]);
    EXPECT_EQ(p.after, p.before - p.price);
    for (int other = 0; other < PowerUps::kItemCount; ++other) {
      if (levels[other] >= PowerUps::kMaxLevel) continue;
      const int price = PowerUps::kPrices[levels[other] - 1];
      if (price <= p.before) {
        EXPECT_TRUE(price > p.price || (price == p.price && other >= p.item))
            << PowerUps::title(other) << " was cheaper";
      }
    }
    levels[p.item] += 1;
  }
  const char* keys[PowerUps::kItemCount] = {"shieldCapacity", "shieldGenerator", "laserCapacity",
                                             "laserGenerator", "laserPower",      "laserAiming"};
  for (int item = 0; item < PowerUps::kItemCount; ++item) {
    EXPECT_EQ(number(store, keys[item]), levels[item]) << keys[item];
  }
  EXPECT_GE(number(store, "credits"), 0);
  EXPECT_GE(number(store, "gamePlayed"), 2);
}

// A game by controller alone on a fresh data folder whose profile has the tutorial off: the bot
// plays through the virtual controller (D-pad and A, X for the laser) past the first level; its
// logged pad lines, replayed as an input script with --record, play the same game and are
// recorded again as they were.
TEST_F(AutoplayGameTest, AControllerOnlyGameGetsPastLevelOneAndItsPadScriptReplaysIt) {
  for (const char* name : {"bot", "replay"}) {
    const std::string dir = folder_ + "/" + name;
    std::filesystem::create_directories(dir);
    engine::UserStore::shared().open(dir + "/" + engine::UserStore::kFileName);
    Player::sharedPlayer()->loadPlayer();  // a new profile, from the empty store
    Player::sharedPlayer()->tutorialEnabled = false;
    Player::sharedPlayer()->savePlayer();
    engine::UserStore::shared().close();
  }
  const std::string host = LUMIGRID_HOST_EXE;
  const std::string frames = " --seed 4 --frames 9000 --data-dir ";
  const std::string bot = host + " --headless --autoplay-pad" + frames + folder_ + "/bot > " + folder_ +
                          "/bot.log 2>&1";
  ASSERT_EQ(std::system(bot.c_str()), 0) << bot;
  std::ifstream log(folder_ + "/bot.log");
  std::ofstream script(folder_ + "/pad.txt");
  std::vector<std::string> lines;
  std::string line;
  const std::string prefix = "autoplay: script: ";
  while (std::getline(log, line)) {
    if (line.rfind(prefix, 0) != 0) continue;
    lines.push_back(line.substr(prefix.size()));
    script << lines.back() << "\n";
  }
  script.close();
  ASSERT_GT(lines.size(), 100u);
  EXPECT_TRUE(std::all_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find(" pad ") != std::string::npos;
  }));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find(" pad x down") != std::string::npos; }));

  const std::string replay = host + " --headless --input " + folder_ + "/pad.txt --record " + folder_ +
                             "/again.txt" + frames + folder_ + "/replay > " + folder_ + "/replay.log 2>&1";
  ASSERT_EQ(std::system(replay.c_str()), 0) << replay;
  std::map<std::string, std::string> played = printedStore("bot"), replayed = printedStore("replay");
  EXPECT_EQ(played["tutorialEnabled"], "false");
  EXPECT_GE(number(played, "gameLevel"), 2);  // past level 1
  EXPECT_GT(number(played, "gameScore") + number(played, "levelScore"), 0);
  EXPECT_EQ(played["gameScore"], replayed["gameScore"]);
  EXPECT_EQ(played["levelBoardString"], replayed["levelBoardString"]);

  std::ifstream again(folder_ + "/again.txt");
  std::vector<std::string> recorded;
  while (std::getline(again, line)) {
    if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) recorded.push_back(line);
  }
  ASSERT_FALSE(recorded.empty());
  EXPECT_EQ(recorded.back(), "9000 quit");  // the end of --frames
  recorded.pop_back();
  EXPECT_EQ(recorded, lines);
}

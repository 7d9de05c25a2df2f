// Whole games played by the host's bot (--autoplay), headless: through the main menu, level ends
// and a game over into the top ten, the same game for the same seed. Each run is its own process
// of the host program, as a player starts it (the game's singletons live as long as a process).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include <cstdio>
#include <fstream>
#include <vector>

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
    std::map<std::string, std::string> store;
    FILE* listing = popen((host + " --print-store --data-dir " + dir).c_str(), "r");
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

TEST_F(AutoplayGameTest, TwoGamesFromTheLoadingSceneEachBackToTheMenu) {
  const std::map<std::string, std::string> store = play("two", 5, 72000);  // 20 minutes
  EXPECT_GT(number(store, "LOCAL_LB_SCORE_00"), 0);
  EXPECT_GT(number(store, "LOCAL_LB_SCORE_01"), 0);  // two games ended in the top ten
  // After each game over the next press is Play on the main menu.
  const std::vector<std::string> buttons = buttonsPressed("two");
  int gameOvers = 0;
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i] != "go_btnOk") continue;
    ++gameOvers;
    ASSERT_LT(i + 1, buttons.size());
    EXPECT_EQ(buttons[i + 1], "mm_btnPlay");
  }
  EXPECT_GE(gameOvers, 2);
  ASSERT_FALSE(buttons.empty());
  EXPECT_EQ(buttons.front(), "mm_btnPlay");  // the run began on the menu, after the loading scene
}

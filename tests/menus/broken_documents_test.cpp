// Screens whose documents lack the sprites the code expects: each missing one is logged by name
// and the game goes on (the loading screen still hands over, the menu still quits with Back, the
// daily bonus still pays, the settings panel still closes).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "menus_fixture.h"
#include "board/GameBoard.h"
#include "engine/label_ttf.h"
#include "screens/DailyBonusDialog.h"
#include "screens/GameSettingsDialog.h"
#include "screens/Loading.h"
#include "screens/MainMenu.h"

namespace menus_test {
namespace {

// A document with one layer holding the given sprites (JSON objects).
std::string document(const std::string& sprites) {
  return R"({"format": "lumigrid-level", "version": 1, "layers": [{"name": "MAIN_LAYER", "sprites": [)" +
         sprites + "]}]}";
}

// A button of sheet `sheet` named and drawn `name` at (x, y), disabled with effect `disabledEffect`.
std::string button(const std::string& sheet, const std::string& name, int x, int y, int disabledEffect) {
  return R"({"name": ")" + name + R"(", "tag": 1, "sheet": {"document": ")" + sheet + R"(.pshs", "name": ")" + sheet +
         R"("}, "frame": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
         R"(], "class": "LHButton", "properties": {"DownEffect": "7", "EnableEffect": "0", "DisableUniqueName": "",
         "ClickedEffect": "8", "SFX": "", "DisableEffect": ")" + std::to_string(disabledEffect) +
         R"(", "DownUniqueName": ""}})";
}

const std::string kCollectButton = button("da", "da_btnCollect", 160, 140, 2);
const std::string kSettingsButton = button("st", "st_btnSettings", 22, 455, 0);
const std::string kHomeButton = button("st", "st_btnHome", 60, 400, 0);

class BrokenDocumentsTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    folder_ = std::filesystem::temp_directory_path() /
              ("lumigrid-menus-docs-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    write("loading.plhs", document(""));
    write("mm.plhs", document(""));
    write("da.plhs", document(kCollectButton));
    write("st.plhs", document(kSettingsButton));
    engine::FileUtils::sharedFileUtils()->setSearchPaths({folder_.string(), LUMIGRID_RESOURCES_DIR});
    previous_ = engine::setLogSink([this](const std::string& line) { logged.push_back(line); });
  }
  void TearDown() override {
    engine::setLogSink(previous_);
    engine::FileUtils::sharedFileUtils()->setSearchPaths({LUMIGRID_RESOURCES_DIR});
    std::filesystem::remove_all(folder_);
    MenusTest::TearDown();
  }
  void write(const char* name, const std::string& text) { std::ofstream(folder_ / name) << text; }
  bool loggedAbout(const std::string& name) const {
    for (const std::string& line : logged) {
      if (line.find("\"" + name + "\"") != std::string::npos) return true;
    }
    return false;
  }

  std::vector<std::string> logged;

 private:
  std::filesystem::path folder_;
  engine::LogSink previous_;
};

TEST_F(BrokenDocumentsTest, TheLoadingScreenWithoutBarOrCoverStillHandsOver) {
  player->DBLastAwardDay = static_cast<int>(now / kDay);
  launch();
  frames(12);  // the eleventh tick finds no cover and goes on at once
  EXPECT_TRUE(loggedAbout("loadingBar"));
  EXPECT_TRUE(loggedAbout("fadeOut"));
  frames(2);
  MainMenu* menu = find<MainMenu>();
  ASSERT_NE(menu, nullptr);
  for (const char* name : {"mm_btnPlay", "mm_title", "mm_two", "hiScoreTxt"}) {
    EXPECT_TRUE(loggedAbout(name)) << name;
  }
  seconds(10);  // no ornament: no sparks, nothing breaks
  menu->keyBackClicked();
  EXPECT_TRUE(engine::Director::sharedDirector()->hasEnded());
}

TEST_F(BrokenDocumentsTest, TheDailyBonusWithOnlyItsButtonStillPays) {
  player->DBLastAwardDay = static_cast<int>(now / kDay) - 1;
  player->DBAwardedDay = 1;
  runScene(MainMenu::scene());
  seconds(3.2f);
  DailyBonusDialog* bonus = find<DailyBonusDialog>();
  ASSERT_NE(bonus, nullptr);
  EXPECT_TRUE(loggedAbout("da_day2"));
  EXPECT_TRUE(loggedAbout("da_credit"));
  seconds(0.6f);
  tapSprite(named(bonus, "da_btnCollect"));
  EXPECT_EQ(player->credits, 20);
  seconds(3.5f);
  EXPECT_EQ(find<DailyBonusDialog>(), nullptr);
  EXPECT_FALSE(find<MainMenu>()->isDailyBonusPending());
}

TEST_F(BrokenDocumentsTest, ADailyBonusWithoutAnyButtonCollectsOnATouchAnywhere) {
  write("da.plhs", "{ not a document");
  player->DBLastAwardDay = static_cast<int>(now / kDay) - 1;
  player->DBAwardedDay = 4;
  runScene(MainMenu::scene());
  seconds(3.2f);
  ASSERT_NE(find<DailyBonusDialog>(), nullptr);
  EXPECT_NE(std::find_if(logged.begin(), logged.end(),
                         [](const std::string& l) { return l.find("no button") != std::string::npos; }),
            logged.end());
  tap(engine::Vec2(160, 240));  // still sliding in: nothing
  EXPECT_EQ(player->credits, 0);
  seconds(0.6f);
  tap(engine::Vec2(160, 240));
  tap(engine::Vec2(100, 100));  // pays once
  EXPECT_EQ(player->credits, 200);
  seconds(3.5f);
  EXPECT_EQ(find<DailyBonusDialog>(), nullptr);
  EXPECT_FALSE(find<MainMenu>()->isDailyBonusPending());
}

// A board document that cannot be read: the screen says which file is damaged, and Back still
// takes the player to the settings panel, whose home button leads to the menu.
TEST_F(BrokenDocumentsTest, AnUnreadableBoardDocumentIsNamedOnScreenAndTheSettingsStillLeave) {
  write("gp.plhs", "{ not a document");
  write("st.plhs", document(kSettingsButton + ", " + kHomeButton));
  player->DBLastAwardDay = static_cast<int>(now / kDay);
  player->tutorialEnabled = false;  // no first-game lessons over the broken board
  runScene(GameBoard::scene());
  seconds(5);
  GameBoard* board = find<GameBoard>();
  ASSERT_NE(board, nullptr);
  auto* message = dynamic_cast<engine::LabelTTF*>(board->documentProblemMessage());
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->getString().rfind("gp.plhs cannot be read.", 0), 0u) << message->getString();
  EXPECT_TRUE(message->isVisible());
  EXPECT_EQ(message->getParent(), board);
  seconds(5);  // the level's introduction is over: the game is in progress
  board->keyBackClicked();
  seconds(1);
  GameSettingsDialog* settings = find<GameSettingsDialog>();
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(settings->pressButtonByKey("st_btnHome"));
  EXPECT_NE(waitFor<MainMenu>(), nullptr);
}

TEST_F(BrokenDocumentsTest, TheSettingsPanelWithoutItsControlsStillCloses) {
  player->DBLastAwardDay = static_cast<int>(now / kDay);
  runScene(MainMenu::scene());
  MainMenu* menu = find<MainMenu>();
  GameSettingsDialog* settings =
      GameSettingsDialog::initWithTarget(menu, callfuncO_selector(MainMenu::gameSettingsClicked));
  ASSERT_NE(settings, nullptr);
  menu->addChild(settings, MainMenu::kDialogZOrder);
  EXPECT_TRUE(loggedAbout("st_btnMusic"));
  EXPECT_TRUE(loggedAbout("st_musicBar"));
  seconds(0.3f);
  settings->ZQButtonClickedForUniqueName("st_btnMusic");  // no bar to show: logged, no harm
  EXPECT_EQ(settings->openControl(), GameSettingsDialog::kMusicBar);
  tapSprite(named(settings, "st_btnSettings"));
  frames(2);
  EXPECT_EQ(find<GameSettingsDialog>(), nullptr);
}

}  // namespace
}  // namespace menus_test

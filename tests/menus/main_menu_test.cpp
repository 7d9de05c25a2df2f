// The main menu: the buttons as they drop in, the Back key, the daily-bonus wait, the settings
// panel and the power-up shop over the menu, the way to the leaderboard, and the sparks and flashes that pause with the widgets.
#include <gtest/gtest.h>

#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "board/GameBoard.h"
#include "engine/particle_system.h"
#include "menus_fixture.h"
#include "social/JavaHost.h"
#include "screens/Toast.h"
#include "screens/DailyBonusDialog.h"
#include "screens/GameSettingsDialog.h"
#include "screens/LeaderBoardScene.h"
#include "screens/MainMenu.h"
#include "screens/PowerUpDialog.h"

namespace menus_test {
namespace {

class MainMenuTest : public MenusTest {
 protected:
  // The menu on its own; `bonusDue` decides whether the daily bonus waits to be shown.
  MainMenu* openMenu(bool bonusDue) {
    player->DBLastAwardDay = bonusDue ? 0 : static_cast<int>(now / kDay);
    player->DBAwardedDay = bonusDue ? 0 : 1;
    runScene(MainMenu::scene());
    return find<MainMenu>();
  }
  static int sparksOnScreen(MainMenu* menu) {
    int n = 0;
    for (engine::Node* child : menu->getChildren()) {
      n += dynamic_cast<engine::ParticleSystem*>(child) != nullptr &&
           child->getZOrder() == MainMenu::kSparkZOrder;
    }
    return n;
  }
  static bool ended() { return engine::Director::sharedDirector()->hasEnded(); }
};

TEST_F(MainMenuTest, ShowsTheBestScoreAndDropsTheButtonsIn) {
  player->totalHighScore = 1234567;
  MainMenu* menu = openMenu(false);
  ASSERT_NE(menu, nullptr);
  auto* best = dynamic_cast<ZQLabelBMFont*>(named(menu, "hiScoreTxt"));
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best->getString(), "1,234,567");
  EXPECT_EQ(dynamic_cast<ZQLabelBMFont*>(named(menu, "hiScoreLbl"))->getString(), "Hi-Score");
  EXPECT_EQ(recorder()->currentMusic(), "mainTheme.mp3");

  seconds(2.0f);
  for (const char* name : {"mm_btnPlay", "mm_btnPowerup", "mm_btnScore", "mm_btnMoreGames"}) {
    EXPECT_FALSE(named(menu, name)->isVisible()) << name;
  }
  seconds(1.6f);  // the last button has been falling for 0.7 s: all are in place
  for (const char* name : {"mm_btnPlay", "mm_btnPowerup", "mm_btnScore", "mm_btnMoreGames"}) {
    EXPECT_TRUE(named(menu, name)->isVisible()) << name;
  }
  EXPECT_FLOAT_EQ(named(menu, "mm_btnPlay")->getPosition().y, 222);
}

TEST_F(MainMenuTest, PlayStartsTheBoardAfterTheExitEffect) {
  MainMenu* menu = openMenu(false);
  seconds(3.5f);
  tapSprite(named(menu, "mm_btnPlay"));
  EXPECT_NE(find<MainMenu>(), nullptr) << "the exit effect runs first";
  EXPECT_NE(waitFor<GameBoard>(3), nullptr);
  EXPECT_EQ(find<MainMenu>(), nullptr);
}

TEST_F(MainMenuTest, MoreGamesAsksTheHostAndStaysOnTheMenu) {
  MainMenu* menu = openMenu(false);
  seconds(3.5f);
  tapSprite(named(menu, "mm_btnMoreGames"));
  EXPECT_EQ(host.count("openURL "), 1);
  ASSERT_NE(Toast::current(), nullptr);
  EXPECT_EQ(Toast::current()->text(), Toast::kOpeningMoreGames);
  seconds(1);
  EXPECT_EQ(find<MainMenu>(), menu);
  EXPECT_EQ(find<ZQDialog>(), nullptr);
  EXPECT_TRUE(menu->isBackKeyEnabled());
  // Without a host there is no page to open: the player is told so.
  JavaHost::install(nullptr);
  seconds(2);
  tapSprite(named(menu, "mm_btnMoreGames"));
  JavaHost::install(&host);
  EXPECT_EQ(host.count("openURL "), 1);
  ASSERT_NE(Toast::current(), nullptr);
  EXPECT_EQ(Toast::current()->text(), Toast::kNoMoreGames);
}

TEST_F(MainMenuTest, PowerUpsSlidesTheShopInAndBackWaitsUntilItCloses) {
  MainMenu* menu = openMenu(false);
  seconds(3.5f);
  tapSprite(named(menu, "mm_btnPowerup"));
  PowerUpDialog* shop = find<PowerUpDialog>();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->getParent(), menu);
  EXPECT_EQ(shop->getZOrder(), MainMenu::kDialogZOrder);
  EXPECT_LT(shop->getPositionX(), 0.0f);  // coming in from the left
  EXPECT_FALSE(menu->isBackKeyEnabled());
  menu->keyBackClicked();
  EXPECT_FALSE(ended());

  seconds(0.6f);
  tapSprite(named(shop, "pu_btnBack"));
  seconds(0.6f);
  EXPECT_EQ(find<PowerUpDialog>(), nullptr);
  EXPECT_TRUE(menu->isBackKeyEnabled());
  EXPECT_TRUE(menu->isGUIEnabled());
}

TEST_F(MainMenuTest, ScoresOpensTheLeaderboardAtOnceAndItsBackReturns) {
  MainMenu* menu = openMenu(false);
  seconds(3.5f);
  tapSprite(named(menu, "mm_btnScore"));  // no exit effect: the leaderboard is up at once
  auto* board = find<LeaderBoardScene>();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(find<MainMenu>(), nullptr);
  engine::Director::sharedDirector()->getKeypadDispatcher()->dispatchBackClicked();
  EXPECT_NE(waitFor<MainMenu>(3), nullptr);
  EXPECT_EQ(find<LeaderBoardScene>(), nullptr);
}

TEST_F(MainMenuTest, BackSavesAndQuitsWheneverNoDialogIsOpen) {
  MainMenu* menu = openMenu(false);
  player->credits = 321;  // earned since the last save
  frames(1);              // the buttons are still hidden: Back works all the same
  menu->keyBackClicked();
  EXPECT_TRUE(ended());
  Player::purgeSharedPlayer();
  EXPECT_EQ(Player::sharedPlayer()->credits, 321);
}

TEST_F(MainMenuTest, WhileTheDailyBonusWaitsButtonsAreDeadButBackQuits) {
  MainMenu* menu = openMenu(true);
  EXPECT_TRUE(menu->isDailyBonusPending());
  seconds(1);
  tapSprite(named(menu, "st_btnSettings"));  // shown from the start
  EXPECT_EQ(find<GameSettingsDialog>(), nullptr);
  menu->ZQButtonClickedForUniqueName("mm_btnPlay");
  seconds(1);
  EXPECT_EQ(find<GameBoard>(), nullptr);
  EXPECT_EQ(find<MainMenu>(), menu);

  menu->keyBackClicked();
  EXPECT_TRUE(ended());
  // Quitting before the dialog showed keeps today's bonus for the next start.
  Player::purgeSharedPlayer();
  EXPECT_TRUE(Player::sharedPlayer()->getDailyBouns());
}

TEST_F(MainMenuTest, TheDailyBonusOpensAfterThreeSecondsAndBlocksBackUntilClosed) {
  player->credits = 5;
  MainMenu* menu = openMenu(true);
  seconds(2.9f);
  EXPECT_EQ(find<DailyBonusDialog>(), nullptr);
  seconds(0.2f);
  DailyBonusDialog* bonus = find<DailyBonusDialog>();
  ASSERT_NE(bonus, nullptr);
  EXPECT_FALSE(menu->isBackKeyEnabled());
  menu->keyBackClicked();
  EXPECT_FALSE(ended());

  seconds(0.6f);  // slid in
  tapSprite(named(bonus, "da_btnCollect"));
  EXPECT_EQ(player->credits, 15);
  seconds(3.5f);  // 2 s, the slide down, the removal
  EXPECT_EQ(find<DailyBonusDialog>(), nullptr);
  EXPECT_FALSE(menu->isDailyBonusPending());
  EXPECT_TRUE(menu->isBackKeyEnabled());
  tapSprite(named(menu, "st_btnSettings"));
  EXPECT_NE(find<GameSettingsDialog>(), nullptr) << "the buttons work again";
}

TEST_F(MainMenuTest, TheSettingsPanelOverTheMenuDisablesBackUntilItCloses) {
  MainMenu* menu = openMenu(false);
  seconds(3.5f);
  tapSprite(named(menu, "st_btnSettings"));
  GameSettingsDialog* settings = find<GameSettingsDialog>();
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(menu->isBackKeyEnabled());
  menu->keyBackClicked();
  EXPECT_FALSE(ended());

  seconds(0.3f);
  player->musicVolume = 0.25f;  // as a slide bar would leave it
  tapSprite(named(settings, "st_btnSettings"));
  frames(2);
  EXPECT_EQ(find<GameSettingsDialog>(), nullptr);
  EXPECT_TRUE(menu->isBackKeyEnabled());
  // Closing re-applies the profile's volumes.
  EXPECT_FLOAT_EQ(engine::AudioEngine::sharedEngine()->getBackgroundMusicVolume(), 0.25f);
  menu->keyBackClicked();
  EXPECT_TRUE(ended());
}

TEST_F(MainMenuTest, SparksAndFlashesPauseWithTheWidgetsAndComeBack) {
  MainMenu* menu = openMenu(false);
  seconds(8);  // the ornament has flashed in (7.4 s) and started both
  int sparks = 0;
  for (int i = 0; i < 60 * 8; ++i, frames(1)) sparks += sparksOnScreen(menu) > 0;
  EXPECT_GT(sparks, 0);
  const int flashes = recorder()->timesPlayed("spark.mp3");
  EXPECT_GT(flashes, 0);

  tapSprite(named(menu, "st_btnSettings"));
  ASSERT_NE(find<GameSettingsDialog>(), nullptr);
  seconds(3);  // sparks already burning go out
  const int flashesBefore = recorder()->timesPlayed("spark.mp3");
  sparks = 0;
  for (int i = 0; i < 60 * 8; ++i, frames(1)) sparks += sparksOnScreen(menu) > 0;
  EXPECT_EQ(sparks, 0);
  EXPECT_EQ(recorder()->timesPlayed("spark.mp3"), flashesBefore);

  tapSprite(named(find<GameSettingsDialog>(), "st_btnSettings"));
  sparks = 0;
  for (int i = 0; i < 60 * 8; ++i, frames(1)) sparks += sparksOnScreen(menu) > 0;
  EXPECT_GT(sparks, 0);
  EXPECT_GT(recorder()->timesPlayed("spark.mp3"), flashesBefore);
}

}  // namespace
}  // namespace menus_test

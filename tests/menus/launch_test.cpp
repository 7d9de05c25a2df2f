// The launch handler's design-resolution rule and settings, and what going to the background and
// coming back do, in their order.
#include <gtest/gtest.h>

#include "engine/notification_center.h"
#include "menus_fixture.h"
#include "screens/GameSettingsDialog.h"
#include "screens/Loading.h"
#include "screens/MainMenu.h"

namespace menus_test {
namespace {

struct FrameCase {
  float width, height;
  float designHeight;
};

TEST(DesignResolution, TallFromARatioOfOnePointSix) {
  const FrameCase cases[] = {
      {640, 960, 480},   // 1.5
      {640, 1136, 568},  // 1.775
      {500, 800, 568},   // exactly 1.6
      {600, 959, 480},   // just under 1.6
      {768, 1024, 480},  // 1.333
      {1080, 1920, 568}, // 1.778
  };
  for (const FrameCase& c : cases) {
    const engine::Size design = AppDelegate::designResolutionForFrame(c.width, c.height);
    EXPECT_EQ(design.width, 320) << c.width << " x " << c.height;
    EXPECT_EQ(design.height, c.designHeight) << c.width << " x " << c.height;
  }
}

using LaunchTest = MenusTest;

TEST_F(LaunchTest, SetsTheDirectorUpAndRunsTheLoadingScene) {
  engine::Director* director = engine::Director::sharedDirector();
  director->setFrameSize(640, 1136);
  launch();
  EXPECT_EQ(director->getDesignResolutionSize().height, 568);
  EXPECT_EQ(director->getContentScaleFactor(), 2);
  EXPECT_NEAR(director->getAnimationInterval(), 1.0 / 60, 1e-9);
  frames(1);
  EXPECT_NE(find<Loading>(), nullptr);
  // The scaling helpers follow the design just set: tall screens move layouts up 44 points.
  EXPECT_TRUE(ZQUtilMgr->isAspectSixteenNine);
}

TEST_F(LaunchTest, AShortFrameGetsTheShortDesign) {
  launch();
  EXPECT_EQ(engine::Director::sharedDirector()->getDesignResolutionSize().height, 480);
  EXPECT_FALSE(ZQUtilMgr->isAspectSixteenNine);
}

// An observer standing in for a board on screen: it stores its board string when told to.
class BoardStandIn : public engine::Ref {
 public:
  void save(engine::Ref*) {
    Player::sharedPlayer()->levelBoardString = "2:0:0:1";
    ++saves;
  }
  int saves = 0;
};

TEST_F(LaunchTest, BackgroundPostsTheSaveNotificationBeforeSavingTheProfile) {
  launch();
  frames(2);
  BoardStandIn board;
  engine::NotificationCenter* centre = engine::NotificationCenter::sharedNotificationCenter();
  centre->addObserver(&board, callfuncO_selector(BoardStandIn::save),
                      AppDelegate::kSaveGameStateNotification, nullptr);
  player->credits = 77;
  app.applicationDidEnterBackground();
  centre->removeObserver(&board, AppDelegate::kSaveGameStateNotification);

  EXPECT_EQ(board.saves, 1);
  EXPECT_FALSE(engine::Director::sharedDirector()->isAnimating());
  EXPECT_TRUE(recorder()->effectsPaused());
  // What the store holds now is what a restart reads: the board string and the coins.
  Player::purgeSharedPlayer();
  Player* reloaded = Player::sharedPlayer();
  EXPECT_EQ(reloaded->levelBoardString, "2:0:0:1");
  EXPECT_EQ(reloaded->credits, 77);
}

TEST_F(LaunchTest, ForegroundStartsDrawingAndResumesTheSound) {
  launch();
  seconds(1.5f);  // the menu is up and plays its music
  ASSERT_EQ(recorder()->currentMusic(), "mainTheme.mp3");
  app.applicationDidEnterBackground();
  ASSERT_EQ(recorder()->currentMusic(), "");  // paused
  app.applicationWillEnterForeground();
  EXPECT_TRUE(engine::Director::sharedDirector()->isAnimating());
  EXPECT_FALSE(recorder()->isMusicPaused());
  EXPECT_FALSE(recorder()->effectsPaused());
  EXPECT_EQ(recorder()->currentMusic(), "mainTheme.mp3");
}

}  // namespace
}  // namespace menus_test

namespace menus_test {
namespace {

// On a tall frame the upper half of the menu moves up 44 points, its settings button and the
// settings panel (its picture with its controls) go to the top edge (88); the menu's buttons stay
// at the bottom.
TEST_F(LaunchTest, TallScreensMoveTheUpperHalvesUp) {
  engine::Director::sharedDirector()->setFrameSize(640, 1136);
  player->DBLastAwardDay = static_cast<int>(now / kDay);  // today's bonus is paid
  launch();
  seconds(1.5f);  // the loading screen has handed over to the menu
  MainMenu* menu = find<MainMenu>();
  ASSERT_NE(menu, nullptr);
  const struct {
    const char* name;
    float y;  // in the document
  } menuNames[] = {{"mm_title", 392},    {"mm_two", 336},        {"mm_blueStar", 330},
                   {"mm_redStar", 438},  {"hiScoreLbl", 280},    {"hiScoreTxt", 280}};
  for (const auto& n : menuNames) {
    EXPECT_FLOAT_EQ(named(menu, n.name)->getPositionY(), n.y + 44) << n.name;
  }
  EXPECT_FLOAT_EQ(named(menu, "st_btnSettings")->getPositionY(), 455 + 88);
  seconds(3.5f);
  EXPECT_FLOAT_EQ(named(menu, "mm_btnPlay")->getPositionY(), 222);

  tapSprite(named(menu, "st_btnSettings"));
  GameSettingsDialog* settings = find<GameSettingsDialog>();
  ASSERT_NE(settings, nullptr);
  // The panel's settings button lies on the menu's.
  EXPECT_EQ(worldOf(named(settings, "st_btnSettings")), worldOf(named(menu, "st_btnSettings")));
  for (const char* name : {"st_btnMusic", "st_btnSfx", "st_btnPu", "st_btnHome"}) {
    EXPECT_FLOAT_EQ(named(settings, name)->getPositionY(), 455 + 88) << name;
  }
  for (const char* name : {"st_musicBar", "st_btnMusicBar", "st_sfxBar", "st_btnSfxBar",
                           "gp_lightningMusic", "gp_lightningSfx"}) {
    EXPECT_FLOAT_EQ(named(settings, name)->getPositionY(), 404 + 88) << name;
  }
  EXPECT_FLOAT_EQ(named(settings, "st_panel")->getPositionY(), 428 + 88);  // behind the buttons
}

}  // namespace
}  // namespace menus_test

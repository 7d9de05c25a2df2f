// The leaderboard scene without a friends' circle: the two views and their tabs, the local top
// ten as the player kept it, the login and post buttons against the session, and leaving.
#include <gtest/gtest.h>

#include "ZQFramework.x5/ZQButton.h"
#include "ZQFramework.x5/ZQScoreCounter.h"
#include "board/GameBoard.h"
#include "engine/label_bmfont.h"
#include "menus_fixture.h"
#include "social/JavaHost.h"
#include "screens/GameOverDialog.h"
#include "screens/Toast.h"
#include "screens/LeaderBoardCells.h"
#include "screens/LeaderBoardScene.h"
#include "screens/MainMenu.h"

namespace menus_test {
namespace {

// Each test sets the player's profile first and calls open() afterwards, so the scene is built
// from values already in place. Session changes go through `host`, whose record of calls the tests
// count.
class LeaderBoardTest : public MenusTest {
 protected:
  // Runs a new scene for one frame, then looks it up among the running nodes, so null means it
  // never came on stage.
  LeaderBoardScene* open() {
    runScene(LeaderBoardScene::scene());
    frames(1);
    return find<LeaderBoardScene>();
  }
  // Whether a widget is on screen: visible, and not parked far outside by a hide.
  static bool shown(LeaderBoardScene* scene, const char* name) {
    // A name the scene doesn't have counts as not shown, so a false result alone doesn't prove
    // that the widget exists.
    leveldoc::LevelSprite* s = named(scene, name);
    return s && s->isVisible() && s->getPosition().x > -1000;
  }
  static std::string text(LeaderBoardScene* scene, int place, int column) {
    engine::LabelBMFont* label = scene->localLabel(place, column);
    return label ? label->getString() : "<none>";
  }
};

TEST_F(LeaderBoardTest, WithoutASessionTheFriendsViewIsEmptyWithTheLoginButton) {
  player->credits = 321;
  LeaderBoardScene* scene = open();
  ASSERT_NE(scene, nullptr);
  EXPECT_FALSE(scene->isLocalView());
  EXPECT_TRUE(shown(scene, "lb_itemList"));
  EXPECT_TRUE(shown(scene, "lb_btnLogin"));
  EXPECT_FALSE(shown(scene, "lb_localLB"));
  // After a single frame the counter already stands at the full 321 and isn't still counting up to
  // it.
  EXPECT_EQ(scene->creditsCounter()->currentValue(), 321);
  EXPECT_FALSE(scene->sendAllButton()->isEnabled());
  EXPECT_FALSE(scene->isLoading()) << "nothing is fetched without a session";
  EXPECT_EQ(host.count("facebook_showScores"), 0);
  // The open view's tab is drawn at full brightness, the other one at half.
  EXPECT_EQ(named(scene, "lb_btnFbLb")->getColor(), (engine::Color3B{255, 255, 255}));
  EXPECT_EQ(named(scene, "lb_btnLocalLb")->getColor(), (engine::Color3B{128, 128, 128}));
}

TEST_F(LeaderBoardTest, TheLocalViewShowsTheTopTenAndLevelAndDateOnlyWhereThereIsAScore) {
  // The lower score is saved first, yet it must come out at place 1: rows are ordered by score,
  // not by when they were saved.
  player->saveLocalLBScore(5000, 7);
  player->saveLocalLBScore(12000, 9);
  LeaderBoardScene* scene = open();
  tapSprite(named(scene, "lb_btnLocalLb"));
  EXPECT_TRUE(scene->isLocalView());
  EXPECT_TRUE(shown(scene, "lb_localLB"));
  EXPECT_FALSE(shown(scene, "lb_itemList"));
  EXPECT_FALSE(shown(scene, "lb_btnLogin"));
  EXPECT_EQ(named(scene, "lb_btnLocalLb")->getColor(), (engine::Color3B{255, 255, 255}));
  EXPECT_EQ(named(scene, "lb_btnFbLb")->getColor(), (engine::Color3B{128, 128, 128}));
  // The panel lies where the friends' frame is.
  EXPECT_EQ(named(scene, "lb_localLB")->getPosition(), named(scene, "lb_dialogLB")->getPosition());

  EXPECT_EQ(text(scene, 0, 0), "1");
  EXPECT_EQ(text(scene, 0, 1), "12,000");
  EXPECT_EQ(text(scene, 0, 2), "Lv9");
  EXPECT_EQ(text(scene, 1, 1), "5,000");
  // Only the length is compared, so the check holds on whatever day the score is saved.
  EXPECT_EQ(text(scene, 1, 3).size(), 10u) << "the date the score was kept";
  EXPECT_EQ(scene->localLabel(1, 3)->getColor(), GameOverDialog::kDateColor);  // light green
  // Two scores were saved, so places 2 to 9 are empty; they still show their numbers, 3 to 10.
  for (int place = 2; place < 10; ++place) {
    EXPECT_EQ(text(scene, place, 0), std::to_string(place + 1));
    EXPECT_EQ(text(scene, place, 1), "-");  // an empty place, not a score of 0
    EXPECT_EQ(scene->localLabel(place, 2), nullptr) << place;
    EXPECT_EQ(scene->localLabel(place, 3), nullptr) << place;
  }
  // Rows run down the panel, evenly.
  const float step = scene->localLabel(0, 0)->getPosition().y - scene->localLabel(1, 0)->getPosition().y;
  // y grows upwards, so a positive step means place 0 lies above place 1.
  EXPECT_GT(step, 0);
  EXPECT_NEAR(scene->localLabel(8, 0)->getPosition().y - scene->localLabel(9, 0)->getPosition().y,
              step, 0.01f);

  tapSprite(named(scene, "lb_btnFbLb"));
  EXPECT_FALSE(scene->isLocalView());
  EXPECT_TRUE(shown(scene, "lb_btnLogin"));
}

TEST_F(LeaderBoardTest, LoginOnlyInTheFriendsViewAndThenTheScoresAreFetched) {
  LeaderBoardScene* scene = open();
  tapSprite(named(scene, "lb_btnLocalLb"));
  // Calling the handler directly skips the touch, so the scene itself has to refuse the login in
  // this view.
  scene->ZQButtonClickedForUniqueName("lb_btnLogin");  // hidden in this view, but even so
  seconds(1.5f);
  EXPECT_EQ(host.count("facebook_login"), 0);

  tapSprite(named(scene, "lb_btnFbLb"));
  tapSprite(named(scene, "lb_btnLogin"));
  EXPECT_EQ(host.count("facebook_login"), 1);
  seconds(2);
  EXPECT_EQ(host.count("facebook_showScores"), 0) << "no session yet";
  // Nothing tells the scene about the new session; it has to notice by itself within the next 1.1
  // s.
  host.session = true;
  seconds(1.1f);
  EXPECT_TRUE(scene->isLoading());
  EXPECT_FALSE(shown(scene, "lb_btnLogin"));
  EXPECT_EQ(host.count("facebook_showRequests"), 1);
  EXPECT_EQ(host.count("facebook_showFriendLists"), 1);
  EXPECT_EQ(host.count("facebook_postScore (II)V"), 1);
  EXPECT_EQ(host.count("facebook_postToWall"), 0) << "a login alone posts nothing";
}

TEST_F(LeaderBoardTest, PostWithoutASessionLogsInFirstAndPostsOnce) {
  // The best score was made on level 3: the post carries that level.
  player->saveLocalLBScore(4321, 3);
  // The weaker score is saved last, so a post carrying the latest level would send 1 instead of 3.
  player->saveLocalLBScore(900, 1);
  player->totalHighScore = 4321;
  LeaderBoardScene* scene = open();
  tapSprite(named(scene, "lb_btnPost"));
  EXPECT_EQ(host.count("facebook_login"), 1);
  EXPECT_EQ(host.count("facebook_postToWall"), 0);
  host.session = true;
  seconds(3);
  // The record holds the method, its signature and its arguments: score 4321, level 3.
  EXPECT_EQ(host.count("facebook_postToWall (II)V 4321 3"), 1);
  EXPECT_TRUE(player->isFacebookPosted);
  ASSERT_NE(Toast::current(), nullptr);
  EXPECT_EQ(Toast::current()->text(), Toast::kScoreShared);

  tapSprite(named(scene, "lb_btnPost"));  // with the session open: at once, no second login
  EXPECT_EQ(host.count("facebook_postToWall (II)V 4321 3"), 2);
  EXPECT_EQ(host.count("facebook_login"), 1);
}

// Without a social host SHARE and LOG IN cannot work: each says so and asks nothing.
TEST_F(LeaderBoardTest, WithoutANetworkShareAndLogInSaySo) {
  // The fixture's `host` object lives on while uninstalled, so its record can still be read at the
  // end.
  JavaHost::install(nullptr);
  LeaderBoardScene* scene = open();
  for (const char* button : {"lb_btnPost", "lb_btnLogin"}) {
    SCOPED_TRACE(button);
    if (std::string(button) == "lb_btnLogin") tapSprite(named(scene, "lb_btnFbLb"));
    // Without this wait the first button's toast could still be up in the second pass and satisfy
    // the checks meant for the login.
    seconds(2.5f);  // the toast before has gone
    EXPECT_EQ(Toast::current(), nullptr);
    tapSprite(named(scene, button));
    ASSERT_NE(Toast::current(), nullptr);
    EXPECT_EQ(Toast::current()->text(), Toast::kNoSocialNetwork);
  }
  JavaHost::install(&host);
  EXPECT_EQ(host.count("facebook_"), 0);
}

TEST_F(LeaderBoardTest, BackAndPlayLeaveThroughTheExitEffect) {
  LeaderBoardScene* scene = open();
  tapSprite(named(scene, "lb_btnPlay"));
  EXPECT_NE(find<LeaderBoardScene>(), nullptr) << "the exit effect runs first";
  EXPECT_NE(waitFor<GameBoard>(3), nullptr);

  // The first scene gave way to the board, so Back needs a new scene and a newly looked up
  // pointer.
  runScene(LeaderBoardScene::scene());
  frames(1);
  scene = find<LeaderBoardScene>();
  ASSERT_NE(scene, nullptr);
  // The shared manager outlives the scene, so a delegate left set after leaving would point to a
  // scene that is gone.
  EXPECT_EQ(ZQFBUtil::sharedManager()->m_delegate, scene);
  tapSprite(named(scene, "lb_btnBack"));
  EXPECT_NE(waitFor<MainMenu>(3), nullptr);
  EXPECT_EQ(ZQFBUtil::sharedManager()->m_delegate, nullptr) << "the listener goes with the scene";
}

}  // namespace
}  // namespace menus_test

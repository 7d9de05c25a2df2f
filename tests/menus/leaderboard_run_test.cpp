// The leaderboard under the desktop host with a social circle (--social), as a player drives it:
// from the main menu into the friends view, a coin gift accepted, back to the menu, and the coins
// in the store; in the next run the same gift, offered again by the network, cannot be taken.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ZQFramework.x5/ZQScoreCounter.h"
#include "desktop/game_plugin.h"
#include "desktop/host_session.h"
#include "desktop/social_plugin.h"
#include "host_run_fixture.h"
#include "screens/DailyBonusDialog.h"
#include "screens/LeaderBoardCells.h"
#include "screens/LeaderBoardScene.h"
#include "screens/MainMenu.h"

namespace menus_test {
namespace {

constexpr const char* kCircle = R"({
  "session": true,
  "player": {"id": "1000001", "name": "Me"},
  "friends": [
    {"id": "1000002", "name": "Ada", "score": 18250},
    {"id": "1000003", "name": "Bram", "score": 9400},
    {"id": "1000004", "name": "Cleo"}
  ],
  "requests": [
    {"id": "r1", "from": "1000002", "type": "coins"},
    {"id": "r2", "from": "1000003", "type": "ask"}
  ]
})";

class LeaderBoardRunTest : public HostRunTest {
 protected:
  void SetUp() override {
    HostRunTest::SetUp();
    std::ofstream(folder_ / "circle.json") << kCircle;
  }
  void TearDown() override {
    HostRunTest::TearDown();
    ZQFBUtil::sharedManager()->init();
  }
  // Each start with the circle, and the game's model of it empty as at a launch.
  void configure(host::HostOptions& options) override {
    ZQFBUtil::sharedManager()->init();
    options.extra[host::SocialPlugin::kOption] = {(folder_ / "circle.json").string()};
  }
  std::vector<std::unique_ptr<host::HostPlugin>> morePlugins() override {
    std::vector<std::unique_ptr<host::HostPlugin>> plugins;
    plugins.push_back(std::make_unique<host::SocialPlugin>());  // uninstalls the circle when dropped
    return plugins;
  }
  std::filesystem::path dataDir() const override { return folder_ / "data"; }

  // Launch, the daily bonus when it is offered, then SCORES, and the friends' table once built.
  LeaderBoardScene* openFromMenu() {
    MainMenu* menu = menuReady(4);
    if (!menu) return nullptr;
    tapSprite(menu->levelLoader()->spriteWithUniqueName("mm_btnScore"));
    LeaderBoardScene* scene = waitFor<LeaderBoardScene>(1);
    EXPECT_NE(scene, nullptr);
    for (int i = 0; scene && scene->isLoading() && i < 5 * 60; ++i) frames(1);
    return scene;
  }
  // The row's button named `name` ("btnReceive000"), or null when the row has none.
  static leveldoc::LevelSprite* rowButton(LeaderBoardScene* scene, const std::string& name) {
    LeaderBoardCells* cells = scene->cells();
    for (int i = 0; cells && i < cells->noOfCells(); ++i) {
      for (engine::Node* child : cells->cellAtIndex(i)->getChildren()) {
        auto* sprite = dynamic_cast<leveldoc::LevelSprite*>(child);
        if (sprite && sprite->uniqueName() == name && sprite->isVisible()) return sprite;
      }
    }
    return nullptr;
  }
  int storedCredits() {
    Player::purgeSharedPlayer();
    return Player::sharedPlayer()->credits;
  }
};

TEST_F(LeaderBoardRunTest, AGiftAcceptedFromTheMenuIsKeptAndCannotBeTakenTwice) {
  start();
  LeaderBoardScene* scene = openFromMenu();
  ASSERT_NE(scene, nullptr);
  ASSERT_FALSE(scene->isLoading()) << "the circle answers within a few frames";
  ASSERT_NE(scene->cells(), nullptr);
  ASSERT_EQ(scene->cells()->noOfCells(), 4) << "Ada, Bram, the player (posted 0) and Cleo";
  const int before = Player::sharedPlayer()->credits;

  // Ada (row 0) sent coins, Bram (row 1) asks for some.
  leveldoc::LevelSprite* accept = rowButton(scene, "btnReceive000");
  ASSERT_NE(accept, nullptr);
  EXPECT_NE(rowButton(scene, "btnSend001"), nullptr);
  tapSprite(accept);
  EXPECT_EQ(Player::sharedPlayer()->credits, before + LeaderBoardScene::kCoinsPerGift);
  EXPECT_EQ(rowButton(scene, "btnReceive000"), nullptr) << "the pressed button hides";
  frames(60);
  EXPECT_EQ(scene->creditsCounter()->targetValue(), before + LeaderBoardScene::kCoinsPerGift);

  tapSprite(scene->levelLoader()->spriteWithUniqueName("lb_btnBack"));
  ASSERT_NE(waitFor<MainMenu>(3), nullptr);
  end();
  EXPECT_EQ(storedCredits(), before + LeaderBoardScene::kCoinsPerGift);

  // The next run: the network offers Ada's gift again, but within 6 hours it cannot be taken,
  // neither by its button nor by send all.
  start();
  scene = openFromMenu();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(rowButton(scene, "btnReceive000"), nullptr);
  tapSprite(scene->levelLoader()->spriteWithUniqueName("lb_btnSendAll"));
  frames(60);
  end();
  EXPECT_EQ(storedCredits(), before + LeaderBoardScene::kCoinsPerGift);
}

}  // namespace
}  // namespace menus_test

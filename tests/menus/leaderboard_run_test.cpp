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
#include "menus_fixture.h"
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

class LeaderBoardRunTest : public HeadlessEngineTest {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("lumigrid-leaderboard-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "circle.json") << kCircle;
    engine::UserStore::shared().close();
    Player::purgeSharedPlayer();
    Player::setClock(nullptr);
  }
  void TearDown() override {
    end();
    Player::purgeSharedPlayer();
    engine::UserStore::shared().close();
    ZQFBUtil::sharedManager()->init();
    std::filesystem::remove_all(folder_);
  }

  // A new headless session on the folder with the circle, launched through the game's delegate.
  void start() {
    end();
    Player::purgeSharedPlayer();
    ZQFBUtil::sharedManager()->init();
    host::HostOptions options;
    options.headless = true;
    options.seed = 5;
    options.dataDir = (folder_ / "data").string();
    options.resourcesDir = LUMIGRID_RESOURCES_DIR;
    options.extra[host::SocialPlugin::kOption] = {(folder_ / "circle.json").string()};
    session_ = std::make_unique<host::HostSession>(options, host::InputScript{});
    ASSERT_TRUE(session_->setUp()) << session_->error();
    engine::Director::sharedDirector()->setFrameSize(640, 960);
    game_ = std::make_unique<host::GamePlugin>();
    social_ = std::make_unique<host::SocialPlugin>();
    ASSERT_TRUE(game_->attach(*session_));
    ASSERT_TRUE(social_->attach(*session_));
    ASSERT_TRUE(session_->launch()) << session_->error();
  }
  // Quits as the player would (the store is saved) and drops the session.
  void end() {
    if (session_ && !session_->finished()) session_->quit();
    session_.reset();
    social_.reset();
    game_.reset();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(session_->runFrame(kFrame));
  }
  template <class T>
  T* waitFor(float limit) {
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
      if (T* hit = find<T>()) return hit;
      if (!session_->runFrame(kFrame)) return nullptr;
    }
    return find<T>();
  }
  void tap(engine::Vec2 point) {
    session_->touchDown(point);
    frames(1);
    session_->touchUp(point);
    frames(kClickFrames);
  }
  void tapSprite(const engine::Node* node) {
    ASSERT_NE(node, nullptr);
    tap(worldOf(node));
  }
  // Launch, the daily bonus when it is offered, then SCORES, and the friends' table once built.
  LeaderBoardScene* openFromMenu() {
    MainMenu* menu = waitFor<MainMenu>(4);
    EXPECT_NE(menu, nullptr);
    if (!menu) return nullptr;
    frames(60 * 4);  // the buttons drop in
    if (menu->isDailyBonusPending()) {
      DailyBonusDialog* bonus = waitFor<DailyBonusDialog>(2);
      EXPECT_NE(bonus, nullptr);
      frames(40);
      if (bonus) tapSprite(bonus->levelLoader()->spriteWithUniqueName("da_btnCollect"));
      frames(60 * 4);
    }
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

  std::filesystem::path folder_;
  std::unique_ptr<host::GamePlugin> game_;      // after the session in destruction order
  std::unique_ptr<host::SocialPlugin> social_;  // likewise: it uninstalls the circle
  std::unique_ptr<host::HostSession> session_;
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

// The leaderboard's friends view over a described social circle (the desktop's stand-in for the
// phone's Java host): the table as the friends' scores and requests make it, the coin-gift
// buttons, send all, and scores fetched earlier in the run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "ZQFramework.x5/ZQButton.h"
#include "ZQFramework.x5/ZQKeyboardFocus.h"
#include "ZQFramework.x5/ZQScoreCounter.h"
#include "ZQFramework.x5/ZQTableView.h"
#include "desktop/social_circle.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/keypad_dispatcher.h"
#include "engine/label_bmfont.h"
#include "engine/sprite.h"
#include "support/loopback_https.h"
#include "menus_fixture.h"
#include "screens/Toast.h"
#include "screens/LeaderBoardCells.h"
#include "screens/LeaderBoardScene.h"

namespace menus_test {
namespace {

// Ada sent coins, Bram asks for some, Cleo sent coins and asks too, Dov has posted no score.
constexpr const char* kCircle = R"({
  "session": true,
  "player": {"id": "1000001", "name": "Me", "score": 500},
  "friends": [
    {"id": "1000002", "name": "Ada", "score": 18250},
    {"id": "1000003", "name": "Bram", "score": 9400},
    {"id": "1000004", "name": "Cleo", "score": 700},
    {"id": "1000005", "name": "Dov"}
  ],
  "requests": [
    {"id": "r1", "from": "1000002", "type": "coins"},
    {"id": "r2", "from": "1000003", "type": "ask"},
    {"id": "r3", "from": "1000004", "type": "coins"},
    {"id": "r4", "from": "1000004", "type": "ask"},
    {"id": "r5", "from": "1000005", "type": "poke"}
  ]
})";

class LeaderBoardFriendsTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    std::string error;
    auto parsed = host::SocialCircle::parse(kCircle, "circle", error);
    ASSERT_TRUE(parsed) << error;
    circle = std::move(*parsed);
    JavaHost::install(&circle);
  }
  // Frames with the circle answering after each, as the host runs them.
  void run(int n) {
    for (int i = 0; i < n; ++i) {
      frames(1);
      circle.afterFrame(++frame);
    }
  }
  void tapAndRun(const engine::Node* node) {
    ASSERT_NE(node, nullptr);
    HeadlessGameTest::tap(worldOf(node));
    run(kClickFrames + 1);
  }
  // The scene with its table built (the scores poll fires after 1 s).
  LeaderBoardScene* openWithTable() {
    runScene(LeaderBoardScene::scene());
    LeaderBoardScene* scene = find<LeaderBoardScene>();
    EXPECT_NE(scene, nullptr);
    EXPECT_TRUE(scene && scene->isLoading());
    run(70);
    return scene;
  }
  // Row `row`'s visible child named `name`, or null.
  static leveldoc::LevelSprite* inRow(LeaderBoardScene* scene, int row, const std::string& name) {
    engine::Node* cell = scene->cells() ? scene->cells()->cellAtIndex(row) : nullptr;
    for (engine::Node* child : cell ? cell->getChildren() : std::vector<engine::Node*>{}) {
      auto* sprite = dynamic_cast<leveldoc::LevelSprite*>(child);
      if (sprite && sprite->uniqueName() == name && sprite->isVisible()) return sprite;
    }
    return nullptr;
  }

  host::SocialCircle circle;
  int64_t frame = 0;
};

TEST_F(LeaderBoardFriendsTest, TheTableListsEveryFriendBestFirstWithTheirButtons) {
  LeaderBoardScene* scene = openWithTable();
  ASSERT_NE(scene->cells(), nullptr);
  EXPECT_FALSE(scene->isLoading()) << "the hour glass and Loading... go";
  EXPECT_TRUE(scene->sendAllButton()->isEnabled());
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  ASSERT_EQ(scene->cells()->noOfCells(), 5);
  const char* order[] = {"Ada", "Bram", "Cleo", "Me", "Dov"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(fb->getLeaderboardEntryName(i), order[i]) << i;

  // Ada sent coins: accept (and ask, which is allowed too, underneath).
  EXPECT_NE(inRow(scene, 0, "btnReceive000"), nullptr);
  EXPECT_NE(inRow(scene, 0, "btnAsk000"), nullptr);
  EXPECT_EQ(inRow(scene, 0, "btnSend000"), nullptr);
  // Bram asks: send.
  EXPECT_NE(inRow(scene, 1, "btnSend001"), nullptr);
  EXPECT_EQ(inRow(scene, 1, "btnReceive001"), nullptr);
  // Cleo both: the accept button lies on top of the send button, at one spot.
  leveldoc::LevelSprite* send = inRow(scene, 2, "btnSend002");
  leveldoc::LevelSprite* accept = inRow(scene, 2, "btnReceive002");
  ASSERT_TRUE(send && accept);
  EXPECT_EQ(send->getPosition(), accept->getPosition());
  const auto& drawn = scene->cells()->cellAtIndex(2)->getChildren();  // in drawing order
  EXPECT_GT(std::find(drawn.begin(), drawn.end(), accept), std::find(drawn.begin(), drawn.end(), send));
  // The player's own row has none; Dov's "poke" enables nothing, but Dov may be asked.
  for (const char* name : {"btnAsk003", "btnSend003", "btnReceive003"}) {
    EXPECT_EQ(inRow(scene, 3, name), nullptr) << name;
  }
  EXPECT_NE(inRow(scene, 4, "btnAsk004"), nullptr);
  EXPECT_EQ(inRow(scene, 4, "btnSend004"), nullptr);
  EXPECT_EQ(inRow(scene, 4, "btnReceive004"), nullptr);
}

TEST_F(LeaderBoardFriendsTest, AcceptingAddsFiftyAtOnceAndTheButtonHides) {
  player->credits = 40;
  LeaderBoardScene* scene = openWithTable();
  tapAndRun(inRow(scene, 0, "btnReceive000"));
  EXPECT_EQ(player->credits, 90);
  EXPECT_EQ(scene->creditsCounter()->targetValue(), 90);
  EXPECT_EQ(inRow(scene, 0, "btnReceive000"), nullptr);
  EXPECT_EQ(circle.requests().size(), 4u) << "Ada's gift is deleted on the network";
  EXPECT_FALSE(ZQFBUtil::sharedManager()->isAllowToReceive("1000002", REQUEST_TYPE_COINS))
      << "not again for 6 hours";

  tapAndRun(inRow(scene, 1, "btnSend001"));  // Bram gets coins; his ask is answered
  EXPECT_EQ(circle.sent().back(), "coins 1000003");
  EXPECT_EQ(inRow(scene, 1, "btnSend001"), nullptr);
  tapAndRun(inRow(scene, 4, "btnAsk004"));   // Dov is asked, and cannot be asked for 6 hours
  EXPECT_EQ(circle.sent().back(), "ask 1000005");
  EXPECT_FALSE(ZQFBUtil::sharedManager()->isAllowToAsk("1000005"));
  EXPECT_EQ(player->credits, 90);
}

TEST_F(LeaderBoardFriendsTest, SendAllAcceptsAnswersAndAsksForEveryFriendOnce) {
  player->credits = 0;
  LeaderBoardScene* scene = openWithTable();
  tapAndRun(named(scene, "lb_btnSendAll"));
  EXPECT_EQ(player->credits, 100) << "Ada's and Cleo's gifts";
  ASSERT_EQ(circle.sent().size(), 2u);
  EXPECT_EQ(circle.sent()[0], "ask 1000002,1000003,1000004,1000005");
  EXPECT_EQ(circle.sent()[1], "coins 1000003,1000004");
  ASSERT_EQ(circle.requests().size(), 1u) << "every gift and ask is dealt with";
  EXPECT_EQ(circle.requests()[0].type, "poke");
  for (int row : {0, 1, 2, 4}) {
    for (const char* kind : {"btnAsk", "btnSend", "btnReceive"}) {
      const std::string name = kind + std::string(row < 10 ? "00" : "0") + std::to_string(row);
      EXPECT_EQ(inRow(scene, row, name), nullptr) << name;
    }
  }
  // What the press did, in a word for each kind of action.
  ASSERT_NE(Toast::current(), nullptr);
  EXPECT_EQ(Toast::current()->text(),
            "2 gifts of coins accepted\nCoins sent to 2 friends\n4 friends asked for coins");
  // A second press takes no gift twice, answers no ask twice (its coins sent once) and asks
  // nobody again within 6 hours: it says there is nothing to do.
  tapAndRun(named(scene, "lb_btnSendAll"));
  EXPECT_EQ(player->credits, 100);
  EXPECT_EQ(circle.sent().size(), 2u);
  ASSERT_NE(Toast::current(), nullptr);
  EXPECT_EQ(Toast::current()->text(), LeaderBoardScene::kNothingToSend);
}

TEST_F(LeaderBoardFriendsTest, EveryPictureFitsItsRowsWindowWhateverItsSize) {
  // No picture has arrived: the placeholder (100 pixels, twice the network's picture) once
  // spilled over the rows and hid the first digit of the score. Then pictures of the network's
  // 50 pixels and of 200 arrive.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("lumigrid-lb-pictures-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  engine::FileUtils::sharedFileUtils()->setWritablePath(folder.string());
  LeaderBoardScene* scene = openWithTable();
  ASSERT_NE(scene->cells(), nullptr);
  auto checkRows = [&](const char* when) {
    SCOPED_TRACE(when);
    float side = -1;
    for (int i = 0; i < scene->cells()->noOfCells(); ++i) {
      SCOPED_TRACE(i);
      engine::Node* row = scene->cells()->cellAtIndex(i);
      engine::Node* picture = row->getChildByTag(LeaderBoardCells::kPictureTagBase + i);
      ASSERT_NE(picture, nullptr);
      const engine::Rect box = picture->boundingBox();
      const engine::Size rowSize = row->getContentSize();
      EXPECT_NEAR(box.size.width, box.size.height, 0.01);
      if (side < 0) side = box.size.width;
      EXPECT_NEAR(box.size.width, side, 0.01) << "every picture takes the same window";
      EXPECT_GE(box.minY(), 0);
      EXPECT_LE(box.maxY(), rowSize.height);
      // Nothing of the row's texts lies under it.
      for (engine::Node* child : row->getChildren()) {
        if (child == picture || !dynamic_cast<engine::LabelBMFont*>(child)) continue;
        EXPECT_FALSE(box.intersectsRect(child->boundingBox()))
            << dynamic_cast<engine::LabelBMFont*>(child)->getString();
      }
    }
  };
  checkRows("the placeholder");
  ASSERT_TRUE(LoopbackHttps::writeJpeg(folder / "1000002.jpg", 50, 50));
  ASSERT_TRUE(LoopbackHttps::writeJpeg(folder / "1000003.jpg", 200, 200));
  scene->refreshImage();
  EXPECT_EQ(dynamic_cast<engine::Sprite*>(scene->cells()->cellAtIndex(0)->getChildByTag(
                LeaderBoardCells::kPictureTagBase))->getTexture()->pixelsWide(), 50);
  checkRows("pictures of 50 and 200 pixels");
  engine::FileUtils::sharedFileUtils()->reset();
  std::filesystem::remove_all(folder);
}

TEST_F(LeaderBoardFriendsTest, ScoresFetchedEarlierInTheRunAreUsedAtTheFirstPoll) {
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  fb->FB_GetScores();
  run(host::SocialCircle::kAnswerFrames + 1);
  ASSERT_TRUE(fb->m_isScoresLoaded);
  // From now on the network is silent: nothing it is asked is ever answered.
  host.session = true;
  JavaHost::install(&host);
  runScene(LeaderBoardScene::scene());
  LeaderBoardScene* scene = find<LeaderBoardScene>();
  ASSERT_TRUE(scene->isLoading());
  seconds(1.05f);
  EXPECT_FALSE(scene->isLoading());
  ASSERT_NE(scene->cells(), nullptr);
  EXPECT_EQ(scene->cells()->noOfCells(), 5);
}

TEST_F(LeaderBoardFriendsTest, TheRowsGiftButtonsAreInTheFocusOrderRowByRowAndEnterPressesThem) {
  LeaderBoardScene* scene = openWithTable();
  engine::KeypadDispatcher* keys = engine::Director::sharedDirector()->getKeypadDispatcher();
  const auto press = [&](engine::KeyCode key) {
    keys->dispatchKeyPressed(key);
    run(1);
    keys->dispatchKeyReleased(key);
    run(1);
  };
  ZQKeyboardFocus* focus = scene->keyboardFocus();
  ASSERT_NE(focus, nullptr);
  std::vector<std::string> rows;
  for (leveldoc::LevelSprite* widget : focus->focusable()) {
    if (widget->uniqueName().rfind("btn", 0) == 0) rows.push_back(widget->uniqueName());
  }
  // One per spot, the one on top: Ada's accept over her ask, Cleo's accept over her send.
  EXPECT_EQ(rows, (std::vector<std::string>{"btnReceive000", "btnSend001", "btnReceive002", "btnAsk004"}));

  player->credits = 40;
  for (int i = 0; i < 30 && !(focus->focused() && focus->focused()->uniqueName() == "btnSend001"); ++i) {
    press(engine::KeyCode::Tab);
  }
  ASSERT_TRUE(focus->focused() && focus->focused()->uniqueName() == "btnSend001");
  press(engine::KeyCode::Enter);
  run(kClickFrames);
  EXPECT_EQ(circle.sent().back(), "coins 1000003") << "Bram got coins, as by a tap";
  EXPECT_EQ(inRow(scene, 1, "btnSend001"), nullptr);
  press(engine::KeyCode::Tab);  // its place goes to the ask that lay under it
  ASSERT_NE(focus->focused(), nullptr);
  EXPECT_EQ(focus->focused()->uniqueName(), "btnAsk001");
  press(engine::KeyCode::Tab);
  ASSERT_NE(focus->focused(), nullptr);
  EXPECT_EQ(focus->focused()->uniqueName(), "btnReceive002");
  press(engine::KeyCode::Enter);
  run(kClickFrames);
  EXPECT_EQ(player->credits, 90) << "Cleo's gift accepted";
}

TEST_F(LeaderBoardFriendsTest, ARowOutOfTheTablesViewScrollsIntoItWhenItsButtonHasTheFocus) {
  // Twelve friends who all ask for coins: more rows than the view shows.
  std::string friends, requests;
  for (int i = 0; i < 12; ++i) {
    const std::string id = std::to_string(2000000 + i);
    friends += std::string(i ? ", " : "") + R"({"id": ")" + id + R"(", "name": "F)" + std::to_string(i) +
               R"(", "score": )" + std::to_string(9000 - i * 100) + "}";
    requests += std::string(i ? ", " : "") + R"({"id": "q)" + std::to_string(i) + R"(", "from": ")" + id +
                R"(", "type": "ask"})";
  }
  std::string error;
  auto parsed = host::SocialCircle::parse(R"({"session": true, "player": {"id": "1000001", "name": "Me", "score": 1},
      "friends": [)" + friends + R"(], "requests": [)" + requests + "]}",
                                          "circle", error);
  ASSERT_TRUE(parsed) << error;
  circle = std::move(*parsed);
  LeaderBoardScene* scene = openWithTable();
  ASSERT_EQ(scene->cells()->noOfCells(), 13);
  auto* table = dynamic_cast<ZQTableView*>(named(scene, "lb_itemList"));
  ASSERT_NE(table, nullptr);
  const engine::Rect view = table->boundingBox();
  ZQKeyboardFocus* focus = scene->keyboardFocus();
  engine::KeypadDispatcher* keys = engine::Director::sharedDirector()->getKeypadDispatcher();
  bool scrolled = false;
  for (int i = 0; i < 40; ++i) {
    keys->dispatchKeyPressed(engine::KeyCode::Tab);
    run(1);
    keys->dispatchKeyReleased(engine::KeyCode::Tab);
    run(1);
    leveldoc::LevelSprite* button = focus->focused();
    if (button == nullptr || button->uniqueName() != "btnSend011") continue;
    scrolled = true;
    EXPECT_TRUE(view.containsPoint(worldOf(button))) << "the last row is in the view";
    keys->dispatchKeyPressed(engine::KeyCode::Enter);
    run(1);
    keys->dispatchKeyReleased(engine::KeyCode::Enter);
    run(kClickFrames);
    EXPECT_EQ(circle.sent().back(), "coins 2000011") << "and its button works there";
    break;
  }
  EXPECT_TRUE(scrolled) << "the last row's button was never focused";
}

}  // namespace
}  // namespace menus_test

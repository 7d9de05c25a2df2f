// The level-over dialog: the counting states and their pacing, the pop-ups, skip, the continue
// button, the friends list (built-in and with a session) and the hooks for the dialogs it opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include <filesystem>

#include <string>
#include <vector>

#include "ZQFramework.x5/ZQButton.h"
#include "ZQFramework.x5/ZQScoreCounter.h"
#include "ZQFramework.x5/ZQTableView.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "dialog_fixture.h"
#include "engine/label_bmfont.h"
#include "engine/label_ttf.h"
#include "screens/LevelOverCells.h"
#include "screens/LevelOverDialog.h"
#include "screens/PowerUpDialog.h"
#include "screens/Toast.h"
#include "screens/DailyBonusDialog.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/utf8.h"
#include "social/PictureDownloader.h"
#include "support/loopback_https.h"

namespace dialogs_test {
namespace {

class LevelOverDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    player->DBLastAwardDay = kDay;  // the day's bonus already paid, unless a test says otherwise
  }
  static constexpr int kDay = static_cast<int>((kToday + 12 * 3600) / 86400);
  // A level won the way the board books it: chain counts, the chain bonus added to the level
  // bonus, then the level-up bookkeeping.
  void winLevel(int levelScore, const std::vector<std::pair<int, int>>& groups, int ufos) {
    player->gameLevel = 1;
    player->levelScore = levelScore;
    player->levelSpecialTileEarned = ufos;
    for (const auto& [size, count] : groups) {
      player->addLevelChainCount(count, size);
      player->levelBonus += 5 * size * count;
    }
    player->setGameLevel(2);
  }
  LevelOverDialog* open() {
    LevelOverDialog* dialog = LevelOverDialog::initWithTarget(opener, closed());
    EXPECT_NE(dialog, nullptr);
    opener->addChild(dialog, ZQDialog::kDialogZOrder);
    return dialog;
  }
  // Runs frames until the dialog's machine is in `state` (at most `limit` seconds).
  static void runUntil(LevelOverDialog* dialog, const char* state, float limit = 10) {
    for (int i = 0; i < static_cast<int>(limit * 60) && dialog->fsm()->getCurrentStateName() != state; ++i) {
      frames(1);
    }
    ASSERT_EQ(dialog->fsm()->getCurrentStateName(), state);
  }
  static leveldoc::LevelSprite* named(LevelOverDialog* dialog, const std::string& name) {
    return dialog->levelLoader()->spriteWithUniqueName(name);
  }
  static bool isHidden(LevelOverDialog* dialog, const char* name) {
    return named(dialog, name)->getPositionX() < -1000 && named(dialog, name)->getPositionY() < -1000;
  }
  static int visibleIcons(LevelOverDialog* dialog) {
    int n = 0;
    for (int k = 1; k <= 5; ++k) n += named(dialog, "gp_special" + std::to_string(k))->isVisible();
    return n;
  }
  // The pop-ups on the dialog now: plain nodes in the document's layer, beside its sprites.
  static std::vector<engine::Node*> popUpNodes(LevelOverDialog* dialog) {
    std::vector<engine::Node*> found;
    for (engine::Node* child : named(dialog, "lo_dialogBg")->getParent()->getChildren()) {
      if (child->getZOrder() != LevelOverDialog::kPopUpZ || child->getChildren().empty()) continue;
      if (leveldoc::LevelSprite::fromNode(child) == nullptr) found.push_back(child);
    }
    return found;
  }
  // The captions of the pop-ups on the dialog now.
  static std::vector<std::string> popUps(LevelOverDialog* dialog) {
    std::vector<std::string> texts;
    for (engine::Node* child : popUpNodes(dialog)) {
      if (auto* caption = dynamic_cast<engine::LabelBMFont*>(child->getChildren()[0])) {
        texts.push_back(caption->getString());
      }
    }
    return texts;
  }
  static LevelOverCells* cellsOf(LevelOverDialog* dialog) {
    return dialog->itemList() ? dynamic_cast<LevelOverCells*>(dialog->itemList()->getDataSource())
                              : nullptr;
  }
  static void waitForRolls(LevelOverDialog* dialog) {
    for (int i = 0; i < 600 && (dialog->levelScoreCounter()->isRolling() ||
                                dialog->creditCounter()->isRolling());
         ++i) {
      frames(1);
    }
  }
};

TEST_F(LevelOverDialogTest, NothingToCountPassesStraightToTheButtons) {
  winLevel(300, {}, 0);
  LevelOverDialog* dialog = open();
  EXPECT_EQ(dialog->levelScoreCounter()->currentValue(), 300);  // statGameScore + statLevelScore
  EXPECT_EQ(recorder()->currentMusic(), "mainTheme.mp3");
  EXPECT_FALSE(recorder()->isMusicLooping());
  EXPECT_TRUE(isHidden(dialog, "lo_btnContinue"));
  EXPECT_TRUE(isHidden(dialog, "lo_btnPowerup"));

  // The init state is still current at 0.45 s and must end within the next 0.2 s.
  seconds(0.45f);
  EXPECT_EQ(dialog->fsm()->getCurrentStateName(), LevelOverDialog::kInitState);
  runUntil(dialog, LevelOverDialog::kChainBonusState, 0.2f);
  // A bonus state with nothing to count is left after a single frame, so two frames lead from the
  // chain bonus to the continue state.
  frames(1);
  EXPECT_EQ(dialog->fsm()->getCurrentStateName(), LevelOverDialog::kSpecialBonusState);
  frames(1);
  EXPECT_EQ(dialog->fsm()->getCurrentStateName(), LevelOverDialog::kContinueState);
  EXPECT_TRUE(popUps(dialog).empty());

  // The buttons arrive one second after the continue state begins: still parked at 0.95 s, in
  // place at 1.05 s.
  seconds(0.95f);
  EXPECT_TRUE(isHidden(dialog, "lo_btnContinue"));
  seconds(0.1f);
  EXPECT_FALSE(isHidden(dialog, "lo_btnContinue"));
  EXPECT_FALSE(isHidden(dialog, "lo_btnPowerup"));
  EXPECT_EQ(dialog->levelScoreCounter()->currentValue(), 300);
}

TEST_F(LevelOverDialogTest, ChainBonusCountsEachGroupSizeEveryPointEightSeconds) {
  winLevel(500, {{5, 1}, {3, 2}, {12, 1}}, 0);
  // 615 in all: the level score plus 2 x 15, 1 x 25 and 1 x 60. The sizes were given as 5, 3, 12,
  // yet the dialog must count them in rising order.
  ASSERT_EQ(player->gameScore, 500 + 30 + 25 + 60);
  LevelOverDialog* dialog = open();
  runUntil(dialog, LevelOverDialog::kChainBonusState);

  // Frame by frame: the captions of the new pop-ups and the frame they appear on.
  std::vector<std::pair<int, std::string>> started;
  std::vector<long> targets;
  size_t seen = 0;
  int frame = 0;
  // The bound of 600 frames keeps a machine that never leaves the state from hanging the test.
  for (; frame < 600 && dialog->fsm()->getCurrentStateName() == LevelOverDialog::kChainBonusState; ++frame) {
    frames(1);
    const std::vector<std::string> now = popUps(dialog);
    // Pop-ups live 0.9 s, longer than the 0.8 s between them: a new one is the last child.
    if (!now.empty() && (started.empty() || now.size() > seen || now.back() != started.back().second)) {
      started.emplace_back(frame, now.back());
      // The target is where the counter is rolling to, so it already includes this group while the
      // shown value is still catching up: 500 + 30 = 530, then 555, then 615.
      targets.push_back(dialog->levelScoreCounter()->targetValue());
    }
    // The number of pop-ups is remembered because a growing list reveals a new one even if its
    // caption were the same as the last.
    seen = now.size();
  }
  ASSERT_EQ(started.size(), 3u);
  EXPECT_EQ(started[0].second, "3 chain bonus x 2");
  EXPECT_EQ(started[1].second, "5 chain bonus x 1");
  EXPECT_EQ(started[2].second, "12 chain bonus x 1");
  EXPECT_EQ(targets, (std::vector<long>{530, 555, 615}));
  EXPECT_EQ(started[0].first, 0);  // the first step runs on the state's first tick
  // 0.8 s is 48 frames; one more is allowed because the time is added up in frame steps.
  for (int i = 1; i < 3; ++i) {
    const int gap = started[i].first - started[i - 1].first;
    EXPECT_GE(gap, 48);
    EXPECT_LE(gap, 49);
  }
  EXPECT_EQ(recorder()->timesPlayed(LevelOverDialog::kBonusSound), 3);
  // After the last size, one more step finds none and moves on.
  EXPECT_EQ(dialog->fsm()->getCurrentStateName(), LevelOverDialog::kSpecialBonusState);
  // The state lasts 0.8 s beyond the last group, by which time the counter has finished rolling.
  EXPECT_EQ(dialog->levelScoreCounter()->currentValue(), player->gameScore);

  seconds(1.0f);  // every pop-up has flown into the score and removed itself
  EXPECT_TRUE(popUps(dialog).empty());
}

TEST_F(LevelOverDialogTest, PopUpRisesPausesAndFliesIntoTheScore) {
  winLevel(100, {{4, 1}}, 0);
  LevelOverDialog* dialog = open();
  runUntil(dialog, LevelOverDialog::kChainBonusState);
  frames(1);
  ASSERT_EQ(popUpNodes(dialog).size(), 1u);
  engine::Node* popUp = popUpNodes(dialog)[0];
  engine::Node* layer = popUp->getParent();
  ASSERT_EQ(popUp->getChildren().size(), 2u);
  EXPECT_EQ(static_cast<engine::LabelBMFont*>(popUp->getChildren()[1])->getString(), "20");
  engine::RefPtr<engine::Node> keep(popUp);  // to look at it once it has removed itself
  // Where the counter stood when the pop-up started (it moves up once the counting moves on).
  const engine::Vec2 score = dialog->levelScoreCounter()->getPosition();
  EXPECT_FLOAT_EQ(popUp->getPositionY(), 0.0f);
  EXPECT_FLOAT_EQ(popUp->getScale(), 0.5f);
  // Rises for 0.2 s, waits 0.5 s in the middle, then flies 0.2 s into the score and goes.
  seconds(0.4f);
  EXPECT_FLOAT_EQ(popUp->getPositionX(), 160.0f);
  EXPECT_FLOAT_EQ(popUp->getPositionY(), 175.0f);
  EXPECT_FLOAT_EQ(popUp->getScale(), 1.4f);
  seconds(0.4f);
  EXPECT_EQ(popUp->getParent(), layer);
  EXPECT_GT(popUp->getPositionY(), 175.0f);
  seconds(0.1f);
  EXPECT_EQ(popUp->getParent(), nullptr);
  EXPECT_FLOAT_EQ(popUp->getPositionX(), score.x);
  EXPECT_FLOAT_EQ(popUp->getPositionY(), score.y);
  EXPECT_FLOAT_EQ(popUp->getScale(), 0.8f);
}

// A pop-up rises from behind SHARE and SKIP (under them in the drawing order) and, grown, stays
// inside the panel however long its line.
TEST_F(LevelOverDialogTest, PopUpsPassUnderTheButtonsAndStayInsideThePanel) {
  winLevel(100, {{4, 1}, {23, 3}}, 0);
  LevelOverDialog* dialog = open();
  const engine::Rect panel = named(dialog, "lo_dialogBg")->boundingBox();
  for (const char* button : {"lo_btnFb", "lo_skipCounting"}) {
    EXPECT_EQ(named(dialog, button)->getParent(), named(dialog, "lo_dialogBg")->getParent());
    EXPECT_GT(named(dialog, button)->getZOrder(), LevelOverDialog::kPopUpZ);
  }
  std::vector<std::string> seen;
  for (int frame = 0; frame < 3 * 60; ++frame) {
    for (engine::Node* popUp : popUpNodes(dialog)) {
      for (engine::Node* line : popUp->getChildren()) {
        const engine::Rect box = line->boundingBox();
        const float s = popUp->getScale();
        const float left = popUp->getPositionX() + box.minX() * s;
        const float right = popUp->getPositionX() + box.maxX() * s;
        EXPECT_GE(left, panel.minX()) << "frame " << frame;
        EXPECT_LE(right, panel.maxX()) << "frame " << frame;
      }
    }
    for (const std::string& text : popUps(dialog)) {
      if (std::find(seen.begin(), seen.end(), text) == seen.end()) seen.push_back(text);
    }
    frames(1);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"4 chain bonus x 1", "23 chain bonus x 3"}));
}

// The coin counter is the wallet; the caption under bag and counter says so and what the level
// added, centred under the pair wherever they stand.
TEST_F(LevelOverDialogTest, TheCoinsHaveACaptionWithTheLevelsCoins) {
  player->credits = 40;
  winLevel(100, {}, 3);  // the level-up books 3 coins a UFO
  LevelOverDialog* dialog = open();
  ASSERT_NE(dialog->getCoinCaption(), nullptr);
  EXPECT_EQ(dialog->getCoinCaption()->getString(), "Star Coins (+9 this level)");
  runUntil(dialog, LevelOverDialog::kContinueState);
  seconds(1.5f);
  EXPECT_EQ(dialog->creditCounter()->currentValue(), 49);
  engine::Node* bag = named(dialog, "lo_moneyBag");
  const engine::Vec2 caption = dialog->getCoinCaption()->getParent()->convertToWorldSpace(
      dialog->getCoinCaption()->getPosition());
  const engine::Rect bagBox = bag->boundingBox();
  const engine::Rect counterBox = dialog->creditCounter()->boundingBox();
  EXPECT_NEAR(caption.x, (bagBox.minX() + counterBox.maxX()) / 2, 6);
  EXPECT_LT(caption.y, bagBox.minY());
  EXPECT_GT(caption.y - dialog->getCoinCaption()->getContentSize().height * 0.42f / 2,
            named(dialog, "lo_btnContinue")->boundingBox().maxY());
}

TEST_F(LevelOverDialogTest, SevenUFOsCountInBatchesOfFiveThreeCoinsEach) {
  // The credits are set before winLevel because the level-up pays the coins: 7 x 3 = 21 on top of
  // 10 gives 31. statCredits keeps the 10 from before, which is where the credit counter starts.
  player->credits = 10;
  winLevel(100, {}, 7);
  ASSERT_EQ(player->statCredits, 10);
  ASSERT_EQ(player->credits, 31);
  LevelOverDialog* dialog = open();
  runUntil(dialog, LevelOverDialog::kSpecialBonusState);
  EXPECT_TRUE(dialog->creditCounter()->isVisible());
  EXPECT_EQ(dialog->creditCounter()->currentValue(), 10);

  std::vector<int> counts;  // the visible icons after each change
  std::vector<int> changeFrames;
  int last = -1;
  int frame = 0;
  for (; frame < 600 && dialog->fsm()->getCurrentStateName() == LevelOverDialog::kSpecialBonusState; ++frame) {
    // The icons are read before the frame runs, so the first reading catches the state as it is
    // entered, with no icon showing.
    const int now = visibleIcons(dialog);
    if (now != last) {
      counts.push_back(now);
      changeFrames.push_back(frame);
      last = now;
    }
    frames(1);
  }
  // Five icons appear at once and go one by one, then the remaining two do the same: 5 + 2 = 7
  // icons, one for each UFO.
  EXPECT_EQ(counts, (std::vector<int>{0, 5, 4, 3, 2, 1, 0, 2, 1, 0}));
  // Starts at 2 to leave out the step from the first 0 to 5, which belongs to entering the state.
  // The others are 0.2 s apart, 12 frames or 13 with rounding.
  for (size_t i = 2; i < changeFrames.size(); ++i) {
    const int gap = changeFrames[i] - changeFrames[i - 1];
    EXPECT_GE(gap, 12) << i;
    EXPECT_LE(gap, 13) << i;
  }
  EXPECT_EQ(recorder()->timesPlayed(LevelOverDialog::kBonusSound), 7);
  // This field is used up by the counting, while the coins in the profile were already paid when
  // the level was booked.
  EXPECT_EQ(player->statLevelSpecialTileEarned, 0);
  EXPECT_EQ(dialog->fsm()->getCurrentStateName(), LevelOverDialog::kContinueState);
  // The last coins are still rolling into the counter when the special bonus state ends.
  waitForRolls(dialog);
  EXPECT_EQ(dialog->creditCounter()->currentValue(), 31);
  seconds(0.3f);  // bag and coins end side by side in the middle, at y 230 / 226
  EXPECT_FLOAT_EQ(named(dialog, "lo_moneyBag")->getPositionY(), 230.0f);
  EXPECT_FLOAT_EQ(dialog->creditCounter()->getPositionY(), 226.0f);
  EXPECT_LT(named(dialog, "lo_moneyBag")->getPositionX(), 160.0f);
  EXPECT_GT(dialog->creditCounter()->getPositionX(), 160.0f);
  EXPECT_FLOAT_EQ(named(dialog, "levelScoreLabel")->getPositionY(), 317.0f);
  EXPECT_FLOAT_EQ(dialog->levelScoreCounter()->getPositionY(), 291.0f);
}

TEST_F(LevelOverDialogTest, SkipJumpsToTheFinalFiguresAndStartsNoMorePopUps) {
  player->credits = 4;
  // Four chain sizes would take more than three seconds to count, so there is plenty left to skip.
  // They are worth 15 + 20 + 25 + 30 = 90 points, and the three UFOs lift the credits from 4 to
  // 13.
  winLevel(200, {{3, 1}, {4, 1}, {5, 1}, {6, 1}}, 3);
  LevelOverDialog* dialog = open();
  runUntil(dialog, LevelOverDialog::kChainBonusState);
  // At 0.5 s the first group has its pop-up and the second, due at 0.8 s, has not.
  seconds(0.5f);
  ASSERT_EQ(popUps(dialog).size(), 1u);
  tap(worldOf(named(dialog, "lo_skipCounting")));
  seconds(0.35f);  // the button's rebound, then the click
  EXPECT_EQ(dialog->fsm()->getCurrentStateName(), LevelOverDialog::kContinueState);
  EXPECT_EQ(dialog->levelScoreCounter()->currentValue(), player->gameScore);
  EXPECT_EQ(dialog->creditCounter()->currentValue(), player->credits);
  EXPECT_EQ(visibleIcons(dialog), 0);
  // The click takes effect about 0.8 s into the state, close to the second group's turn, so the
  // sounds are read here and not assumed to be one.
  const int soundsAtSkip = recorder()->timesPlayed(LevelOverDialog::kBonusSound);
  // Long enough for two further groups at 0.8 s each, had the counting gone on, and for a pop-up
  // already in flight to finish its 0.9 s.
  seconds(2.0f);
  EXPECT_EQ(recorder()->timesPlayed(LevelOverDialog::kBonusSound), soundsAtSkip);
  EXPECT_TRUE(popUps(dialog).empty());

  // Outside the bonus states skip changes nothing.
  dialog->ZQButtonClickedForUniqueName("lo_skipCounting");
  frames(1);
  EXPECT_EQ(dialog->fsm()->getCurrentStateName(), LevelOverDialog::kContinueState);
}

TEST_F(LevelOverDialogTest, ContinueReportsItsNameAndLetsGoOfTheSocialListener) {
  winLevel(100, {}, 0);
  LevelOverDialog* dialog = open();
  // The dialog registers itself as the social listener when it opens. The cast selects the same
  // base pointer the manager holds.
  EXPECT_EQ(ZQFBUtil::sharedManager()->m_delegate, static_cast<FBUtilDelegate*>(dialog));
  // Covers the init state of about half a second, two empty bonus states and the one-second wait
  // for the buttons.
  seconds(2.0f);
  ASSERT_FALSE(isHidden(dialog, "lo_btnContinue"));
  tap(worldOf(named(dialog, "lo_btnContinue")));
  seconds(0.35f);
  EXPECT_EQ(opener->names, std::vector<std::string>{"lo_btnContinue"});
  // The listener is a plain pointer, so it has to be cleared before the dialog goes; it would
  // otherwise point to a destroyed object.
  EXPECT_EQ(ZQFBUtil::sharedManager()->m_delegate, nullptr);
  frames(1);
  EXPECT_EQ(recorder()->currentMusic(), "");  // leaving stops the music
  EXPECT_TRUE(opener->isGUIEnabled());
}

// SHARE with a session posts the game's score with the level just cleared, once, and says so;
// without a session, or without any network, it posts nothing and says why.
TEST_F(LevelOverDialogTest, ShareButtonPostsOnceThenStaysDisabled) {
  struct Case { bool network; bool session; const char* toast; int posts; };
  const Case cases[] = {{true, true, Toast::kScoreShared, 1},
                        {true, false, Toast::kLogInToShare, 0},
                        {false, false, Toast::kNoSocialNetwork, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toast);
    host.calls.clear();
    host.session = c.session;
    JavaHost::install(c.network ? &host : nullptr);
    player->gameScore = 0;
    player->isFacebookPosted = false;
    winLevel(700, {}, 0);
    LevelOverDialog* dialog = open();
    seconds(1.0f);
    const engine::Vec2 share = worldOf(named(dialog, "lo_btnFb"));
    tap(share);
    seconds(0.4f);
    ASSERT_NE(Toast::current(), nullptr);
    EXPECT_EQ(Toast::current()->text(), c.toast);
    tap(share);
    seconds(0.4f);
    // Level 1 was cleared (the profile already counts level 2).
    EXPECT_EQ(host.count("facebook_postToWall (II)V 700 1"), c.posts);
    EXPECT_EQ(host.count("facebook_postToWall"), c.posts);
    EXPECT_EQ(dynamic_cast<ZQButton*>(named(dialog, "lo_btnFb"))->isEnabled(), c.posts == 0);
    EXPECT_EQ(player->isFacebookPosted, c.posts > 0);
    dialog->removeFromParentAndCleanup(true);
  }
  JavaHost::install(&host);
}

// The arrows beside the friends strip move the list a cell at a time, and no further than its
// ends; the Facebook row without a network says there is none.
TEST_F(LevelOverDialogTest, TheStripsArrowsMoveTheListAndLoginWithoutANetworkSaysSo) {
  winLevel(700, {}, 0);
  LevelOverDialog* dialog = open();
  seconds(1.5f);
  ZQTableView* list = dialog->itemList();
  ASSERT_NE(list, nullptr);
  const float first = list->contentOffset().x;
  const float cell = cellsOf(dialog)->cellSize().width;
  ASSERT_GT(cell, 0);
  const float last = std::min(list->minContainerOffset().x, list->maxContainerOffset().x);
  ASSERT_LT(last, first - cell) << "the list is more than a cell longer than its view";
  tap(worldOf(named(dialog, LevelOverDialog::kArrowRight)));
  seconds(0.8f);  // the button's click, then the 0.25 s move
  EXPECT_NEAR(list->contentOffset().x, first - cell, 0.5f);
  for (int i = 0; i < 8; ++i) {
    tap(worldOf(named(dialog, LevelOverDialog::kArrowRight)));
    seconds(0.8f);
  }
  EXPECT_NEAR(list->contentOffset().x, last, 0.5f);
  for (int i = 0; i < 9; ++i) {
    tap(worldOf(named(dialog, LevelOverDialog::kArrowLeft)));
    seconds(0.8f);
  }
  EXPECT_NEAR(list->contentOffset().x, first, 0.5f);

  JavaHost::install(nullptr);
  dialog->ZQTableViewButton(LevelOverCells::kFacebookRow, 3, "", "lo_itemList");
  ASSERT_NE(Toast::current(), nullptr);
  EXPECT_EQ(Toast::current()->text(), Toast::kNoSocialNetwork);
  JavaHost::install(&host);
  EXPECT_EQ(host.count("facebook_login"), 0);
}

// A player score and the names from top to bottom that it should lead to.
struct OrderCase {
  int playerScore;
  std::vector<std::string> order;
};

TEST_F(LevelOverDialogTest, BuiltInRowsPlaceThePlayerWithOneBubblePass) {
  // The player moves up past rows that are not better, and a tie goes to the player: 100 passes
  // Talwe's 100 but not Drovin's 1,000, and 100,000 passes Orvath's equal score. 50,001 gets above
  // the Facebook row but stays below Orvath. A score of 0 stays last.
  const std::vector<OrderCase> cases = {
      {100000, {"Zelni", "You", "Orvath", "Facebook", "Pimsa", "Drovin", "Talwe"}},
      {0, {"Zelni", "Orvath", "Facebook", "Pimsa", "Drovin", "Talwe", "You"}},
      {100, {"Zelni", "Orvath", "Facebook", "Pimsa", "Drovin", "You", "Talwe"}},
      {50001, {"Zelni", "Orvath", "You", "Facebook", "Pimsa", "Drovin", "Talwe"}},
      {1000000, {"You", "Zelni", "Orvath", "Facebook", "Pimsa", "Drovin", "Talwe"}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.playerScore);
    std::vector<STRUCT_PLAYER_DETAIL> rows = LevelOverCells::builtInRows(c.playerScore);
    LevelOverCells::placePlayer(rows);
    std::vector<std::string> names;
    for (const STRUCT_PLAYER_DETAIL& row : rows) names.push_back(row.name);
    EXPECT_EQ(names, c.order);
  }
}

TEST_F(LevelOverDialogTest, BuiltInListShowsRanksNamesPicturesAndOneLoginButton) {
  // Starting from 0 makes the player's score exactly 100,000, a tie with Orvath, which must put
  // the player on rank 2.
  player->gameScore = 0;
  winLevel(100000, {}, 0);
  LevelOverDialog* dialog = open();
  LevelOverCells* cells = cellsOf(dialog);
  ASSERT_NE(cells, nullptr);
  EXPECT_FALSE(cells->showsFriends());
  ASSERT_EQ(cells->noOfCells(), 7);
  EXPECT_EQ(dialog->itemList()->container()->getChildrenCount(), 7u);

  struct Expect {
    const char* rank;
    const char* score;
    const char* name;
    const char* frame;
  };
  // The Facebook row shows its name in place of a rank and has no score or name, but it still
  // takes up a position: the row after it is number 5.
  const Expect expected[] = {
      {"1", "999,999", "Zelni", "gp_frameGold"},  {"2", "100,000", "You", "gp_frameSilver"},
      {"3", "100,000", "Orvath", "gp_frameBronze"}, {"Facebook", "", "", "Facebook"},
      {"5", "10,000", "Pimsa", "gp_frameBronze"}, {"6", "1,000", "Drovin", "gp_frameBronze"},
      {"7", "100", "Talwe", "gp_frameBronze"},
  };
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    engine::Node* cell = cells->cellAtIndex(i);
    EXPECT_EQ(leveldoc::LevelSprite::fromNode(cell)->uniqueName(), "row00" + std::to_string(i));
    EXPECT_EQ(cell->getOpacity(), 0);
    std::vector<std::string> bitmapTexts;
    // The default differs from an empty string, so a missing name label fails even for the
    // Facebook row, whose expected name is empty.
    std::string name = "<none>", frame = "<none>";
    for (engine::Node* child : cell->getChildren()) {
      // The two bitmap labels are told apart by child order alone: rank first, score second.
      if (auto* label = dynamic_cast<engine::LabelBMFont*>(child)) bitmapTexts.push_back(label->getString());
      if (auto* label = dynamic_cast<engine::LabelTTF*>(child)) name = label->getString();
      auto* sprite = leveldoc::LevelSprite::fromNode(child);
      // Of the sprites in a cell, the frame is the one at z-order 2.
      if (sprite && child->getZOrder() == 2) frame = sprite->uniqueName();
    }
    ASSERT_GE(bitmapTexts.size(), 2u);
    EXPECT_EQ(bitmapTexts[0], expected[i].rank);
    EXPECT_EQ(bitmapTexts[1], expected[i].score);
    EXPECT_EQ(name, expected[i].name);
    EXPECT_EQ(frame, expected[i].frame);
    EXPECT_NE(cell->getChildByTag(LevelOverCells::kPictureTagBase + i), nullptr);
  }
  // Only the "Facebook" frame is a button.
  ASSERT_EQ(cells->sprites.size(), 1u);
  EXPECT_EQ(cells->sprites[0]->uniqueName(), "Facebook");
}

TEST_F(LevelOverDialogTest, FacebookRowLogsInThenShowsTheFriendsScores) {
  winLevel(100, {}, 0);
  player->totalHighScore = 5000;
  LevelOverDialog* dialog = open();
  seconds(1.2f);  // the list has dropped into its place
  LevelOverCells* cells = cellsOf(dialog);
  ASSERT_NE(cells, nullptr);
  ASSERT_EQ(cells->sprites.size(), 1u);
  tap(worldOf(cells->sprites[0].get()));
  // One frame is enough here: the row reports its tap at once, without the rebound of the dialog's
  // buttons.
  frames(1);
  EXPECT_EQ(host.count("facebook_login ()V"), 1);

  // The login poll looks every second; the session opens a little later.
  seconds(1.5f);
  EXPECT_EQ(host.count("facebook_postScore"), 0);
  // The poll after one second found no session and posted nothing. The session is opened at 1.5 s,
  // so the poll at two seconds is the first to see it and posts the best score.
  host.session = true;
  seconds(1.0f);
  EXPECT_EQ(host.count("facebook_postScore (II)V 5000 1"), 1);

  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  // Fills the leaderboard as a finished fetch would. The loaded flag is what the next poll looks
  // for, so the entries and their count have to be there with it.
  fb->m_leaderboard[0] = {"Ann", "11", 9000};
  fb->m_leaderboard[1] = {"Me", "42", 5000};
  fb->m_leaderboard[2] = {"Bob", "13", 10};
  fb->m_LeaderboardCount = 3;
  fb->m_isScoresLoaded = true;
  // Matches the id of the second entry, which marks that row as the player's own.
  host.uid = "42";
  seconds(1.05f);
  // Asked again and not reused, because the rows now come from the friends' scores.
  cells = cellsOf(dialog);
  ASSERT_NE(cells, nullptr);
  EXPECT_TRUE(cells->showsFriends());
  ASSERT_EQ(cells->noOfCells(), 3);
  // Every friend but the player is a button; tapping one asks that friend for coins.
  ASSERT_EQ(cells->sprites.size(), 2u);
  host.calls.clear();
  // With the player's row left out, index 0 is Ann and index 1 is Bob, whose id 13 must appear in
  // the request.
  tap(worldOf(cells->sprites[1].get()));
  frames(1);
  EXPECT_EQ(host.count("facebook_sendRequest (Ljava/lang/String;I)V 1 '13'"), 1);
}

TEST_F(LevelOverDialogTest, WithASessionEarlierScoresShowAtTheFirstPoll) {
  host.session = true;
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  fb->m_leaderboard[0] = {"Ann", "11", 9000};
  fb->m_LeaderboardCount = 1;
  fb->m_isScoresLoaded = true;  // from an earlier fetch in this run
  player->gameScore = 0;
  winLevel(800, {}, 0);
  LevelOverDialog* dialog = open();
  // With a session the score is posted while the dialog opens, without waiting for a poll.
  EXPECT_EQ(host.count("facebook_postScore (II)V 800 1"), 1);
  // The built-in rows do not fill in when a session exists; the list stays absent until the poll
  // finds the loaded scores.
  EXPECT_EQ(cellsOf(dialog), nullptr);  // nothing until the poll
  seconds(1.05f);
  LevelOverCells* cells = cellsOf(dialog);
  ASSERT_NE(cells, nullptr);
  EXPECT_TRUE(cells->showsFriends());
  EXPECT_EQ(cells->rows()[0].name, "Ann");
}

TEST_F(LevelOverDialogTest, NamesOfAnySizeFromTheNetworkShowCutToALine) {
  // A name of 10 MB once overflowed the stack in the text renderer; a name that is an id of 1 MB
  // asked for a texture 16,000,000 pixels wide.
  struct Case {
    const char* what;
    std::string name;
    std::string shown;
  };
  const std::string e = engine::kEllipsis;
  auto repeat = [](const std::string& letter, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += letter;
    return text;
  };
  const Case cases[] = {
      {"a name of 10 MB", std::string(10 * 1024 * 1024, 'W'), std::string(23, 'W') + e},
      {"an id of 1 MB as a name", std::string(1024 * 1024, '7'), std::string(23, '7') + e},
      {"a long name in two-byte letters", repeat("\u00e9", 100), repeat("\u00e9", 23) + e},
      {"a name of 24 letters", std::string(24, 'A'), std::string(24, 'A')},
  };
  host.session = true;
  std::string scores = R"({"data": [)";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    scores += std::string(i ? "," : "") + R"({"user": {"name": ")" + cases[i].name + R"(", "id": ")" +
              std::to_string(11 + i) + R"("}, "score": )" + std::to_string(900 - static_cast<int>(i)) + "}";
  }
  host.answers["facebook_getScoresResponse"] = scores + "]}";
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  ASSERT_TRUE(fb->FB_LoadScores(scores + "]}"));
  winLevel(100, {}, 0);
  LevelOverDialog* dialog = open();
  seconds(1.05f);
  LevelOverCells* cells = cellsOf(dialog);
  ASSERT_NE(cells, nullptr);
  ASSERT_EQ(cells->noOfCells(), static_cast<int>(std::size(cases)));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(cells->rows()[i].name, cases[i].shown);
    // The name's label is one short line (the id of 1 MB once made it 8,000,000 points wide).
    engine::Node* cell = cells->cellAtIndex(static_cast<int>(i));
    int labels = 0;
    for (engine::Node* child : cell->getChildren()) {
      auto* label = dynamic_cast<engine::LabelTTF*>(child);
      if (!label || !label->getTexture()) continue;
      ++labels;
      EXPECT_LT(label->getContentSize().width, 400);
      EXPECT_LT(label->getContentSize().height, 40);
    }
    EXPECT_EQ(labels, 1);
  }
}

TEST_F(LevelOverDialogTest, PowerUpButtonOpensTheShopWhoseCloseShowsTheCoinsLeft) {
  winLevel(100, {}, 0);
  LevelOverDialog* dialog = open();
  seconds(2.0f);
  ASSERT_FALSE(isHidden(dialog, "lo_btnPowerup"));
  player->credits = 45;
  std::vector<bool> stripShown;  // the friends strip stands above the shop's frame
  for (const std::string& name : LevelOverDialog::kListNames) {
    stripShown.push_back(named(dialog, name)->isVisible());
  }
  tap(worldOf(named(dialog, "lo_btnPowerup")));
  seconds(0.4f);
  PowerUpDialog* shop = nullptr;
  for (engine::Node* child : dialog->getChildren()) {
    if (auto* found = dynamic_cast<PowerUpDialog*>(child)) shop = found;
  }
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->getZOrder(), ZQDialog::kDialogZOrder);
  EXPECT_LT(shop->getPositionX(), 0.0f);  // sliding in from the left
  EXPECT_FALSE(dialog->isGUIEnabled());
  for (const std::string& name : LevelOverDialog::kListNames) {
    EXPECT_FALSE(named(dialog, name)->isVisible()) << name << " peeks out around the shop";
  }
  seconds(0.4f);

  player->credits = 5;  // spent in the shop
  engine::RefPtr<PowerUpDialog> held(shop);
  tap(worldOf(shop->levelLoader()->spriteWithUniqueName("pu_btnBack")));
  seconds(1.0f);
  EXPECT_EQ(held->getParent(), nullptr);
  EXPECT_EQ(dialog->creditCounter()->currentValue(), 5);
  for (size_t i = 0; i < stripShown.size(); ++i) {
    EXPECT_EQ(named(dialog, LevelOverDialog::kListNames[i])->isVisible(), stripShown[i])
        << LevelOverDialog::kListNames[i];
  }
  EXPECT_TRUE(dialog->isGUIEnabled());
  EXPECT_TRUE(opener->names.empty()) << "the level-over dialog stays";
  EXPECT_EQ(dialog->fsm()->getCurrentStateName(), LevelOverDialog::kContinueState);
}

TEST_F(LevelOverDialogTest, FirstLevelEndOfADayPaysTheDailyBonusBeforeCounting) {
  // The last award was yesterday and was day 2, so today continues the run with day 3.
  player->DBLastAwardDay = kDay - 1;
  player->DBAwardedDay = 2;
  player->credits = 50;
  winLevel(100, {{3, 1}}, 0);
  LevelOverDialog* dialog = open();
  // Just past the init state, which would otherwise have led to the chain bonus.
  seconds(0.6f);
  EXPECT_EQ(dialog->fsm()->getCurrentStateName(), LevelOverDialog::kDailyBonusState);
  // The award is booked in the profile when the bonus dialog appears, before the player collects;
  // the coins follow with the tap.
  EXPECT_EQ(player->DBLastAwardDay, kDay);
  EXPECT_EQ(player->DBAwardedDay, 3);
  DailyBonusDialog* bonus = nullptr;
  for (engine::Node* child : dialog->getChildren()) {
    if (auto* d = dynamic_cast<DailyBonusDialog*>(child)) bonus = d;
  }
  ASSERT_NE(bonus, nullptr);
  EXPECT_EQ(bonus->getZOrder(), ZQDialog::kDialogZOrder);
  EXPECT_EQ(bonus->day(), 3);
  seconds(2.0f);  // the counting waits for the player
  EXPECT_EQ(dialog->fsm()->getCurrentStateName(), LevelOverDialog::kDailyBonusState);
  EXPECT_TRUE(popUps(dialog).empty());

  tap(worldOf(bonus->levelLoader()->spriteWithUniqueName("da_btnCollect")));
  seconds(0.4f);  // the button's rebound, then the collection
  // 50 + 40 = 90. The level had no UFOs, so no other coins are mixed in.
  EXPECT_EQ(player->credits, 90);  // day 3 pays 40
  // About 2.1 s after the collection, so the bonus dialog is still sliding out. The 0.7 s that
  // follow take it past the 2.6 s it needs.
  seconds(2.0f);
  EXPECT_EQ(dialog->fsm()->getCurrentStateName(), LevelOverDialog::kDailyBonusState);
  seconds(0.7f);  // the bonus dialog's 2 s pause and 0.6 s slide, then the chain bonus
  EXPECT_NE(dialog->fsm()->getCurrentStateName(), LevelOverDialog::kDailyBonusState);
  // The single chain group has been counted by now, so the counting did start once the bonus
  // dialog was gone.
  EXPECT_EQ(recorder()->timesPlayed(LevelOverDialog::kBonusSound), 1);

  // A second level end on the same day shows no bonus dialog.
  dialog->removeFromParentAndCleanup(true);
  frames(2);
  // The profile is the same, but its last award day is now today, so the machine goes past the
  // daily bonus.
  dialog = open();
  seconds(0.6f);
  EXPECT_NE(dialog->fsm()->getCurrentStateName(), LevelOverDialog::kDailyBonusState);
  for (engine::Node* child : dialog->getChildren()) {
    EXPECT_EQ(dynamic_cast<DailyBonusDialog*>(child), nullptr);
  }
}

TEST_F(LevelOverDialogTest, EveryDialogOfTheRunShowsItsButtons) {
  // Two level ends in one run: the second dialog must bring in its buttons just as the first did,
  // starting again from the hidden position.
  for (int level = 0; level < 2; ++level) {
    SCOPED_TRACE(level);
    winLevel(100, {}, 0);
    LevelOverDialog* dialog = open();
    runUntil(dialog, LevelOverDialog::kContinueState);
    EXPECT_TRUE(isHidden(dialog, "lo_btnContinue"));
    // Counted from the start of the continue state, this is just past the one second the buttons
    // wait.
    seconds(1.05f);
    EXPECT_FALSE(isHidden(dialog, "lo_btnContinue"));
    EXPECT_FALSE(isHidden(dialog, "lo_btnPowerup"));
    tap(worldOf(named(dialog, "lo_btnContinue")));
    seconds(0.4f);
    // The opener keeps the names of earlier rounds, so there is one after the first and two after
    // the second.
    EXPECT_EQ(opener->names.size(), static_cast<size_t>(level + 1));
  }
}

TEST_F(LevelOverDialogTest, FriendsAreListedBestFirstAndTheirDownloadedPicturesShow) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("lumigrid-lo-pictures-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  LoopbackHttps server;
  ASSERT_TRUE(server.start(folder / "server")) << server.error();
  PictureDownloader::setSettings(server.settings());
  engine::FileUtils::sharedFileUtils()->setWritablePath((folder / "data").string());

  host.session = true;
  host.uid = "9012";
  // Ids from 9000: the server holds their pictures back until the test opens its gate.
  host.answers["facebook_getScoresResponse"] =
      R"({"data": [{"user": {"name": "Ann", "id": "9011"}, "score": 500},
                   {"user": {"name": "Me", "id": "9012"}, "score": 900}]})";
  host.answers["facebook_getFriendListsResponse"] = R"({"data": [{"name": "Bob", "uid": 9013}]})";
  winLevel(100, {}, 0);
  LevelOverDialog* dialog = open();
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  fb->fbOnLoadedScores();  // the Java side's answer to the posted score

  seconds(1.05f);
  LevelOverCells* cells = cellsOf(dialog);
  ASSERT_NE(cells, nullptr);
  ASSERT_EQ(cells->noOfCells(), 3);
  std::vector<std::string> names;
  for (const auto& row : cells->rows()) names.push_back(row.name + " " + std::to_string(row.score));
  EXPECT_EQ(names, (std::vector<std::string>{"Me 900", "Ann 500", "Bob 0"}));
  auto pictureWidth = [&](int i) {
    auto* picture = dynamic_cast<engine::Sprite*>(
        cells->cellAtIndex(i)->getChildByTag(LevelOverCells::kPictureTagBase + i));
    return picture && picture->getTexture() ? picture->getTexture()->pixelsWide() : -1;
  };
  // The picture's window on the card: the network's picture (50 pixels) at the card's scale,
  // whatever size the picture shown has.
  auto pictureBox = [&](int i) {
    return cells->cellAtIndex(i)->getChildByTag(LevelOverCells::kPictureTagBase + i)->boundingBox();
  };
  const float window = ZQUtilMgr->_ZQscaleRaw(0.95f) * ZQFBUtil::kPicturePixels /
                       engine::Director::sharedDirector()->getContentScaleFactor();
  // No picture yet: the placeholder, whose size is not the picture's.
  const int placeholder = engine::Sprite::create("lb_unknown.png")->getTexture()->pixelsWide();
  ASSERT_NE(placeholder, LoopbackHttps::kPictureWidth);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pictureWidth(i), placeholder);
    EXPECT_NEAR(pictureBox(i).size.width, window, 0.01) << "the placeholder fits the window";
  }
  seconds(1.05f);  // the picture poll finds the download still running
  EXPECT_EQ(pictureWidth(0), placeholder);

  ASSERT_NE(fb->m_pictureDownloader, nullptr);
  PictureDownloader* download = fb->m_pictureDownloader;
  server.openGate();
  ASSERT_TRUE(LoopbackHttps::waitFor([&] { return download->completed(); }, 20));
  seconds(1.05f);  // the picture poll
  EXPECT_EQ(fb->m_pictureDownloader, nullptr);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pictureWidth(i), LoopbackHttps::kPictureWidth);
    EXPECT_NEAR(pictureBox(i).size.width, window, 0.01);  // the longer side of 24 x 16
  }

  PictureDownloader::setSettings(PictureDownloader::defaultSettings());
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace dialogs_test

// The board scene's events around the game flow: the Back key and the settings button in each
// phase of a game, the settings dialog's closing, and pause and resume under a dialog.
#include "engine/scheduler.h"
#include "gameflow/BoardFlowFixture.h"
#include "screens/GameSettingsDialog.h"
#include "screens/MainMenu.h"

using namespace gameflow_test;

namespace {

class SceneEventsTest : public BoardFlowTest {
 protected:
  // Asks the scheduler whether the recharge callback is registered for this board, so a pause
  // shows at once without waiting for a charge to change.
  bool rechargeScheduled() const {
    return engine::Director::sharedDirector()->getScheduler()->isScheduled(
        schedule_selector(GameBoard::checkAutoRecharge), board);
  }
};

}  // namespace

TEST_F(SceneEventsTest, BackDuringPlayOpensTheSettingsAndAgainClosesThem) {
  startPlaying();
  back();
  frames(1);
  GameSettingsDialog* settings = boardChild<GameSettingsDialog>();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->getZOrder(), GameBoard::kDialogZ);
  EXPECT_TRUE(board->isSettingsOpen);
  EXPECT_FALSE(player->levelBoardString.empty());  // the game was saved first
  // The dialog pauses the board: no state machine ticks, no recharging.
  EXPECT_FALSE(board->isBoardActive);
  EXPECT_FALSE(rechargeScheduled());
  const float stateTime = board->getFSM()->stateTime;
  seconds(1);
  EXPECT_EQ(board->getFSM()->stateTime, stateTime);

  // Escape closes the panel as its own settings button does: play resumes on the board.
  engine::RefPtr<GameSettingsDialog> held(settings);
  back();
  EXPECT_TRUE(runUntil([&] { return held->getParent() == nullptr; }, 2));
  EXPECT_FALSE(board->isSettingsOpen);
  EXPECT_TRUE(runUntil([&] { return board->isBoardActive; }, 2));
  EXPECT_EQ(sceneChild<MainMenu>(), nullptr);
  EXPECT_EQ(sceneChild<GameBoard>(), board);
}

TEST_F(SceneEventsTest, SettingsClosedByItsOwnButtonResumesPlayAndHomeLeaves) {
  startPlaying();
  tapNode(board->namedSprite("st_btnSettings"));
  GameSettingsDialog* settings = boardChild<GameSettingsDialog>();
  ASSERT_NE(settings, nullptr);
  // The panel has a button of the same name as the board's; this press is looked up in the panel
  // and closes it.
  pressButton(settings, "st_btnSettings");
  frames(1);
  EXPECT_FALSE(board->isSettingsOpen);
  EXPECT_TRUE(board->isBoardActive);
  EXPECT_TRUE(rechargeScheduled());
  EXPECT_NE(recorder()->currentMusic(), "");
  // Still the same board object, so play went on rather than starting on a new board.
  EXPECT_EQ(sceneChild<GameBoard>(), board);

  // The panel is opened afresh, this time by the Back key, and fetched again because the earlier
  // pointer belongs to the closed one.
  back();
  frames(1);
  pressButton(boardChild<GameSettingsDialog>(), "st_btnHome");
  EXPECT_TRUE(runUntil([] { return sceneChild<MainMenu>() != nullptr; }, 1));
}

TEST_F(SceneEventsTest, BackOutsidePlayDoesNothing) {
  startBoard();
  seconds(3);  // the level introduction
  // Makes sure the key arrives while the board is still getting ready; in play it would open the
  // settings and the test would prove nothing.
  ASSERT_EQ(state(), GameBoard::kShowReadyState);
  back();
  frames(1);
  EXPECT_EQ(boardChild<GameSettingsDialog>(), nullptr);
  EXPECT_FALSE(board->isSettingsOpen);

  ASSERT_TRUE(runUntil([&] { return isAtRest(); }, 10));
  // The state is forced from a board at rest, where Back would have worked a moment before, so
  // only the state can account for the key being ignored.
  board->getFSM()->changeState(GameBoard::kLevelUpState);
  back();
  frames(1);
  EXPECT_EQ(boardChild<GameSettingsDialog>(), nullptr);
  // Back must not leave for the main menu either.
  EXPECT_EQ(sceneChild<GameBoard>(), board);
}

TEST_F(SceneEventsTest, ResumeInDangerPlaysTheIntenseThemeAndOutsidePlayNoMusic) {
  startPlaying();
  // Set by hand, so no dangerous layout is needed; the theme is picked from this flag at the time
  // of resuming.
  board->dangerMode = true;
  board->gameWillPause();
  EXPECT_EQ(recorder()->currentMusic(), "");
  board->gameWillResume();
  EXPECT_EQ(recorder()->currentMusic(), "themeIntense.mp3");
  board->dangerMode = false;
  // Resumed again without a pause between: the intense theme has to give way to another one, not
  // just keep playing.
  board->gameWillResume();
  EXPECT_NE(recorder()->currentMusic(), "themeIntense.mp3");
  EXPECT_NE(recorder()->currentMusic(), "");

  // After game over a pause and resume must leave silence, although the same pair of calls brought
  // music back during play.
  board->getFSM()->changeState(GameBoard::kGameOverState);
  board->gameWillPause();
  board->gameWillResume();
  EXPECT_EQ(recorder()->currentMusic(), "");
}

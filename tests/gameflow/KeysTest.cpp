// The board by the keys: the ring's walk over the cells and its edges, the group shown while
// Space is held and cleared when it is let go, a finger hiding the ring, L for the laser and P
// for the settings panel, and a dialog answered with Tab and Enter.
#include "ZQFramework.x5/ZQKeyboardFocus.h"
#include "engine/keypad_dispatcher.h"
#include "gameflow/BoardFlowFixture.h"
#include "screens/GameSettingsDialog.h"

using namespace gameflow_test;

namespace {

using engine::KeyCode;

class KeysTest : public BoardFlowTest {
 protected:
  static engine::KeypadDispatcher* keys() { return engine::Director::sharedDirector()->getKeypadDispatcher(); }
  // A key down, a frame, the key up, a frame.
  static void press(KeyCode key, int times = 1) {
    for (int i = 0; i < times; ++i) {
      keys()->dispatchKeyPressed(key);
      frames(1);
      keys()->dispatchKeyReleased(key);
      frames(1);
    }
  }
  engine::Vec2 ring() const { return engine::Vec2(board->keyColumn, board->keyRow); }
  // Stars of that colour on the board and not being cleared.
  int standing(char colour) const {
    int n = 0;
    for (int x = 0; x < 12; ++x) {
      for (int y = 0; y < 13; ++y) {
        TileClass* tile = board->tileAt(x, y);
        n += tile && !tile->isDeleting && tile->subType == colour - '0';
      }
    }
    return n;
  }
};

}  // namespace

TEST_F(KeysTest, TheRingWalksTheCellsAndStaysOnTheBoard) {
  startPlaying();
  EXPECT_FALSE(board->isKeyRingShown());
  press(KeyCode::Left);  // the first key only shows the ring, in the middle
  ASSERT_TRUE(board->isKeyRingShown());
  EXPECT_EQ(ring(), engine::Vec2(6, 6));
  EXPECT_EQ(board->keyRing->getPosition(), cellPoint(6, 6));
  press(KeyCode::Left, 20);
  press(KeyCode::Up, 20);
  EXPECT_EQ(ring(), engine::Vec2(0, 0));
  press(KeyCode::Right, 20);
  press(KeyCode::Down, 20);
  EXPECT_EQ(ring(), engine::Vec2(11, 12));
  EXPECT_EQ(board->keyRing->getPosition(), cellPoint(11, 12));

  tap(cellPoint(0, 0));  // a finger: the ring goes until the next key
  EXPECT_FALSE(board->isKeyRingShown());
  press(KeyCode::Up);
  EXPECT_TRUE(board->isKeyRingShown());
  EXPECT_EQ(ring(), engine::Vec2(11, 12));
}

TEST_F(KeysTest, SpaceShowsTheGroupWhileHeldAndTapsItsCellWhenLetGo) {
  startPlaying();
  setBoard({"0..111",
            "0..000"});
  press(KeyCode::Space);  // shows the ring only
  EXPECT_EQ(deletingCount(), 0);
  press(KeyCode::Down, 6);
  press(KeyCode::Left, 3);
  ASSERT_EQ(ring(), engine::Vec2(3, 12));
  keys()->dispatchKeyPressed(KeyCode::Space);
  frames(5);
  EXPECT_EQ(selectedCount(), 3);  // the preview, nothing cleared yet
  EXPECT_EQ(deletingCount(), 0);
  keys()->dispatchKeyReleased(KeyCode::Space);
  frames(1);
  EXPECT_EQ(selectedCount(), 0);
  EXPECT_EQ(standing('0'), 2);  // the group gone or on its way; the pair in column 0 stays
  EXPECT_EQ(standing('1'), 3);
  EXPECT_TRUE(inState(GameBoard::kDropTilesState));
  ASSERT_TRUE(runUntil([&] { return isAtRest(); }, 5));

  setBoard({"0",
            "0"});
  press(KeyCode::Left, 3);  // a pair: Enter shows nothing and clears nothing, as a tap would
  ASSERT_EQ(ring(), engine::Vec2(0, 12));
  keys()->dispatchKeyPressed(KeyCode::Enter);
  frames(1);
  EXPECT_EQ(selectedCount(), 0);
  keys()->dispatchKeyReleased(KeyCode::Enter);
  frames(1);
  EXPECT_EQ(deletingCount(), 0);

  // A finger while Space is held drops the preview and the ring; the release taps nothing.
  setBoard({"000"});
  keys()->dispatchKeyPressed(KeyCode::Space);
  frames(1);
  EXPECT_EQ(selectedCount(), 3);
  tap(cellPoint(11, 0));  // an empty cell
  EXPECT_FALSE(board->isKeyRingShown());
  EXPECT_EQ(selectedCount(), 0);
  keys()->dispatchKeyReleased(KeyCode::Space);
  frames(1);
  EXPECT_EQ(deletingCount(), 0);
}

TEST_F(KeysTest, LFiresTheLaserAndPOpensTheSettingsThatTabAndEnterAnswer) {
  startPlaying();
  ASSERT_EQ(player->gameLaserCount, 1);
  press(*engine::letterKey('l'));
  seconds(0.5f);
  EXPECT_EQ(player->gameLaserCount, 0);

  ASSERT_TRUE(runUntil([&] { return isAtRest(); }, 10));
  press(*engine::letterKey('p'));
  GameSettingsDialog* settings = boardChild<GameSettingsDialog>();
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(board->isBoardActive);
  press(KeyCode::Left);  // the board no longer hears the keys
  EXPECT_FALSE(board->isKeyRingShown());
  seconds(0.3f);  // the buttons have fanned out
  press(KeyCode::Tab);
  ZQKeyboardFocus* focus = settings->keyboardFocus();
  ASSERT_NE(focus, nullptr);
  ASSERT_NE(focus->focused(), nullptr);
  EXPECT_EQ(focus->focused()->uniqueName(), "st_btnSettings");  // top row, from the left
  std::vector<std::string> order;
  for (leveldoc::LevelSprite* widget : focus->focusable()) order.push_back(widget->uniqueName());
  EXPECT_EQ(order, (std::vector<std::string>{"st_btnSettings", "st_btnMusic", "st_btnSfx", "st_btnPu",
                                             "st_btnHome", "st_btnSymbolsOff"}));
  press(KeyCode::Left);  // wraps round to the last
  EXPECT_EQ(focus->focused()->uniqueName(), "st_btnSymbolsOff");
  press(KeyCode::Enter);
  EXPECT_TRUE(player->symbolMode);
  EXPECT_EQ(focus->focused()->uniqueName(), "st_btnSymbols");
  press(KeyCode::Tab);  // round to the settings button, which closes the panel
  ASSERT_EQ(focus->focused()->uniqueName(), "st_btnSettings");
  engine::RefPtr<GameSettingsDialog> held(settings);
  press(KeyCode::Enter);
  EXPECT_TRUE(runUntil([&] { return held->getParent() == nullptr; }, 2));
  EXPECT_TRUE(runUntil([&] { return board->isBoardActive; }, 2));
  press(KeyCode::Up);
  EXPECT_TRUE(board->isKeyRingShown());
}

// The dialog's ring follows its widget by one update while it is shown, however many keys move
// it; hidden by a finger and shown again, it has its update again.
TEST_F(KeysTest, TheDialogRingKeepsOneUpdateWhileItMoves) {
  startPlaying();
  ASSERT_TRUE(runUntil([&] { return isAtRest(); }, 10));
  press(*engine::letterKey('p'));
  GameSettingsDialog* settings = boardChild<GameSettingsDialog>();
  ASSERT_NE(settings, nullptr);
  seconds(0.3f);  // the buttons have fanned out
  LogCapture log;
  press(KeyCode::Tab, 3);
  press(KeyCode::Left);
  ZQKeyboardFocus* focus = settings->keyboardFocus();
  ASSERT_NE(focus, nullptr);
  ASSERT_NE(focus->focused(), nullptr);
  EXPECT_EQ(focus->focused()->uniqueName(), "st_btnMusic");  // Settings, Music, Sfx, back to Music
  tap(engine::Vec2(5, 5));  // a finger hides the ring
  EXPECT_FALSE(focus->isRingShown());
  press(KeyCode::Tab, 2);
  EXPECT_TRUE(focus->isRingShown());
  EXPECT_EQ(log.countText("already has an update"), 0) << log.all();
}

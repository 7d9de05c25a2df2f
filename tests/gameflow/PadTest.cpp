// The board and its dialogs by game controller, through SDL's virtual controllers (the same path
// through SDL as a real device): the D-pad and the stick walk the ring (the stick past its dead
// zone, repeating while held), A shows the group while held and taps it, X fires the laser, Y
// opens the settings whose focus the D-pad moves and A presses, B is the Back key, a controller
// pulled out pauses the game, two controllers play together, and a joystick without a mapping is
// named once and ignored. Headless, SDL's game-controller subsystem on the offscreen video driver.
#include <SDL.h>

#include <vector>

#include "ZQFramework.x5/ZQKeyboardFocus.h"
#include "desktop/pad_keys.h"
#include "desktop/virtual_pad.h"
#include "engine/keypad_dispatcher.h"
#include "gameflow/BoardFlowFixture.h"
#include "support/log_capture.h"
#include "screens/GameSettingsDialog.h"
#include "screens/MainMenu.h"

using namespace gameflow_test;

namespace {

// Passes the controllers' keys to the keypad dispatcher, as a host does.
class DispatchSink : public host::PadKeys::Sink {
 public:
  void padKey(engine::KeyCode key, bool down) override {
    engine::KeypadDispatcher* keys = engine::Director::sharedDirector()->getKeypadDispatcher();
    if (down) {
      keys->dispatchKeyPressed(key);
    } else {
      keys->dispatchKeyReleased(key);
    }
  }
  void padBack() override { engine::Director::sharedDirector()->getKeypadDispatcher()->dispatchBackClicked(); }
  void padPulled() override { ++pulls; }
  void padChanged(const host::PadKeys::Change& change) override { changes.push_back(change); }
  bool accepting() const override { return accept; }
  bool accept = true;
  int pulls = 0;
  std::vector<host::PadKeys::Change> changes;
};

class PadTest : public BoardFlowTest {
 protected:
  void SetUp() override {
    BoardFlowTest::SetUp();
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    pads = std::make_unique<host::PadKeys>(sink, false);
    first = host::VirtualPad::attach();
    ASSERT_NE(first, nullptr);
    step(1);
    ASSERT_EQ(pads->openCount(), 1);
  }
  void TearDown() override {
    second.reset();
    first.reset();
    pads.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    BoardFlowTest::TearDown();
  }
  // Frames, each with the controllers read before its update, as the hosts do.
  void step(int n) {
    for (int i = 0; i < n; ++i) {
      pads->pump();
      frames(1);
    }
  }
  // A button of `pad` down, a frame, up, a frame.
  void press(host::VirtualPad& pad, int button, int times = 1) {
    for (int i = 0; i < times; ++i) {
      pad.setButton(button, true);
      step(1);
      pad.setButton(button, false);
      step(1);
    }
  }
  engine::Vec2 ring() const { return engine::Vec2(board->keyColumn, board->keyRow); }

  DispatchSink sink;
  std::unique_ptr<host::PadKeys> pads;
  std::unique_ptr<host::VirtualPad> first, second;
};

}  // namespace

TEST_F(PadTest, DPadAndStickWalkTheRingTheStickPastItsDeadZoneAndRepeatingWhileHeld) {
  startPlaying();
  press(*first, SDL_CONTROLLER_BUTTON_DPAD_LEFT);  // the first press only shows the ring
  ASSERT_TRUE(board->isKeyRingShown());
  EXPECT_EQ(ring(), engine::Vec2(6, 6));
  press(*first, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 2);
  press(*first, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(ring(), engine::Vec2(4, 7));

  first->setAxis(SDL_CONTROLLER_AXIS_LEFTX, host::PadKeys::kDeadZone - 1);  // a drifting stick
  step(60);
  EXPECT_EQ(ring(), engine::Vec2(4, 7));
  first->setAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);  // pushed and held: one step, then repeats
  step(1);
  EXPECT_EQ(ring(), engine::Vec2(5, 7));
  step(host::PadKeys::kRepeatDelayFrames - 1);
  EXPECT_EQ(ring(), engine::Vec2(5, 7));
  step(1 + 2 * host::PadKeys::kRepeatEveryFrames);
  EXPECT_EQ(ring(), engine::Vec2(8, 7));
  step(60);
  EXPECT_EQ(ring(), engine::Vec2(11, 7));  // and it stays on the board
  first->setAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  first->setAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
  step(1);
  first->setAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  step(30);
  EXPECT_EQ(ring(), engine::Vec2(11, 6));
}

TEST_F(PadTest, AShowsTheGroupWhileHeldAndTapsItXFiresTheLaser) {
  startPlaying();
  setBoard({"0..111",
            "0..000"});
  press(*first, SDL_CONTROLLER_BUTTON_A);  // shows the ring only
  EXPECT_EQ(deletingCount(), 0);
  press(*first, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 6);
  press(*first, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 3);
  ASSERT_EQ(ring(), engine::Vec2(3, 12));
  first->setButton(SDL_CONTROLLER_BUTTON_A, true);
  step(5);
  EXPECT_EQ(selectedCount(), 3);  // the preview, nothing cleared yet
  EXPECT_EQ(deletingCount(), 0);
  first->setButton(SDL_CONTROLLER_BUTTON_A, false);
  step(1);
  EXPECT_EQ(selectedCount(), 0);
  EXPECT_TRUE(inState(GameBoard::kDropTilesState));

  ASSERT_TRUE(runUntil([&] { return isAtRest(); }, 10));
  ASSERT_EQ(player->gameLaserCount, 1);
  press(*first, SDL_CONTROLLER_BUTTON_X);
  seconds(0.5f);
  EXPECT_EQ(player->gameLaserCount, 0);
}

TEST_F(PadTest, YOpensTheSettingsTheDPadMovesTheFocusAPressesAndBClosesThePanel) {
  startPlaying();
  press(*first, SDL_CONTROLLER_BUTTON_Y);
  GameSettingsDialog* settings = boardChild<GameSettingsDialog>();
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(board->isBoardActive);
  seconds(0.3f);  // the buttons have fanned out
  press(*first, SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // shows the focus
  ZQKeyboardFocus* focus = settings->keyboardFocus();
  ASSERT_NE(focus, nullptr);
  ASSERT_NE(focus->focused(), nullptr);
  EXPECT_EQ(focus->focused()->uniqueName(), "st_btnSettings");
  press(*first, SDL_CONTROLLER_BUTTON_DPAD_UP);  // wraps round to the last
  EXPECT_EQ(focus->focused()->uniqueName(), "st_btnSymbolsOff");
  press(*first, SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(player->symbolMode);

  press(*first, SDL_CONTROLLER_BUTTON_B);  // Back from the paused game: play goes on
  EXPECT_TRUE(runUntil([&] { return boardChild<GameSettingsDialog>() == nullptr && board->isBoardActive; }, 5));
  EXPECT_EQ(sceneChild<MainMenu>(), nullptr);
}

TEST_F(PadTest, BOnTheBoardPausesWithTheSettings) {
  startPlaying();
  press(*first, SDL_CONTROLLER_BUTTON_B);
  EXPECT_NE(boardChild<GameSettingsDialog>(), nullptr);
  EXPECT_FALSE(board->isBoardActive);
}

TEST_F(PadTest, AControllerPulledOutDuringPlayPausesWithTheSettingsAndOnePluggedInIsTakenAtOnce) {
  startPlaying();
  second = host::VirtualPad::attach();
  ASSERT_NE(second, nullptr);
  step(1);
  EXPECT_EQ(pads->openCount(), 2);
  second->setButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);  // held as it goes
  step(1);
  ASSERT_TRUE(board->isKeyRingShown());
  second.reset();
  step(1);
  EXPECT_EQ(pads->openCount(), 1);
  EXPECT_EQ(sink.pulls, 1);
  ASSERT_NE(boardChild<GameSettingsDialog>(), nullptr);
  EXPECT_FALSE(board->isBoardActive);
  ASSERT_FALSE(sink.changes.empty());
  EXPECT_FALSE(sink.changes.back().down);  // what it held was let go
}

TEST_F(PadTest, TwoControllersBothPlayAndAButtonHeldOnBothIsUpWhenTheLastLetsGo) {
  startPlaying();
  second = host::VirtualPad::attach();
  ASSERT_NE(second, nullptr);
  press(*first, SDL_CONTROLLER_BUTTON_DPAD_LEFT);  // shows the ring
  press(*second, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  press(*first, SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_EQ(ring(), engine::Vec2(5, 5));

  first->setButton(SDL_CONTROLLER_BUTTON_A, true);
  second->setButton(SDL_CONTROLLER_BUTTON_A, true);
  step(1);
  first->setButton(SDL_CONTROLLER_BUTTON_A, false);
  step(1);
  EXPECT_TRUE(board->keyPreviewing);  // the other still holds it
  second->setButton(SDL_CONTROLLER_BUTTON_A, false);
  step(1);
  EXPECT_FALSE(board->keyPreviewing);
}

TEST_F(PadTest, WhileTheGameTakesNoInputPressesAreDroppedAndWhatWasHeldIsForgotten) {
  startPlaying();
  press(*first, SDL_CONTROLLER_BUTTON_DPAD_LEFT);  // shows the ring
  first->setButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  step(1);
  EXPECT_EQ(ring(), engine::Vec2(5, 6));
  sink.accept = false;  // the game goes to the background with the button held
  step(1);
  first->setButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  step(1);
  sink.accept = true;
  const size_t before = sink.changes.size();
  first->setButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);  // held from before: not told
  first->setButton(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  step(30);
  EXPECT_EQ(sink.changes.size(), before);
  EXPECT_EQ(ring(), engine::Vec2(5, 6));
  press(*first, SDL_CONTROLLER_BUTTON_DPAD_UP);  // a fresh press counts
  EXPECT_EQ(ring(), engine::Vec2(5, 5));
}

// A joystick SDL has no controller mapping for (a virtual wheel here) is named once in the log
// with its GUID, and plays nothing, however often it comes back.
TEST_F(PadTest, AJoystickWithoutAMappingIsLoggedOnceByNameAndGuidAndIgnored) {
  startPlaying();
  LogCapture log;
  for (int i = 0; i < 2; ++i) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_WHEEL;
    desc.naxes = 2;
    desc.nbuttons = 4;
    desc.name = "Test wheel";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_FALSE(SDL_IsGameController(index));
    SDL_Joystick* wheel = SDL_JoystickOpen(index);
    ASSERT_NE(wheel, nullptr);
    SDL_JoystickSetVirtualButton(wheel, 0, SDL_PRESSED);
    step(2);
    SDL_JoystickClose(wheel);
    SDL_JoystickDetachVirtual(index);
    step(1);
  }
  EXPECT_EQ(pads->openCount(), 1);  // the test's controller alone
  EXPECT_FALSE(board->isKeyRingShown());
  int named = 0;
  for (const std::string& line : log.lines) {
    named += line.find("the controller \"Test wheel\" (GUID ") != std::string::npos &&
             line.find("has no mapping") != std::string::npos;
  }
  EXPECT_EQ(named, 1);
}

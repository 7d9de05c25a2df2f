// What the game-flow tests share: the real board scene "gp" running with its whole state machine
// in a 320 x 480 design at 1/60 s frames with the game's content, a profile over an in-memory
// store, recorded sound, a fixed random seed, and touches at design points through the engine's
// touch dispatcher. Dialogs are the game's own and are answered by tapping their buttons.
//
// setBoard() and grid() speak the layouts of support/board_layout.h.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "ZQFramework.x5/ZQButton.h"
#include "ZQFramework.x5/ZQDialog.h"
#include "board/GameBoard.h"
#include "board/TileClass.h"
#include "engine/keypad_dispatcher.h"
#include "engine/scene.h"
#include "leveldoc/level_loader.h"
#include "support/board_layout.h"
#include "support/headless_game.h"
#include "support/log_capture.h"

namespace gameflow_test {

class BoardFlowTest : public HeadlessGameTest {
 protected:
  static constexpr std::time_t kToday = 1394150400;  // 2014-03-07 00:00 UTC

  void SetUp() override {
    startWorld(3, [] { return kToday + 12 * 3600; });
    player->tutorialEnabled = false;
  }
  void TearDown() override { endWorld(); }

  // Starts the board scene with the profile as the test has set it.
  void startBoard() {
    engine::Scene* scene = GameBoard::scene();
    ASSERT_NE(scene, nullptr);
    board = dynamic_cast<GameBoard*>(scene->getChildren().front());
    ASSERT_NE(board, nullptr);
    runScene(scene);
  }
  // A new game (no game in progress) run until the first tiles have landed.
  void startPlaying() {
    startBoard();
    ASSERT_TRUE(runUntil([&] { return isAtRest(); }, 10.0f)) << state();
  }
  // Waiting for a touch with every tile in its cell.
  bool isAtRest() const { return state() == GameBoard::kWaitForTouchState && board->isBoardStable(); }

  static void back() {
    engine::Director::sharedDirector()->getKeypadDispatcher()->dispatchBackClicked();
  }
  // A touch-down and, a frame later, a touch-up at the same design point, then its frame.
  static void tap(engine::Vec2 point) {
    HeadlessGameTest::tap(point);
    frames(1);
  }

  std::string state() const { return board->getFSM()->getCurrentStateName(); }
  bool inState(const std::string& name) const { return board->getFSM()->isStateActive(name); }
  // The design point of a cell's centre (the board sits at the origin).
  engine::Vec2 cellPoint(int x, int y) const { return board->positionOfTileAtXY(x, y); }
  int tileCount() const {
    int n = 0;
    for (int x = 0; x < 12; ++x)
      for (int y = 0; y < 13; ++y) n += board->tileAt(x, y) ? 1 : 0;
    return n;
  }

  // The first child of the board of type T, or null.
  template <class T>
  T* boardChild() const {
    for (engine::Node* child : board->getChildren()) {
      if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
  }
  // The first child of the running scene of type T, or null.
  template <class T>
  static T* sceneChild() {
    engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren()) {
      if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
  }
  // Taps the centre of a node's box.
  static void tapNode(engine::Node* node) {
    const engine::Rect box = node->boundingBox();
    tap(node->getParent()->convertToWorldSpace(engine::Vec2(box.midX(), box.midY())));
  }
  // Waits until the dialog's buttons are live, taps the button `name` at its centre and waits
  // until the dialog has gone (its closing slide done, its report made).
  // `limit`: the seconds the dialog may take to show the button.
  static void pressButton(ZQDialog* dialog, const std::string& name, float limit = 5) {
    ASSERT_NE(dialog, nullptr) << name;
    engine::Node* button = dialog->levelLoader()->spriteWithUniqueName(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(runUntil(
        [&] { return dialog->isGUIEnabled() && !ZQButton::isClickLocked() && button->isVisible(); },
        limit))
        << name;
    engine::RefPtr<ZQDialog> held(dialog);
    tapNode(button);
    EXPECT_TRUE(runUntil([&] { return held->getParent() == nullptr; }, 3)) << name;
  }

  // Replaces every tile of the grid by the layout, every tile at rest in its cell.
  void setBoard(const std::vector<std::string>& rows) {
    board_layout::clear(board);
    board_layout::place(board, rows);
  }
  std::vector<std::string> grid() const { return board_layout::read(board); }
  int selectedCount() const {
    int n = 0;
    for (int x = 0; x < 12; ++x)
      for (int y = 0; y < 13; ++y) n += board->tileAt(x, y) && board->tileAt(x, y)->isSelected;
    return n;
  }
  int deletingCount() const {
    int n = 0;
    for (int x = 0; x < 12; ++x)
      for (int y = 0; y < 13; ++y) n += board->tileAt(x, y) && board->tileAt(x, y)->isDeleting;
    return n;
  }

  GameBoard* board = nullptr;  // owned by the running scene
};

}  // namespace gameflow_test

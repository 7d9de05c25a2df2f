// A real board scene, headless: the document "gp" loaded on a 320 x 480 design at content scale
// 2, the profile on a real store in a fresh folder (restartProfile() reopens it the way a new
// process would), a fixed random seed, the play states of the state machine, and a grid set up
// cell by cell from the small text layouts of support/board_layout.h.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZQFramework.x5/ZQMath.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "board/Blocks.h"
#include "board/GameBoard.h"
#include "board/GameParams.h"
#include "board/NewRow.h"
#include "board/TileClass.h"
#include "dev/BoardRulesMachine.h"
#include "engine/label_bmfont.h"
#include "engine/user_store.h"
#include "framework/headless_scene.h"
#include "profile/Player.h"
#include "support/board_layout.h"
#include "support/log_capture.h"
#include "support/scratch_profile.h"

class BoardTest : public HeadlessSceneTest {
 protected:
  static constexpr int kSeed = 20240611;

  void SetUp() override {
    HeadlessSceneTest::SetUp();
    useScreen(kPhone);

    store_.open("board");
    player = Player::sharedPlayer();
    player->setGameLevel(1);  // a new game: full laser and shield, level 1
    player->tutorialEnabled = false;  // the rules alone; the tutorial has tests of its own

    ZQMath::setSeed(kSeed);
    makeBoard();
  }

  void TearDown() override {
    machine.reset();
    HeadlessSceneTest::TearDown();
    store_.close();
  }

  // A new board on the scene (any previous one leaves it), with an empty grid and the play
  // states entered at "fsmWaitForTouch".
  void makeBoard() {
    machine.reset();
    if (board) board->removeFromParentAndCleanup(true);
    board = GameBoard::create();
    ASSERT_NE(board, nullptr);
    scene->addChild(board);
    board->resetGrid();
    machine = BoardRulesMachine::create(board);
    params = GameParams::sharedManager();
  }

  // Drops the profile and reopens the store, as a restart of the program would.
  Player* restartProfile() {
    player = store_.restart();
    board->player = player;
    return player;
  }

  // --- Board set-up -----------------------------------------------------------------------
  TileClass* put(int x, int y, char what) { return board_layout::put(board, x, y, what); }
  void layout(const std::vector<std::string>& rows) { board_layout::place(board, rows); }
  std::vector<std::string> grid() const { return board_layout::read(board); }
  // The bottom `count` rows of grid().
  std::vector<std::string> bottomRows(int count) const {
    std::vector<std::string> rows = grid();
    return std::vector<std::string>(rows.end() - count, rows.end());
  }

  // --- What the player sees -----------------------------------------------------------------
  // Bitmap-font labels on the board layer itself (score feedback), oldest first.
  std::vector<engine::LabelBMFont*> boardLabels() const {
    std::vector<engine::LabelBMFont*> labels;
    for (engine::Node* child : board->getChildren()) {
      if (auto* label = dynamic_cast<engine::LabelBMFont*>(child)) labels.push_back(label);
    }
    return labels;
  }
  std::string state() const { return board->getFSM()->getCurrentStateName(); }
  // Runs frames until the board is at rest and waiting for a touch (at most `limit` s).
  void settle(float limit = 6.0f) {
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
      frames(1);
      if (state() == GameBoard::kWaitForTouchState && board->isBoardStable()) return;
    }
  }
  static engine::Vec2 design(float x, float y) { return ZQUtilMgr->_ZQccp(x, y); }

  GameBoard* board = nullptr;  // owned by the scene
  engine::RefPtr<BoardRulesMachine> machine;
  Player* player = nullptr;
  GameParams* params = nullptr;
  LogCapture log;

 private:
  ScratchProfile store_;
};

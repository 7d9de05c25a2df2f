// What the game-flow tests share: the real board scene "gp" running with its whole state machine
// in a 320 x 480 design at 1/60 s frames with the game's content, a profile over an in-memory
// store, recorded sound, a fixed random seed, and touches at design points through the engine's
// touch dispatcher. Dialogs are the game's own and are answered by tapping their buttons.
//
// A layout (setBoard) lists rows from the top down and is aligned to the bottom row (row 12):
//   '.' empty   '0'..'4' a star of that subType   'U' a UFO
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "ZQFramework.x5/ZQButton.h"
#include "ZQFramework.x5/ZQDialog.h"
#include "ZQFramework.x5/ZQMath.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "board/Blocks.h"
#include "board/GameBoard.h"
#include "board/GameParams.h"
#include "board/TileClass.h"
#include "engine/audio_backend_recording.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/keypad_dispatcher.h"
#include "engine/scene.h"
#include "engine/touch_dispatcher.h"
#include "engine/user_store.h"
#include "framework/log_capture.h"
#include "leveldoc/level_loader.h"
#include "profile/Player.h"

namespace gameflow_test {

class BoardFlowTest : public testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr std::time_t kToday = 1394150400;  // 2014-03-07 00:00 UTC

  void SetUp() override {
    engine::Director* director = engine::Director::sharedDirector();
    director->reset();
    director->setFrameSize(640, 960);
    director->setDesignResolutionSize(320, 480);
    director->setContentScaleFactor(2);
    ZQUtilMgr->transformationInit();
    engine::FileUtils::sharedFileUtils()->addSearchPath(LUMIGRID_RESOURCES_DIR);
    engine::AudioEngine::sharedEngine()->reset();
    recorder()->clear();
    engine::UserStore::shared().close();  // an empty store held in memory
    Player::purgeSharedPlayer();
    Player::setClock([] { return kToday + 12 * 3600; });
    player = Player::sharedPlayer();
    player->tutorialEnabled = false;
    ZQMath::setSeed(3);
  }
  void TearDown() override {
    engine::Director::sharedDirector()->reset();
    Player::purgeSharedPlayer();
    Player::setClock(nullptr);
  }

  // Starts the board scene with the profile as the test has set it.
  void startBoard() {
    engine::Scene* scene = GameBoard::scene();
    ASSERT_NE(scene, nullptr);
    board = dynamic_cast<GameBoard*>(scene->getChildren().front());
    ASSERT_NE(board, nullptr);
    engine::Director::sharedDirector()->runWithScene(scene);
    frames(1);
  }
  // A new game (no game in progress) run until the first tiles have landed.
  void startPlaying() {
    startBoard();
    ASSERT_TRUE(runUntil([&] { return isAtRest(); }, 10.0f)) << state();
  }
  // Waiting for a touch with every tile in its cell.
  bool isAtRest() const { return state() == GameBoard::kWaitForTouchState && board->isBoardStable(); }

  static void frames(int count) {
    for (int i = 0; i < count; ++i) engine::Director::sharedDirector()->mainLoop(kFrame);
  }
  static void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
  // Runs frames until `done` holds or `limit` seconds have passed; true when it holds.
  template <class Done>
  static bool runUntil(Done done, float limit) {
    for (int i = 0; i < static_cast<int>(limit * 60.0f) && !done(); ++i) frames(1);
    return done();
  }
  static engine::RecordingAudioBackend* recorder() {
    return engine::AudioEngine::sharedEngine()->recordingBackend();
  }
  static engine::TouchDispatcher* touches() {
    return engine::Director::sharedDirector()->getTouchDispatcher();
  }
  static void back() {
    engine::Director::sharedDirector()->getKeypadDispatcher()->dispatchBackClicked();
  }
  // A touch-down and, a frame later, a touch-up at the same design point.
  static void tap(engine::Vec2 point) {
    touches()->touchesBegan(0, point);
    frames(1);
    touches()->touchesEnded(0, point);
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
    for (int x = 0; x < Blocks::kMaxCols; ++x) {
      for (int y = 0; y < Blocks::kMaxRows; ++y) {
        if (TileClass* tile = board->tileAt(x, y)) {
          board->getBlocks()->setBlock(nullptr, x, y);
          tile->removeFromParentAndCleanup(true);
        }
      }
    }
    GameParams* params = GameParams::sharedManager();
    const int top = Blocks::kMaxRows - static_cast<int>(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
      for (size_t x = 0; x < rows[r].size(); ++x) {
        const char what = rows[r][x];
        if (what == '.') continue;
        TileClass* tile =
            what == 'U' ? TileClass::initWithType(TILE_TYPE_SPECIAL, 0, params->tileSet)
                        : TileClass::initWithType(TILE_TYPE_NORMAL, what - '0', params->tileSet);
        const int y = top + static_cast<int>(r);
        tile->setPosition(board->positionOfTileAtXY(static_cast<int>(x), y));
        tile->isMoving = false;
        board->getBlocks()->setBlock(tile, static_cast<int>(x), y);
      }
    }
  }
  // The grid as layout text, all 13 rows.
  std::vector<std::string> grid() const {
    std::vector<std::string> rows;
    for (int y = 0; y < Blocks::kMaxRows; ++y) {
      std::string row;
      for (int x = 0; x < Blocks::kMaxCols; ++x) {
        TileClass* tile = board->tileAt(x, y);
        row += !tile ? '.' : tile->isSpecial() ? 'U' : static_cast<char>('0' + tile->subType);
      }
      rows.push_back(row);
    }
    return rows;
  }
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

  Player* player = nullptr;
  GameBoard* board = nullptr;  // owned by the running scene
};

}  // namespace gameflow_test

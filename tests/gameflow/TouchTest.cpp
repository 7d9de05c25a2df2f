// Touches on the board: which touches it claims, a group cleared on touch-down, the preview while
// a finger drags, and the clear on release.
#include "engine/touch.h"
#include "gameflow/BoardFlowFixture.h"

using namespace gameflow_test;

namespace {

class TouchTest : public BoardFlowTest {
 protected:
  bool claims(engine::Vec2 point) {
    engine::RefPtr<engine::Touch> touch = engine::RefPtr<engine::Touch>::adopt(new engine::Touch(7, point));
    const bool claimed = board->touchBegan(touch.get());
    if (claimed) board->touchCancelled(touch.get());
    return claimed;
  }
  static engine::Vec2 design(float x, float y) { return ZQUtilMgr->_ZQccp(x, y); }
  // Stars of that colour cleared since setBoard placed `placed` of them: gone or on their way.
  int cleared(int subType) const {
    int standing = 0;
    for (int x = 0; x < 12; ++x) {
      for (int y = 0; y < 13; ++y) {
        TileClass* tile = board->tileAt(x, y);
        standing += tile && !tile->isDeleting && tile->subType == subType;
      }
    }
    return placed[subType] - standing;
  }
  void setBoard(const std::vector<std::string>& rows) {
    BoardFlowTest::setBoard(rows);
    for (const std::string& row : rows) {
      for (char c : row) placed[0] += c == '0', placed[1] += c == '1';
    }
  }
  int placed[2] = {0, 0};
};

}  // namespace

TEST_F(TouchTest, OnlyTouchesOnTheBoardDuringPlayAreClaimed) {
  startBoard();
  seconds(3);  // the level introduction
  EXPECT_FALSE(claims(cellPoint(0, 12)));
  ASSERT_TRUE(runUntil([&] { return isAtRest(); }, 10));
  setBoard({"0"});
  EXPECT_TRUE(claims(cellPoint(0, 12)));  // a lone star: claimed, nothing cleared
  EXPECT_TRUE(claims(cellPoint(5, 0)));   // an empty cell of the board
  EXPECT_FALSE(claims(design(160, 470)));  // the heads-up display above the board
  EXPECT_FALSE(claims(design(160, 10)));   // the speed-bonus bar below it
  EXPECT_EQ(deletingCount(), 0);
  board->getFSM()->changeState(GameBoard::kLevelUpState);
  EXPECT_FALSE(claims(cellPoint(0, 12)));
}

TEST_F(TouchTest, TouchDownClearsAGroupAndItsReleaseDoesNotClearAgain) {
  startPlaying();
  setBoard({"...111",
            "...000"});
  touches()->touchesBegan(0, cellPoint(3, 12));
  EXPECT_EQ(state(), GameBoard::kDropTilesState);
  EXPECT_EQ(cleared(0), 3);
  const int score = player->levelScore;
  EXPECT_GT(score, 0);
  // The ones fall into the cells under the finger before it lifts.
  ASSERT_TRUE(runUntil([&] { return isAtRest(); }, 3));
  ASSERT_EQ(grid()[12], "...111......");
  touches()->touchesEnded(0, cellPoint(3, 12));
  frames(1);
  EXPECT_EQ(cleared(1), 0);
  EXPECT_EQ(player->levelScore, score);
  EXPECT_EQ(grid()[12], "...111......");
}

TEST_F(TouchTest, DragPreviewsTheGroupUnderTheFingerAndReleaseClearsIt) {
  startPlaying();
  setBoard({"0.1111"});
  touches()->touchesBegan(0, cellPoint(0, 12));  // a lone star
  EXPECT_EQ(deletingCount(), 0);
  touches()->touchesMoved(0, cellPoint(3, 12));
  EXPECT_EQ(selectedCount(), 4);
  touches()->touchesMoved(0, cellPoint(1, 12));  // an empty cell
  EXPECT_EQ(selectedCount(), 0);
  touches()->touchesMoved(0, cellPoint(5, 12));
  EXPECT_EQ(selectedCount(), 4);
  touches()->touchesEnded(0, cellPoint(5, 12));
  EXPECT_EQ(selectedCount(), 0);
  EXPECT_EQ(cleared(1), 4);
  EXPECT_EQ(state(), GameBoard::kDropTilesState);
}

TEST_F(TouchTest, DragOffTheBoardDropsThePreviewAndReleasingThereClearsNothing) {
  startPlaying();
  setBoard({"0.1111"});
  touches()->touchesBegan(0, cellPoint(0, 12));
  touches()->touchesMoved(0, cellPoint(4, 12));
  EXPECT_EQ(selectedCount(), 4);
  touches()->touchesMoved(0, design(160, 470));
  EXPECT_EQ(selectedCount(), 0);
  touches()->touchesEnded(0, design(160, 470));
  frames(1);
  EXPECT_EQ(deletingCount(), 0);
  EXPECT_EQ(grid()[12], "0.1111......");
  EXPECT_EQ(state(), GameBoard::kWaitForTouchState);
}

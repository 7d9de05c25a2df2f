// The table view, built from wd_tables.plhs with a data source of plain cells, each holding one
// button sprite; walks the touch and glide table of ZQTableView.h with touches at design points.
//
// tv_list is 200 x 200 points at (160, 240): its rectangle is x 60..260, y 140..340. Cells are
// 200 x 50 points; the button of a cell sits at (150, 25) in it (50 x 30 points).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ZQFramework.x5/ZQTableCells.h"
#include "ZQFramework.x5/ZQTableView.h"
#include "display_fixture.h"

namespace widgets_display_test {
namespace {

using engine::Vec2;

// `count` cells "cell_<i>" with one button "btn_<i>" each; buttons swallow touches when asked.
class TestCells : public ZQTableCells {
 public:
  TestCells(int count, bool swallowingButtons) : count_(count), swallow_(swallowingButtons) {}

  bool init() override {
    ZQTableCells::init();
    for (int i = 0; i < count_; ++i) {
      auto* cell = leveldoc::LevelSprite::createWithSheetFrame("cellbg", "wd", "wd.pshs");
      auto* button = leveldoc::LevelSprite::createWithSheetFrame("button", "wd", "wd.pshs");
      if (cell == nullptr || button == nullptr) return false;
      cell->setUniqueName(ZQString::stringWithFormat("cell_%d", i));
      button->setUniqueName(ZQString::stringWithFormat("btn_%d", i));
      button->setPosition(150, 25);
      button->setSwallowsTouches(swallow_);
      cell->addChild(button);
      cells.emplace_back(cell);
      registerTableCellButtonObservers(button);
    }
    return true;
  }

 private:
  int count_;
  bool swallow_;
};

class TableViewTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    layer = openScreen<ListeningLayer>(scene, "wd_tables");
    ASSERT_NE(layer->levelLoader(), nullptr);
    list = widget<ZQTableView>("tv_list");
    ASSERT_NE(list, nullptr);
  }

  // Gives `table` a data source of `count` cells and lays it out.
  static void fill(ZQTableView* table, int count, bool swallowingButtons = false) {
    auto* cells = new TestCells(count, swallowingButtons);
    ASSERT_TRUE(cells->init());
    table->setDataSource(cells);  // takes over our reference
    table->reloadData();
  }
  float offsetY() const { return list->contentOffset().y; }
  // Drags the finger from (160, fromY) to (160, toY) in moves of `step` points, one frame each.
  void drag(float fromY, float toY, float step) {
    down(160, fromY);
    const float dir = toY > fromY ? 1.0f : -1.0f;
    for (float y = fromY + dir * step; dir * (toY - y) >= 0; y += dir * step) {
      move(160, y);
      frames(1);
    }
  }

  ZQTableView* list = nullptr;  // owned by the node tree
};

TEST_F(TableViewTest, EightCellsOfFiftyInAViewOfTwoHundred) {
  fill(list, 8);
  EXPECT_EQ(list->container()->getContentSize(), engine::Size(200, 400));
  EXPECT_EQ(list->contentOffset(), Vec2(0, -200));  // cell 0 at the top
  EXPECT_EQ(list->minContainerOffset(), Vec2(0, -200));
  EXPECT_EQ(list->maxContainerOffset(), Vec2(0, 0));
  EXPECT_EQ(list->maxInset(), Vec2(20, 20));     // 10 % of the view beyond either end
  EXPECT_EQ(list->minInset(), Vec2(-20, -220));
  EXPECT_EQ(list->getDataSource()->cellAtIndex(0)->getPosition(), Vec2(0, 350));
  EXPECT_EQ(list->getDataSource()->cellAtIndex(7)->getPosition(), Vec2(0, 0));
  EXPECT_EQ(list->container()->getZOrder(), ZQTableView::kContainerZ);
  EXPECT_EQ(list->getOpacity(), 0);
  EXPECT_EQ(list->delegate(), static_cast<ZQTableViewDelegate*>(layer));
  ASSERT_FALSE(layer->movements.empty());
  EXPECT_EQ(layer->movements.back().containerY, -200);
  EXPECT_EQ(layer->movements.back().containerHeight, 400);
  EXPECT_EQ(layer->movements.back().viewHeight, 200);
}

TEST_F(TableViewTest, AFingerThatMovesFourteenPointsDoesNotScrollAndItsButtonClicks) {
  fill(list, 8);
  // btn_0: cell 0 is at y 150..200 of the view, so the button's centre is (210, 315).
  down(210, 315);
  move(210, 301);
  move(224, 315);
  frames(1);
  EXPECT_FALSE(list->isDragging());
  EXPECT_EQ(offsetY(), -200);
  up(224, 315);
  EXPECT_EQ(layer->heard, std::vector<std::string>{"cell tv_list btn_0 0 cell_0"});
  EXPECT_TRUE(log.contains("Table Clicked index 0 sprite btn_0 cell cell_0 table tv_list Click->1()"));

  // Fifteen points is a drag: no click.
  down(210, 315);
  move(210, 330);
  EXPECT_TRUE(list->isDragging());
  EXPECT_EQ(offsetY(), -185);
  up(210, 330);
  EXPECT_EQ(layer->heard.size(), 1u);
  EXPECT_TRUE(log.contains("Table Clicked index 0 sprite btn_0 cell cell_0 table tv_list Click->0()"));
}

TEST_F(TableViewTest, DraggingPastTheEndStopsAtTenPercentAndBouncesBackOnRelease) {
  fill(list, 8);
  drag(300, 200, 10);  // finger down 100 points: the list would go to -300
  EXPECT_EQ(offsetY(), -220);  // held at the inset, 10 % of 200 beyond the end
  up(160, 200);
  frames(1);  // the glide meets the inset at once and hands over to the bounce
  EXPECT_FALSE(list->isGliding());
  frames(1);
  EXPECT_LT(offsetY(), -200);
  EXPECT_GT(offsetY(), -220);
  seconds(0.1f);
  EXPECT_EQ(offsetY(), -200);
  EXPECT_EQ(layer->movements.back().containerY, -200);

  // The other end: 8 cells may go up to 0, held at +20.
  drag(150, 400, 10);
  EXPECT_EQ(offsetY(), 20);
  up(160, 400);
  seconds(0.2f);
  EXPECT_EQ(offsetY(), 0);
}

TEST_F(TableViewTest, AFlingGlidesOnLosingFivePercentPerFrameUntilOnePoint) {
  fill(list, 20);  // 1000 points of cells: room to glide
  list->setContentOffset(Vec2(0, -500));
  down(160, 200);
  move(160, 220);  // the drag starts: +20
  frames(1);
  move(160, 230);  // the last movement, +10, is the speed the glide starts with
  EXPECT_EQ(list->scrollDistance(), Vec2(0, 10));
  up(160, 230);
  std::vector<float> steps;
  float last = offsetY();
  for (int i = 0; i < 80; ++i) {
    frames(1);
    if (offsetY() != last) steps.push_back(offsetY() - last);
    last = offsetY();
  }
  // 10, 9.5, 9.025, ... while the speed left after a frame is above one point: 45 frames.
  ASSERT_EQ(steps.size(), 45u);
  float expected = 10;
  for (float step : steps) {
    EXPECT_NEAR(step, expected, 1e-3f);
    expected *= ZQTableView::kGlideDecay;
  }
  EXPECT_LE(10 * std::pow(0.95f, 45.0f), 1.0f);
  EXPECT_FALSE(list->isGliding());
  EXPECT_EQ(list->scrollDistance(), Vec2(0, 0));
  EXPECT_NEAR(offsetY(), -500 + 30 + 200 * (1 - std::pow(0.95f, 45.0f)), 0.01f);
}

TEST_F(TableViewTest, ATouchWhileGlidingStopsTheListAndNeverClicksANonSwallowingButton) {
  fill(list, 20);
  list->setContentOffset(Vec2(0, -500));
  drag(200, 230, 15);  // 15 and then 15 more: a glide at 15 points per frame
  up(160, 230);
  frames(3);
  ASSERT_TRUE(list->isGliding());
  // Where some button is now: cell i of 20 is at 950 - 50 i in the container.
  const float containerY = offsetY();
  int index = 0;
  float buttonY = 0;
  for (int i = 0; i < 20; ++i) {
    buttonY = 140 + containerY + 950 - 50 * i + 25;
    if (buttonY > 160 && buttonY < 320) {
      index = i;
      break;
    }
  }
  down(210, buttonY);
  EXPECT_FALSE(list->areClicksAllowed());
  frames(1);
  EXPECT_FALSE(list->isGliding());
  const float stopped = offsetY();
  frames(5);
  EXPECT_EQ(offsetY(), stopped);
  up(210, buttonY);
  EXPECT_TRUE(layer->heard.empty());
  EXPECT_TRUE(log.contains(ZQString::stringWithFormat(
      "Table Clicked index %d sprite btn_%d cell cell_%d table tv_list Click->0()", index, index,
      index)));
}

TEST_F(TableViewTest, SwallowingButtonsClickEvenWhileTheListGlides) {
  fill(list, 20, true);
  list->setContentOffset(Vec2(0, -500));
  drag(150, 180, 15);  // starts between buttons (the buttons cover x 185..235)
  up(160, 180);
  frames(2);
  ASSERT_TRUE(list->isGliding());
  const float containerY = offsetY();
  for (int i = 0; i < 20; ++i) {
    const float y = 140 + containerY + 950 - 50 * i + 25;
    if (y < 160 || y > 320) continue;
    down(210, y);
    up(210, y);
    EXPECT_EQ(layer->heard, std::vector<std::string>{ZQString::stringWithFormat(
                                "cell tv_list btn_%d %d cell_%d", i, i, i)});
    break;
  }
}

TEST_F(TableViewTest, ButtonsOutsideTheViewDoNotClick) {
  fill(list, 8);
  // btn_4 lies at y 140 + -200 + 150 + 25 = 115: below the view, though still in the tree.
  down(210, 115);
  up(210, 115);
  EXPECT_TRUE(layer->heard.empty());
}

TEST_F(TableViewTest, MenuModeEndsGlidesOnACellBoundaryWithoutOverscroll) {
  fill(list, 20);
  list->setMenuMode();
  EXPECT_EQ(list->maxInset(), Vec2(0, 0));
  EXPECT_EQ(list->minInset(), Vec2(0, -800));
  list->setMenuShowingItem(5);  // cell 5 at the top: -(1000 - 200 - 250)
  EXPECT_EQ(offsetY(), -550);
  drag(200, 236, 18);  // +18, +18: the list at -514
  up(160, 236);
  frames(1);  // one glide step to -496, then the nearest boundary
  EXPECT_FALSE(list->isGliding());
  EXPECT_EQ(offsetY(), -500);
  EXPECT_EQ(std::fmod(offsetY(), 50.0f), 0);
}

TEST_F(TableViewTest, FirstCellAtTheBottomAndTheOtherDirections) {
  auto* bottom = widget<ZQTableView>("tv_bottom");
  ASSERT_TRUE(bottom->isFirstCellAtBottom());
  EXPECT_EQ(bottom->direction(), ZQTableView::kVertical);
  fill(bottom, 8);
  EXPECT_EQ(bottom->contentOffset(), Vec2(0, 0));  // not scrolled to the top
  EXPECT_EQ(bottom->getDataSource()->cellAtIndex(0)->getPosition(), Vec2(0, 0));
  EXPECT_EQ(bottom->getDataSource()->cellAtIndex(7)->getPosition(), Vec2(0, 350));
  bottom->setShowingItem(6);  // min(0, -300 + 100)
  EXPECT_EQ(bottom->contentOffset(), Vec2(0, -200));

  auto* wide = widget<ZQTableView>("tv_wide");
  EXPECT_EQ(wide->direction(), ZQTableView::kHorizontal);
  fill(wide, 6);
  EXPECT_EQ(wide->container()->getContentSize(), engine::Size(1200, 50));
  EXPECT_EQ(wide->getDataSource()->cellAtIndex(2)->getPosition(), Vec2(400, 0));
  EXPECT_EQ(wide->contentOffset(), Vec2(0, 0));
  wide->setShowingItem(3);
  wide->setMenuShowingItem(3);
  EXPECT_EQ(wide->contentOffset(), Vec2(0, 0));

  EXPECT_EQ(widget<ZQTableView>("tv_both")->direction(), ZQTableView::kBoth);
  EXPECT_EQ(widget<ZQTableView>("tv_odd")->direction(), ZQTableView::kVertical);

  fill(list, 8);
  list->setShowingItem(2);  // the top edge of cell 2 at the middle: -(400 - 100 - 100)
  EXPECT_EQ(offsetY(), -200);
  list->setShowingItem(5);
  EXPECT_EQ(offsetY(), -50);
}

TEST_F(TableViewTest, AShortListRestsWithItsFirstCellAtTheTop) {
  fill(list, 2);
  EXPECT_EQ(offsetY(), 100);
  drag(250, 150, 20);
  up(160, 150);
  seconds(0.3f);
  EXPECT_EQ(offsetY(), 100);
}

TEST_F(TableViewTest, TheViewClipsItsCellsToItsRectangle) {
  CapturingRenderer renderer;
  director()->setRenderer(&renderer);
  fill(list, 8);
  frames(1);
  // x 60..260, y 140..340 in points; 2 pixels per point, y counted from the top of 960.
  const engine::ScissorRect expected{120, 280, 400, 400, true};
  EXPECT_EQ(list->clipRect().scissor(), expected);
  int clipped = 0;
  for (const auto& draw : renderer.draws) {
    if (draw.scissor == expected) ++clipped;
  }
  EXPECT_GE(clipped, 8 + 8 + 1);  // every cell, every button, the (transparent) view itself
  list->setPosition(160, 200);
  EXPECT_EQ(list->clipRect().scissor(), (engine::ScissorRect{120, 360, 400, 400, true}));
}

TEST_F(TableViewTest, ReplacingTheDataSourceStartsAFreshContainer) {
  fill(list, 8);
  engine::RefPtr<engine::Layer> first(list->container());
  fill(list, 3);
  EXPECT_NE(list->container(), first.get());
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(list->container()->getChildrenCount(), 3u);
  EXPECT_EQ(list->getDataSource()->noOfCells(), 3);
  frames(2);
  // The old buttons are gone with their data source; the new ones click.
  down(210, 315);
  up(210, 315);
  EXPECT_EQ(layer->heard, std::vector<std::string>{"cell tv_list btn_0 0 cell_0"});
}

TEST_F(TableViewTest, HiddenButtonsMoveOutOfTheWay) {
  fill(list, 8);
  ZQTableCells* cells = list->getDataSource();
  cells->hideButton("btn_0");
  cells->hideButton("btn_0");  // once is enough
  EXPECT_EQ(cells->sprites[0]->getPosition(), Vec2(-1850, -1975));
  EXPECT_FALSE(cells->sprites[0]->isVisible());
  down(210, 315);
  up(210, 315);
  EXPECT_TRUE(layer->heard.empty());
}

TEST_F(TableViewTest, NoDataSourceOrNoRecord) {
  widget<ZQTableView>("tv_wide")->reloadData();
  EXPECT_TRUE(log.contains("Assert failed: Datasource not defined!"));
  EXPECT_TRUE(log.contains(
      "LHTableView should be assigned to sprite 'tv_norecord' in the level editor"));
  EXPECT_TRUE(log.contains("Assert failed: ZQTableView needs its LHTableView record"));
  auto* plain = widget<ZQTableView>("tv_norecord");
  EXPECT_EQ(plain->direction(), ZQTableView::kVertical);
  fill(plain, 8);
  EXPECT_EQ(plain->contentOffset(), Vec2(0, -200));
}

}  // namespace
}  // namespace widgets_display_test

// Both designs, as the player sees them: each screen (the board, the menu, the settings panel
// over both, the daily bonus, the continue offer, the power-up shop and the coin store) drawn offscreen on a 640 x 960 and on a
// 640 x 1136 frame over a magenta clear colour. No pixel may stay magenta (a band of the frame
// left empty), the board's top panel and bottom bar must reach the frame's top and bottom edges,
// and the settings buttons keep their distance from the top edge in both. With
// LUMIGRID_SCREEN_PICTURES naming a folder the pictures are written there to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "board/GameBoard.h"
#include "engine/sdl_renderer.h"
#include "menus_fixture.h"
#include "screens/BuyCreditsDialog.h"
#include "screens/DailyBonusDialog.h"
#include "screens/GameContinueDialog.h"
#include "screens/GameSettingsDialog.h"
#include "screens/MainMenu.h"
#include "screens/PowerUpDialog.h"

namespace menus_test {
namespace {

constexpr engine::Color4B kClear{255, 0, 255, 255};

class ScreenEdgesTest : public MenusTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    frameHeight_ = GetParam();
    engine::Director::sharedDirector()->setFrameSize(640, static_cast<float>(frameHeight_));
    renderer_ = engine::SdlRenderer::createSoftware(640, frameHeight_);
    ASSERT_TRUE(renderer_);
    engine::Director::sharedDirector()->setClearColor(kClear);
  }
  void TearDown() override {
    engine::Director::sharedDirector()->setClearColor({0, 0, 0, 255});
    MenusTest::TearDown();
    renderer_.reset();
  }
  std::string design() const { return frameHeight_ == 960 ? "480" : "568"; }
  float designHeight() const { return frameHeight_ / 2.0f; }

  // The frames between pictures run without drawing, which keeps the test quick.
  engine::PixelImage draw() {
    engine::Director* director = engine::Director::sharedDirector();
    director->setRenderer(renderer_.get());
    director->drawScene();
    engine::PixelImage image = renderer_->readPixels();
    director->setRenderer(nullptr);
    return image;
  }
  engine::PixelImage picture(const std::string& name) {
    engine::PixelImage image = draw();
    if (const char* dir = std::getenv("LUMIGRID_SCREEN_PICTURES")) {
      EXPECT_TRUE(image.savePng(std::string(dir) + "/" + name + "-" + design() + ".png"));
    }
    return image;
  }
  // Frame pixel rows (from the top) in which some pixel is still the clear colour.
  static int emptyRows(const engine::PixelImage& image) {
    int rows = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const engine::Color4B c = image.pixel(x, y);
        if (c.r == kClear.r && c.g == kClear.g && c.b == kClear.b) {
          ++rows;
          break;
        }
      }
    }
    return rows;
  }
  // How many pixels of frame row `row` change when `sprite` is hidden: what it covers there.
  int coveredInRow(leveldoc::LevelSprite* sprite, int row) {
    const engine::PixelImage shown = picture("probe");
    sprite->setVisible(false);
    const engine::PixelImage hidden = draw();
    sprite->setVisible(true);
    int covered = 0;
    for (int x = 0; x < shown.width; ++x) {
      const engine::Color4B a = shown.pixel(x, row), b = hidden.pixel(x, row);
      if (a.r != b.r || a.g != b.g || a.b != b.b) ++covered;
    }
    return covered;
  }
  // Points from the top edge of the frame down to the top of a node's box.
  float belowTopEdge(const engine::Node* node) const {
    return designHeight() - (worldOf(node).y + node->getContentSize().height * 0.5f);
  }
  MainMenu* menuWithTodaysBonusPaid() {
    player->DBLastAwardDay = static_cast<int>(now / kDay);
    launch();
    return waitFor<MainMenu>(3);
  }

  int frameHeight_ = 960;
  std::unique_ptr<engine::SdlRenderer> renderer_;
};

TEST_P(ScreenEdgesTest, BoardPanelsMeetTheTopAndBottomEdges) {
  menuWithTodaysBonusPaid();
  Player::sharedPlayer()->tutorialEnabled = false;  // the board's own panels, no guide over them
  engine::Director::sharedDirector()->replaceScene(GameBoard::scene());
  GameBoard* board = waitFor<GameBoard>(1);
  ASSERT_NE(board, nullptr);
  seconds(8);  // the level's stars are in
  EXPECT_EQ(emptyRows(picture("board")), 0);
  leveldoc::LevelSprite* top = board->namedSprite("gp_hudTop");
  leveldoc::LevelSprite* bottom = board->namedSprite("gp_newRowCover");
  ASSERT_TRUE(top && bottom);
  EXPECT_GT(coveredInRow(top, 1), 600);              // the frame's second row, nearly all of it
  EXPECT_GT(coveredInRow(bottom, frameHeight_ - 2), 600);
  EXPECT_FLOAT_EQ(belowTopEdge(board->namedSprite("st_btnSettings")),
                  480 - 455 - board->namedSprite("st_btnSettings")->getContentSize().height / 2);
  // The level's stars lie between the two panels.
  const float boardTop = board->positionOfTileAtXY(0, 0).y + 13;
  EXPECT_LE(boardTop, worldOf(top).y - top->getContentSize().height / 2 + 4);

  // The settings panel opens at the top edge over the board's own settings button.
  tapSprite(board->namedSprite("st_btnSettings"));
  GameSettingsDialog* settings = find<GameSettingsDialog>();
  ASSERT_NE(settings, nullptr);
  seconds(0.5f);
  EXPECT_EQ(emptyRows(picture("board-settings")), 0);
  EXPECT_EQ(worldOf(named(settings, "st_btnSettings")), worldOf(board->namedSprite("st_btnSettings")));
  EXPECT_FLOAT_EQ(belowTopEdge(named(settings, "st_btnHome")), belowTopEdge(named(settings, "st_btnSettings")) +
                      (named(settings, "st_btnSettings")->getContentSize().height -
                       named(settings, "st_btnHome")->getContentSize().height) / 2);
}

TEST_P(ScreenEdgesTest, MenuItsSettingsPanelAndTheDialogsFillTheFrame) {
  MainMenu* menu = menuWithTodaysBonusPaid();
  ASSERT_NE(menu, nullptr);
  seconds(4);  // the buttons have dropped in
  EXPECT_EQ(emptyRows(picture("menu")), 0);
  leveldoc::LevelSprite* gear = named(menu, "st_btnSettings");
  EXPECT_FLOAT_EQ(belowTopEdge(gear), 480 - 455 - gear->getContentSize().height / 2);
  tapSprite(gear);  // the touch lands where the button is drawn
  GameSettingsDialog* settings = find<GameSettingsDialog>();
  ASSERT_NE(settings, nullptr);
  seconds(0.5f);
  EXPECT_EQ(emptyRows(picture("menu-settings")), 0);
  EXPECT_EQ(worldOf(named(settings, "st_btnSettings")), worldOf(gear));
  tapSprite(named(settings, "st_btnSettings"));
  frames(2);

  // A dialog is centred, and its dimming covers the whole frame.
  DailyBonusDialog* bonus = DailyBonusDialog::initWithTarget(menu, nullptr);
  ASSERT_NE(bonus, nullptr);
  menu->addChild(bonus, MainMenu::kDialogZOrder);
  seconds(1);
  EXPECT_EQ(emptyRows(picture("daily-bonus")), 0);
  EXPECT_FLOAT_EQ(worldOf(named(bonus, "da_dialogBg")).y, designHeight() / 2);
  bonus->removeFromParentAndCleanup(true);

  GameContinueDialog* offer = GameContinueDialog::initWithTarget(menu, nullptr);
  ASSERT_NE(offer, nullptr);
  menu->addChild(offer, MainMenu::kDialogZOrder);
  seconds(1);
  EXPECT_EQ(emptyRows(picture("continue")), 0);
  EXPECT_FLOAT_EQ(worldOf(named(offer, "ng_dialogBg")).y - designHeight() / 2, 250 - 240);
  offer->removeFromParentAndCleanup(true);

  PowerUpDialog* shop = PowerUpDialog::initWithTarget(menu, nullptr);
  ASSERT_NE(shop, nullptr);
  menu->addChild(shop, MainMenu::kDialogZOrder);
  seconds(1);
  EXPECT_EQ(emptyRows(picture("power-ups")), 0);
  EXPECT_FLOAT_EQ(worldOf(named(shop, "pu_dialogBg")).y, designHeight() / 2);
  BuyCreditsDialog* coins = BuyCreditsDialog::initWithTarget(menu, nullptr);
  ASSERT_NE(coins, nullptr);
  menu->addChild(coins, MainMenu::kDialogZOrder + 1);
  seconds(1);
  EXPECT_EQ(emptyRows(picture("coin-store")), 0);
  EXPECT_FLOAT_EQ(worldOf(named(coins, "iap_dialogBg")).y, designHeight() / 2);
}

INSTANTIATE_TEST_SUITE_P(BothDesigns, ScreenEdgesTest, testing::Values(960, 1136),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param == 960 ? std::string("Design480") : std::string("Design568");
                         });

}  // namespace
}  // namespace menus_test

// Drawing only what changed gives exactly the pixels of drawing whole frames. The real screens run
// at 1/60 s frames drawn by an offscreen GL renderer that draws each frame only inside its damage,
// over the frame it kept; the same scene drawn whole by a second renderer must read back the same
// bytes: the loading screen and the main menu from the launch (buttons dropping in, the stars
// pulsing, the ornament's intro, flicker and sparks), and the board (the level's rows coming in,
// taps on its stars, the rows rising). And the partial drawing must draw less than whole frames.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "board/GameBoard.h"
#include "board/TileClass.h"
#include "engine/sdl_renderer.h"
#include "menus_fixture.h"
#include "screens/MainMenu.h"

namespace menus_test {
namespace {

constexpr int kWidth = 640, kHeight = 960;

class PartialRedrawTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    partial_ = engine::SdlRenderer::createOffscreen(kWidth, kHeight);
    whole_ = engine::SdlRenderer::createOffscreen(kWidth, kHeight);
    ASSERT_TRUE(partial_ && whole_);
    ASSERT_EQ(partial_->kind(), engine::SdlRenderer::Kind::OffscreenGl) << "partial redraw needs GL";
    partial_->setPartialRedraw(true);
    engine::Director::sharedDirector()->setRenderer(partial_.get());
  }
  void TearDown() override {
    engine::Director::sharedDirector()->setRenderer(nullptr);
    MenusTest::TearDown();
    partial_.reset();
    whole_.reset();
  }

  // Runs `count` frames, each drawn partially; every `every` frames the kept frame must be the
  // whole drawing of the same scene. Adds up the pixels drawn.
  void runAndCompare(const std::string& what, int count, int every) {
    for (int i = 1; i <= count; ++i) {
      frames(1);
      drawnPixels_ += partial_->lastFrameDrawnPixels();
      ++framesRun_;
      if (i % every == 0) {
        compareWithWhole(what + ", frame " + std::to_string(i));
        if (HasFatalFailure()) return;
      }
    }
  }
  void compareWithWhole(const std::string& when) {
    engine::Director* director = engine::Director::sharedDirector();
    const engine::PixelImage kept = partial_->readPixels();
    director->setRenderer(whole_.get());
    director->drawScene();
    const engine::PixelImage drawn = whole_->readPixels();
    director->setRenderer(partial_.get());
    ASSERT_EQ(kept.rgba.size(), drawn.rgba.size());
    for (std::size_t i = 0; i < kept.rgba.size(); i += 4) {
      if (std::memcmp(&kept.rgba[i], &drawn.rgba[i], 4) != 0) {
        const int pixel = static_cast<int>(i / 4);
        FAIL() << when << ": pixel (" << pixel % kWidth << ", " << pixel / kWidth << ") differs from a whole drawing";
      }
    }
  }
  // The share of the frames' pixels drawn since the last call.
  double drawnShare() {
    const double share = static_cast<double>(drawnPixels_) / (static_cast<double>(framesRun_) * kWidth * kHeight);
    drawnPixels_ = 0;
    framesRun_ = 0;
    return share;
  }

  std::unique_ptr<engine::SdlRenderer> partial_;  // draws only what changed
  std::unique_ptr<engine::SdlRenderer> whole_;    // draws whole frames
  long long drawnPixels_ = 0;
  int framesRun_ = 0;
};

TEST_F(PartialRedrawTest, TheMainMenuDrawsTheSamePixelsAsWholeFrames) {
  player->DBLastAwardDay = static_cast<int>(now / kDay);  // no daily bonus over the menu
  launch();
  runAndCompare("loading and the menu's entrance", 180, 3);
  ASSERT_NE(find<MainMenu>(), nullptr);
  // The ornament's intro, then its flicker and sparks.
  runAndCompare("the menu's ornament", 600, 4);
  drawnShare();
  runAndCompare("the menu at rest", 600, 5);
  EXPECT_LT(drawnShare(), 0.15) << "the pulsing stars and the sparks are a small part of the menu";
}

TEST_F(PartialRedrawTest, TheBoardDrawsTheSamePixelsAsWholeFrames) {
  player->DBLastAwardDay = static_cast<int>(now / kDay);
  player->tutorialEnabled = false;
  launch();
  frames(120);
  engine::Director::sharedDirector()->replaceScene(GameBoard::scene());
  runAndCompare("the board's entrance", 480, 4);
  GameBoard* board = find<GameBoard>();
  ASSERT_NE(board, nullptr);
  drawnShare();
  runAndCompare("the board at rest", 600, 5);
  EXPECT_LT(drawnShare(), 0.2);
  // Taps on stars of the bottom rows: groups go, the stars above fall.
  int tapped = 0;
  for (int x = 0; x < 12; x += 3) {
    for (int y = 12; y >= 9; --y) {
      if (TileClass* tile = board->tileAt(x, y)) {
        tap(worldOf(tile));
        ++tapped;
        runAndCompare("after tap " + std::to_string(tapped), 45, 3);
        break;
      }
    }
  }
  EXPECT_GT(tapped, 0) << "the board has stars to tap";
}

}  // namespace
}  // namespace menus_test

/*
 * Checks the pictures and banners shown at the start of a level and at game over, and the delays
 * of the shine sweeps. Each scene test puts one empty layer in a headless scene, lets LevelBanners
 * add its nodes there, then steps time forward and looks the nodes up by tag. Later checks depend
 * on the time already run, so the waits within a test add up and their order matters. The sweep
 * delays are plain arithmetic and need no scene.
 */
#include "board/LevelBanners.h"

#include <gtest/gtest.h>

#include "ZQFramework.x5/ZQMath.h"
#include "engine/label_bmfont.h"
#include "engine/layer.h"
#include "framework/headless_scene.h"

namespace {

class LevelBannersTest : public HeadlessSceneTest {
 protected:
  void SetUp() override {
    HeadlessSceneTest::SetUp();
    // A fixed seed makes any draw from ZQMath's generator repeat from run to run.
    ZQMath::setSeed(7);
    board = engine::Layer::create();
    scene->addChild(board);
  }
  // Null once the node has left the board, which is how the tests see that a picture has gone.
  engine::Node* piece(int tag) const { return board->getChildByTag(tag); }

  // The " X  %d" label of the level banner.
  std::string bannerCount() const {
    engine::Node* banner = piece(LevelBanners::kLevelBannerTag);
    if (!banner) return "";
    for (engine::Node* child : banner->getChildren()) {
      auto* label = dynamic_cast<engine::LabelBMFont*>(child);
      // The label has no tag, so it is found by type and by text starting with " X"; a missing
      // banner or label gives "", which fails the comparison in the test.
      if (label && label->getString().rfind(" X", 0) == 0) return label->getString();
    }
    return "";
  }

  engine::Layer* board = nullptr;  // owned by the scene
};

}  // namespace

TEST_F(LevelBannersTest, OrdinaryLevelShowsTheReadyPictureAndTheBanner) {
  // The two numbers differ so that the label shows which one it takes: 13, the last.
  LevelBanners::showLevelIntroduction(board, nullptr, false, 12, 13);
  EXPECT_NE(piece(LevelBanners::kReadyPictureTag), nullptr);
  EXPECT_EQ(piece(LevelBanners::kBossWarningTag), nullptr);
  ASSERT_NE(piece(LevelBanners::kLevelBannerTag), nullptr);
  EXPECT_EQ(bannerCount(), " X  13");
  EXPECT_EQ(recorder()->timesPlayed("ready.mp3"), 1);
  EXPECT_EQ(recorder()->timesPlayed("shaking2.mp3"), 0);

  // The banner starts off the right edge, stays at the centre, and leaves by the left edge.
  engine::Node* banner = piece(LevelBanners::kLevelBannerTag);
  EXPECT_GT(banner->getPosition().x, 320.0f);
  seconds(2.5f);
  EXPECT_NEAR(banner->getPosition().x, 160.0f, 1.0f);
  EXPECT_FLOAT_EQ(piece(LevelBanners::kReadyPictureTag)->getScale(), 1.0f);
  seconds(1.0f);  // 3.5 s: the ready picture has faded out and gone
  EXPECT_EQ(piece(LevelBanners::kReadyPictureTag), nullptr);
  seconds(2.2f);  // 5.7 s: the banner too
  EXPECT_EQ(piece(LevelBanners::kLevelBannerTag), nullptr);
}

TEST_F(LevelBannersTest, BossLevelShowsTheWarningInsteadOfTheReadyPicture) {
  LevelBanners::showLevelIntroduction(board, nullptr, true, 5, 6);
  EXPECT_EQ(piece(LevelBanners::kReadyPictureTag), nullptr);
  ASSERT_NE(piece(LevelBanners::kBossWarningTag), nullptr);
  EXPECT_NE(piece(LevelBanners::kLevelBannerTag), nullptr);
  EXPECT_EQ(recorder()->timesPlayed("shaking2.mp3"), 1);
  EXPECT_EQ(recorder()->timesPlayed("ready.mp3"), 1);
  seconds(2.0f);
  EXPECT_FLOAT_EQ(piece(LevelBanners::kBossWarningTag)->getScale(), 1.0f);
  // 5.0 s in all, past the 4.7 s that the three phases add up to.
  seconds(3.0f);  // grown 1.2 s, stayed 3 s, shrunk 0.5 s
  EXPECT_EQ(piece(LevelBanners::kBossWarningTag), nullptr);
}

TEST_F(LevelBannersTest, GameOverPictureBlinksThreeTimesAndGoes) {
  LevelBanners::showGameOverPicture(board, nullptr);
  EXPECT_EQ(recorder()->timesPlayed("missionFail.mp3"), 1);
  engine::Node* picture = piece(LevelBanners::kGameOverPictureTag);
  ASSERT_NE(picture, nullptr);
  // Each blink lasts 1 s and is brightest halfway: 0 at the start, 255 at 0.5 s and again at 2.5
  // s. Three blinks end at 3.0 s, so the picture is gone by the last check at 3.1 s.
  EXPECT_EQ(picture->getOpacity(), 0);
  seconds(0.5f);
  EXPECT_EQ(picture->getOpacity(), 255);
  seconds(0.5f);  // 1.0 s: the end of the first blink
  EXPECT_LT(picture->getOpacity(), 20);
  seconds(1.5f);  // 2.5 s: inside the third blink
  EXPECT_EQ(picture->getOpacity(), 255);
  seconds(0.6f);
  EXPECT_EQ(piece(LevelBanners::kGameOverPictureTag), nullptr);
}

TEST(LevelBannersShine, SweepDelays) {
  struct Row {
    int sweep, x, y;
    float delay;
  };
  // Sweeps 0 and 1 run along the diagonal at 0.05 s a step, from opposite corners: (11 + 12) *
  // 0.05 = 1.15. Sweep 2 goes by column, 11 * 0.07 = 0.77, and sweep 3 by row down from 12, 12 *
  // 0.07 = 0.84.
  const Row rows[] = {
      {0, 0, 0, 0.0f},  {0, 11, 12, 1.15f}, {1, 11, 12, 0.0f}, {1, 0, 0, 1.15f},
      {2, 0, 7, 0.0f},  {2, 11, 0, 0.77f},  {3, 5, 12, 0.0f},  {3, 5, 0, 0.84f},
  };
  for (const Row& r : rows) {
    EXPECT_NEAR(LevelBanners::shineDelay(r.sweep, r.x, r.y), r.delay, 1e-5)
        << r.sweep << " " << r.x << "," << r.y;
  }
}

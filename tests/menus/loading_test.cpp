// The loading scene: its eleven preload ticks behind the bar, the fade and the main menu after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZQFramework.x5/ZQProgressBar.h"
#include "menus_fixture.h"
#include "screens/Loading.h"
#include "screens/MainMenu.h"

namespace menus_test {
namespace {

using LoadingTest = MenusTest;

std::vector<std::string> preloads() {
  std::vector<std::string> names;
  for (const auto& call : engine::AudioEngine::sharedEngine()->recordingBackend()->calls()) {
    if (call.op == engine::RecordingAudioBackend::Op::PreloadEffect) names.push_back(call.name);
  }
  return names;
}

TEST_F(LoadingTest, PreloadsTheEffectsInTenTicksThenFadesIntoTheMenu) {
  launch();
  frames(1);
  Loading* loading = find<Loading>();
  ASSERT_NE(loading, nullptr);
  ASSERT_NE(loading->loadingBar(), nullptr);
  leveldoc::LevelSprite* cover = named(loading, "fadeOut");
  ASSERT_NE(cover, nullptr);

  // Ticks come every 0.01 s, so at 60 frames a second one per frame, from the first frame on.
  EXPECT_EQ(loading->loadStep(), 1);
  std::vector<float> bar = {loading->loadingBar()->targetValue()};
  while (loading->loadStep() < Loading::kFadeStep) {
    frames(1);
    bar.push_back(loading->loadingBar()->targetValue());
    ASSERT_FALSE(cover->isVisible()) << "the cover shows before the preloads are done";
    ASSERT_LT(bar.size(), 20u);
  }
  ASSERT_EQ(bar.size(), 10u);
  for (size_t i = 0; i < bar.size(); ++i) EXPECT_NEAR(bar[i], 0.1f * (i + 1), 1e-4) << i;
  const std::vector<std::string> expected = {
      "UIClick.mp3",     "gemClear2-1.mp3",     "gemClear2-2.mp3", "gemClear2-3.mp3",
      "gemClear2-4.mp3", "scoreTick1.mp3",      "gemClear5.mp3",   "stDialog1.mp3",
      "gemDrop2.mp3",    "shaking2.mp3",        "laserCharge3.mp3", "ufoBomb8.mp3",
      "ufoHit1.mp3",     "LevelCompleted2.mp3", "missionFail.mp3", "ready.mp3",
      "spark.mp3"};
  EXPECT_EQ(preloads(), expected);
  for (const std::string& name : expected) EXPECT_TRUE(recorder()->isPreloaded(name)) << name;

  // The eleventh tick shows the cover, transparent, at the screen's middle and fades it in.
  frames(1);
  EXPECT_TRUE(cover->isVisible());
  EXPECT_LT(cover->getOpacity(), 40);
  EXPECT_FLOAT_EQ(cover->getPosition().x, 160);
  EXPECT_FLOAT_EQ(cover->getPosition().y, 240);
  seconds(0.5f);
  EXPECT_NE(find<Loading>(), nullptr) << "the menu came before the fade ended";
  EXPECT_GT(cover->getOpacity(), 180);
  seconds(0.2f);
  EXPECT_EQ(find<Loading>(), nullptr);
  EXPECT_NE(find<MainMenu>(), nullptr);
}

TEST_F(LoadingTest, TheBarKeepsGoingUpUntilTheMenuTakesOver) {
  launch();
  frames(1);
  Loading* loading = find<Loading>();
  ASSERT_NE(loading, nullptr);
  frames(20);  // ten preloads, the fade's tick and ten more
  EXPECT_EQ(loading->loadStep(), 21);
  EXPECT_GE(loading->loadingBar()->targetValue(), 1.0f);
}

}  // namespace
}  // namespace menus_test

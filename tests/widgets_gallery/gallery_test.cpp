// The widget gallery (document "widgets", scene WidgetGalleryScene) driven as a player would:
// touches at design points, frames of 1/60 s, and what the screen then shows and plays.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "ZQFramework.x5/LHAbstractClass.h"
#include "ZQFramework.x5/ZQButton.h"
#include "ZQFramework.x5/ZQItemCounter.h"
#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "ZQFramework.x5/ZQLabelTTF.h"
#include "ZQFramework.x5/ZQProgressBar.h"
#include "ZQFramework.x5/ZQProgressMeter.h"
#include "ZQFramework.x5/ZQProgressRadial.h"
#include "ZQFramework.x5/ZQProgressTimer.h"
#include "ZQFramework.x5/ZQScoreCounter.h"
#include "ZQFramework.x5/ZQSlideBar.h"
#include "ZQFramework.x5/ZQSwitchButton.h"
#include "ZQFramework.x5/ZQTableView.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "dev/WidgetGalleryCells.h"
#include "dev/WidgetGalleryDialog.h"
#include "dev/WidgetGalleryScene.h"
#include "engine/scene.h"
#include "support/headless_framework.h"
#include "support/log_capture.h"

namespace {

using engine::Vec2;

// Design points of the gallery's document.
const Vec2 kScoreButton(36, 400), kItemsButton(96, 400), kMeterButton(156, 400),
    kBatteryButton(216, 400), kSwitch(276, 400), kDialogButton(248, 222), kYes(216, 200);

class GalleryTest : public HeadlessFrameworkTest {
 protected:
  void SetUp() override {
    resetFramework(kPhone, {LUMIGRID_RESOURCES_DIR});
    engine::Scene* scene = WidgetGalleryScene::scene();
    gallery = dynamic_cast<WidgetGalleryScene*>(scene->getChildren().front());
    runScene(scene);  // widgets register their touch observers on their first frame
  }
  void TearDown() override { forgetScreens(); }

  // A press and release within one frame.
  static void tap(Vec2 p) {
    down(p);
    up(p);
  }

  template <class Widget>
  Widget* widget(const std::string& name) const {
    return dynamic_cast<Widget*>(gallery->levelLoader()->spriteWithUniqueName(name));
  }
  // Frames until the status line changes (at most `limit`); -1 when it does not.
  int framesUntilStatusChanges(int limit) const {
    const std::string before = gallery->status();
    for (int i = 1; i <= limit; ++i) {
      frames(1);
      if (gallery->status() != before) return i;
    }
    return -1;
  }

  LogCapture log;
  WidgetGalleryScene* gallery = nullptr;  // owned by the running scene
};

TEST_F(GalleryTest, HoldsOneOfEachWidgetWithItsRecordAndTwentyRows) {
  ASSERT_NE(gallery, nullptr);
  // Tag -> the record class its widget reads; every widget of the document has its record.
  const std::vector<std::pair<int, std::string>> kinds = {
      {1, "LHButton"},       {2, "LHSwitchButton"}, {3, "LHSlideBar"},      {4, "LHLabelBMFont"},
      {5, "LHLabelTTF"},     {6, "LHTableView"},    {7, "LHScoreCounter"},  {8, "LHProgressBar"},
      {9, "LHProgressTimer"}, {10, "LHProgressMeter"}, {11, "LHProgressRadial"},
      {12, "LHItemCounter"}};
  for (const auto& [tag, recordClass] : kinds) {
    const auto sprites = gallery->levelLoader()->spritesWithTag(tag);
    ASSERT_FALSE(sprites.empty()) << "no widget with tag " << tag;
    for (leveldoc::LevelSprite* sprite : sprites) {
      auto* record = dynamic_cast<LHAbstractClass*>(sprite->record());
      ASSERT_NE(record, nullptr) << sprite->uniqueName();
      EXPECT_EQ(record->className(), recordClass) << sprite->uniqueName();
    }
  }
  // Nothing of the document is missing: no frame, font, sprite or key complained about.
  for (const std::string& line : log.lines) {
    EXPECT_EQ(line.find("missing"), std::string::npos) << line;
    EXPECT_EQ(line.find("not found"), std::string::npos) << line;
    EXPECT_EQ(line.find("no widget"), std::string::npos) << line;
  }

  auto* table = widget<ZQTableView>("g_table");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->getDataSource()->noOfCells(), WidgetGalleryCells::kRowCount);
  EXPECT_EQ(table->container()->getContentSize().height, 20 * WidgetGalleryCells::kRowHeight);
  // The first row at the top of the 130-point view.
  EXPECT_FLOAT_EQ(table->contentOffset().y, -(720.0f - 130.0f));
  EXPECT_EQ(gallery->status(), "Tap, drag, slide and scroll");
}

// The press and release table on the gallery's buttons: shrink on press, a release far away
// still clicks after the rebound, the click lock keeps a second button dead meanwhile, and the
// disabled button waits for the switch.
TEST_F(GalleryTest, ButtonsWalkThePressReleaseTable) {
  auto* scoreButton = widget<ZQButton>("g_btnScore");
  auto* score = widget<ZQScoreCounter>("g_score");
  auto* items = widget<ZQItemCounter>("g_items");
  auto* battery = widget<ZQButton>("g_btnBattery");
  ASSERT_TRUE(scoreButton && score && items && battery);

  down(kScoreButton);
  frames(6);
  EXPECT_NEAR(scoreButton->getScaleX(), 0.9f, 1e-4f);  // DownEffect 7 over 0.1 s
  move(Vec2(200, 60));                                  // dragged away over the table
  up(Vec2(300, 20));                                    // and lifted elsewhere
  EXPECT_TRUE(ZQButton::isClickLocked());
  EXPECT_EQ(recorder()->timesPlayed("UIClick.mp3"), 1);

  // During the 0.3 s rebound the stars button is dead: no grey, no click.
  frames(5);
  tap(kItemsButton);
  EXPECT_EQ(widget<ZQButton>("g_btnItems")->getColor(), ZQButton::kWhite);
  EXPECT_EQ(score->targetValue(), 0);
  frames(14);
  EXPECT_EQ(score->targetValue(), WidgetGalleryScene::kScoreStep);  // the click, after 0.3 s
  EXPECT_FALSE(ZQButton::isClickLocked());
  EXPECT_NEAR(scoreButton->getScaleX(), 1.0f, 1e-4f);
  EXPECT_EQ(items->value(), 2);  // the stars button's touch never counted

  // The roll: ten ticks of 0.1 s to 1,234, the arrival reported once on the eleventh.
  EXPECT_NEAR(framesUntilStatusChanges(120), 66, 1);  // 1.1 s
  EXPECT_EQ(gallery->status(), "Score arrived at 1,234");
  EXPECT_EQ(recorder()->timesPlayed("scoreTick1.mp3"), 10);
  frames(30);
  EXPECT_EQ(gallery->status(), "Score arrived at 1,234");

  // Disabled (grey) until the switch is on.
  EXPECT_EQ(battery->getColor(), ZQButton::kGreyTint);
  tap(kBatteryButton);
  frames(70);
  EXPECT_FLOAT_EQ(widget<ZQProgressBar>("g_battery")->targetValue(), 0.25f);
  tap(kSwitch);
  EXPECT_TRUE(widget<ZQSwitchButton>("g_switch")->status());
  EXPECT_TRUE(battery->isEnabled());
  EXPECT_EQ(battery->getColor(), ZQButton::kWhite);
  tap(kBatteryButton);
  frames(61);  // the bob: 1.0 s
  EXPECT_FLOAT_EQ(widget<ZQProgressBar>("g_battery")->targetValue(), 0.5f);
}

// What the other buttons drive: one star more, the bar refilled and decaying with a report per
// loss, the needle and the sweep moving on.
TEST_F(GalleryTest, CountersAndGaugesFollowTheirButtons) {
  auto* items = widget<ZQItemCounter>("g_items");
  auto* bar = widget<ZQProgressBar>("g_bar");
  auto* meter = widget<ZQProgressMeter>("g_meter");
  auto* radial = widget<ZQProgressRadial>("g_radial");
  ASSERT_TRUE(items && bar && meter && radial);

  tap(kItemsButton);
  frames(22);  // the jelly: 0.35 s
  EXPECT_EQ(items->value(), 3);
  EXPECT_EQ(widget<ZQLabelBMFont>("g_capItems")->getString(), "STARS 3/4");
  EXPECT_FLOAT_EQ(bar->targetValue(), 1.0f);
  EXPECT_EQ(recorder()->timesPlayed("spark.mp3"), 1);
  // 0.02 per frame up to full, then 0.005 off the target every second frame.
  frames(60);
  EXPECT_FLOAT_EQ(bar->shownValue(), bar->targetValue());
  EXPECT_LT(bar->targetValue(), 1.0f);
  const float before = bar->targetValue();
  frames(20);
  EXPECT_NEAR(before - bar->targetValue(), 10 * 0.005f, 1e-4f);

  tap(kMeterButton);
  frames(61);  // the wiggle: 1.0 s
  EXPECT_FLOAT_EQ(meter->value(), 0.5f);
  EXPECT_FLOAT_EQ(radial->targetValue(), 0.5f);
  frames(31);  // the needle's bounce takes 0.5 s: -120 + 240 x 0.5
  EXPECT_NEAR(meter->getRotation(), 0.0f, 1e-3f);
  // The button breathes again after its wiggle.
  frames(30);
  EXPECT_NE(widget<ZQButton>("g_btnMeter")->getScaleX(), 1.0f);
}

TEST_F(GalleryTest, SlideBarsReportTheReleasedPlaceInBothDirections) {
  auto* music = widget<ZQSlideBar>("g_slideMusic");
  auto* sfx = widget<ZQSlideBar>("g_slideSfx");
  ASSERT_TRUE(music && sfx);
  // Stops 9 points inside each bar: music 17 .. 149, sound 171 .. 303.
  EXPECT_FLOAT_EQ(music->leftStop(), 17);
  EXPECT_FLOAT_EQ(sfx->rightStop(), 303);
  EXPECT_NEAR(music->knob()->getPositionX(), 17 + 132 * 0.8f, 1e-3f);
  EXPECT_NEAR(sfx->knob()->getPositionX(), 303 - 132 * 0.3f, 1e-3f);

  const Vec2 musicKnob = music->knob()->getPosition();
  down(musicKnob);
  move(Vec2(-40, 170));  // past the left end: the knob stops at its stop
  EXPECT_FLOAT_EQ(music->knob()->getPositionX(), 17);
  EXPECT_EQ(gallery->status(), "Tap, drag, slide and scroll");  // nothing before the release
  up(Vec2(-40, 170));
  EXPECT_EQ(gallery->status(), "Music 0 %");

  // Direction 1: the left stop is the full value; the middle is a half either way.
  down(sfx->knob()->getPosition());
  up(Vec2(100, 170));
  EXPECT_EQ(gallery->status(), "Sound 100 %");
  EXPECT_FLOAT_EQ(sfx->value(), 1.0f);
  down(sfx->knob()->getPosition());
  up(Vec2(237, 170));
  EXPECT_EQ(gallery->status(), "Sound 50 %");
}

// The 20 rows in their 280 x 130 view: a move under 15 points keeps the list still and the arrow
// clicks; a drag stops 13 points (10 %) past the end and bounces back; a fling glides losing 5 %
// a frame.
TEST_F(GalleryTest, TableKeepsItsThresholdBounceAndFling) {
  auto* table = widget<ZQTableView>("g_table");
  ASSERT_NE(table, nullptr);
  const float top = -590;  // row 1 at the top of the view
  // Row 1's arrow: the view's bottom is at y 5, row 1 spans 99 .. 135.
  down(Vec2(268, 117));
  move(Vec2(268, 103));
  up(Vec2(268, 103));
  EXPECT_FLOAT_EQ(table->contentOffset().y, top);
  EXPECT_EQ(gallery->status(), "Row 1 picked");

  // Pull the first row down, past the end.
  down(Vec2(100, 100));
  move(Vec2(100, 60));
  move(Vec2(100, 10));
  EXPECT_FLOAT_EQ(table->contentOffset().y, top - 13);
  up(Vec2(100, 10));
  frames(10);
  EXPECT_FLOAT_EQ(table->contentOffset().y, top);

  // A fling upwards: 20 points a frame, then 95 % of the last each frame.
  down(Vec2(100, 40));
  for (float y = 60; y <= 100; y += 20) {
    frames(1);
    move(Vec2(100, y));
  }
  up(Vec2(100, 100));
  std::vector<float> offsets{table->contentOffset().y};
  while (table->isGliding() && offsets.size() < 200) {
    frames(1);
    offsets.push_back(table->contentOffset().y);
  }
  ASSERT_GT(offsets.size(), 10u);
  EXPECT_NEAR(offsets[1] - offsets[0], 20.0f, 1e-3f);
  EXPECT_NEAR((offsets[3] - offsets[2]) / (offsets[2] - offsets[1]), 0.95f, 1e-3f);
  // 20 x 0.95^n drops to 1 point after 59 frames; the list stayed in range.
  EXPECT_EQ(offsets.size() - 1, 59u);
  EXPECT_LE(offsets.back(), 0.0f);
}

// The dialog over the gallery: opened by the blinking button, the gallery dead and swallowed
// under it, YES closes it sliding down and the gallery hears the answer, then wakes.
TEST_F(GalleryTest, DialogDeadensTheGalleryUntilItHasSlidOut) {
  auto* opener = widget<ZQButton>("g_btnDialog");
  auto* pressed = widget<leveldoc::LevelSprite>("g_btnDialogDown");
  ASSERT_TRUE(opener && pressed);
  EXPECT_FALSE(pressed->isVisible());
  down(kDialogButton);
  EXPECT_FALSE(opener->isVisible());
  EXPECT_TRUE(pressed->isVisible());
  up(kDialogButton);
  EXPECT_TRUE(opener->isVisible());
  EXPECT_FALSE(pressed->isVisible());
  EXPECT_NEAR(framesUntilStatusChanges(60), 36, 1);  // the blink: 0.6 s, then the click
  EXPECT_EQ(gallery->status(), "A dialog is open: the gallery waits");
  WidgetGalleryDialog* dialog = nullptr;
  for (engine::Node* child : gallery->getChildren()) {
    if (auto* found = dynamic_cast<WidgetGalleryDialog*>(child)) dialog = found;
  }
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(gallery->isGUIEnabled());

  // The gallery's button and switch hear nothing now.
  frames(31);
  tap(kScoreButton);
  tap(kSwitch);
  frames(30);
  EXPECT_EQ(widget<ZQScoreCounter>("g_score")->targetValue(), 0);
  EXPECT_FALSE(widget<ZQSwitchButton>("g_switch")->status());

  // YES: the jelly (0.35 s), the slide down (0.6 s), then the answer; gone a frame later.
  tap(kYes);
  const int closedAfter = framesUntilStatusChanges(120);
  EXPECT_NEAR(closedAfter, 57, 1);
  EXPECT_EQ(gallery->status(), "Dialog closed with YES");
  EXPECT_FALSE(gallery->isGUIEnabled());
  frames(1);
  for (engine::Node* child : gallery->getChildren()) {
    EXPECT_EQ(dynamic_cast<WidgetGalleryDialog*>(child), nullptr);
  }
  EXPECT_TRUE(gallery->isGUIEnabled());
  tap(kScoreButton);
  frames(20);
  EXPECT_EQ(widget<ZQScoreCounter>("g_score")->targetValue(), WidgetGalleryScene::kScoreStep);
}

// The walk-through script in the host, as a developer runs it: the whole run goes through, a shot
// every 10 frames, and the row the script picks reaches the table.
TEST(GalleryWalkthrough, RunsInTheHostWithAShotEveryTenFrames) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("lumigrid-gallery-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  // In the sanitizer build the whole host run is leak-checked too (the test environment's options).
  const std::string command = std::string(LUMIGRID_HOST_EXE) +
                              " --headless --scene widgets --frames 600 --seed 1 --data-dir " +
                              (folder / "data").string() + " --input " LUMIGRID_TEST_FIXTURES_DIR
                              "/widgets_gallery/walkthrough.txt --screenshot-every 10 " +
                              (folder / "shots").string() + " > " + (folder / "log").string() +
                              " 2>&1";
  std::filesystem::create_directories(folder);
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << command;
  EXPECT_EQ(WEXITSTATUS(status), 0) << command;

  int shots = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "shots")) {
    if (entry.path().extension() == ".png" && entry.file_size() > 0) ++shots;
  }
  EXPECT_EQ(shots, 60);
  std::ifstream logFile(folder / "log");
  std::stringstream text;
  text << logFile.rdbuf();
  EXPECT_NE(text.str().find("Table Clicked index 12 sprite g_rowPick cell row12 table g_table "
                            "Click->1()"),
            std::string::npos)
      << text.str();
  std::filesystem::remove_all(folder);
}

}  // namespace

// Buttons and switches driven by touches at design points, walking the state table of ZQButton.h.
#include <gtest/gtest.h>

#include "ZQFramework.x5/ZQButton.h"
#include "ZQFramework.x5/ZQSwitchButton.h"
#include "widgets_fixture.h"

namespace widgets_test {
namespace {

using engine::Vec2;

class ButtonsTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    layer = openScreen<RecordingLayer>(scene, "buttons");
    ASSERT_NE(layer->levelLoader(), nullptr);
  }
  leveldoc::LevelSprite* sprite(const std::string& name) const {
    return layer->levelLoader()->spriteWithUniqueName(name);
  }
  ZQButton* button(const std::string& name) const { return dynamic_cast<ZQButton*>(sprite(name)); }
  // Where each button of buttons.plhs sits (100 x 42 points each).
  static Vec2 at(const std::string& name) {
    static const std::map<std::string, Vec2> places = {
        {"b_plain", {60, 440}},  {"b_jelly", {180, 440}}, {"b_wiggle", {60, 380}},
        {"b_shrink", {180, 380}}, {"b_down", {60, 320}},   {"b_grey", {180, 320}},
        {"b_norecord", {60, 260}}, {"b_bad", {180, 260}},  {"b_blink", {60, 200}},
        {"b_bob", {180, 200}},    {"b_hidden", {60, 140}}, {"b_swap", {180, 140}},
        {"s_music", {60, 60}},    {"s_lonely", {180, 60}}};
    return places.at(name);
  }
  static void tapOn(const std::string& name) { tap(at(name).x, at(name).y); }

  RecordingLayer* layer = nullptr;  // owned by the scene
};

TEST_F(ButtonsTest, RecordsConfigureTheButtons) {
  ZQButton* shrink = button("b_shrink");
  ASSERT_NE(shrink, nullptr);
  EXPECT_EQ(shrink->downEffect(), 7u);
  EXPECT_EQ(shrink->clickedEffect(), 8u);
  EXPECT_EQ(shrink->delegate(), static_cast<ZQButtonDelegate*>(layer));
  EXPECT_TRUE(shrink->isEnabled());
  EXPECT_TRUE(shrink->swallowsTouches());
  // Down and disabled pictures are hidden once the buttons are set up.
  EXPECT_FALSE(sprite("b_downLook")->isVisible());
  EXPECT_FALSE(sprite("b_swapLook")->isVisible());
  EXPECT_FALSE(ZQButton::isClickLocked());
}

// idle -> pressed -> (release at once) -> idle, reporting during the release itself.
TEST_F(ButtonsTest, PlainButtonClicksOnReleaseWithItsSound) {
  down(60, 440);
  EXPECT_TRUE(layer->heard.empty());
  up(60, 440);
  EXPECT_EQ(layer->heard, std::vector<std::string>{"click b_plain"});
  EXPECT_EQ(recorder()->timesPlayed("UIClick.mp3"), 1);
  EXPECT_FALSE(ZQButton::isClickLocked());
}

TEST_F(ButtonsTest, PressDraggedAwayAndReleasedElsewhereStillClicks) {
  down(60, 440);
  move(200, 100);
  move(300, 20);
  up(300, 20);
  EXPECT_EQ(layer->count("click b_plain"), 1);
  // A touch that begins outside every button clicks nothing.
  tap(300, 20);
  EXPECT_EQ(layer->heard.size(), 1u);
}

// pressed -> releasing (jelly, 0.35 s, lock held) -> idle with the report.
TEST_F(ButtonsTest, JellyReportsAfterItsAnimationAndHoldsTheLock) {
  tapOn("b_jelly");
  EXPECT_TRUE(layer->heard.empty());
  EXPECT_TRUE(ZQButton::isClickLocked());
  frames(20);  // 0.333 s
  EXPECT_TRUE(layer->heard.empty());
  tapOn("b_plain");  // locked: no press, no release
  EXPECT_TRUE(layer->heard.empty());
  frames(2);
  EXPECT_EQ(layer->heard, std::vector<std::string>{"click b_jelly"});
  EXPECT_FALSE(ZQButton::isClickLocked());
  EXPECT_FLOAT_EQ(button("b_jelly")->getScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(button("b_jelly")->getScaleY(), 1.0f);
  tapOn("b_plain");
  EXPECT_EQ(layer->count("click b_plain"), 1);
}

TEST_F(ButtonsTest, AnimatedClickedEffectsReportAfterTheirLength) {
  struct Case {
    const char* name;
    int framesBefore;  // still silent after these frames
    int framesAfter;   // reported after these more
  };
  // Blink 0.6 s, bob 1.0 s, wiggle 1.0 s, rebound 0.3 s (after the press's shrink).
  for (const Case& c : {Case{"b_blink", 35, 2}, Case{"b_bob", 59, 2}, Case{"b_wiggle", 59, 2},
                        Case{"b_shrink", 17, 2}}) {
    SCOPED_TRACE(c.name);
    layer->heard.clear();
    tapOn(c.name);
    frames(c.framesBefore);
    EXPECT_TRUE(layer->heard.empty());
    // While one button's effect runs no other button takes a press.
    tapOn("b_plain");
    EXPECT_TRUE(layer->heard.empty());
    frames(c.framesAfter);
    EXPECT_EQ(layer->heard, std::vector<std::string>{std::string("click ") + c.name});
  }
  // Every effect ends where it began.
  EXPECT_FLOAT_EQ(button("b_wiggle")->getRotation(), 0.0f);
  EXPECT_FLOAT_EQ(button("b_bob")->getPositionY(), 200.0f);
  EXPECT_EQ(button("b_blink")->getOpacity(), 255);
}

TEST_F(ButtonsTest, ShrinkOnPressReboundsToFullSizeBeforeTheReport) {
  down(180, 380);
  frames(7);
  EXPECT_NEAR(button("b_shrink")->getScaleX(), 0.9f, 1e-5f);
  up(180, 380);
  frames(19);
  EXPECT_EQ(layer->count("click b_shrink"), 1);
  EXPECT_FLOAT_EQ(button("b_shrink")->getScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(button("b_shrink")->getScaleY(), 1.0f);
}

TEST_F(ButtonsTest, DownSpriteStandsInWhilePressed) {
  down(60, 320);
  EXPECT_FALSE(button("b_down")->isVisible());
  EXPECT_TRUE(sprite("b_downLook")->isVisible());
  up(60, 320);  // the hidden button still takes its release: its down sprite shows
  EXPECT_TRUE(button("b_down")->isVisible());
  EXPECT_FALSE(sprite("b_downLook")->isVisible());
  EXPECT_EQ(layer->count("click b_down"), 1);
}

TEST_F(ButtonsTest, CancelledPressRestoresTheLookWithoutAClick) {
  down(60, 320);
  touches()->touchesCancelled(0, Vec2(60, 320));
  EXPECT_TRUE(button("b_down")->isVisible());
  EXPECT_FALSE(sprite("b_downLook")->isVisible());
  EXPECT_TRUE(layer->heard.empty());
  tapOn("b_down");  // and it can be pressed again
  EXPECT_EQ(layer->count("click b_down"), 1);
}

TEST_F(ButtonsTest, GreyDownEffectTintsWhilePressed) {
  down(180, 320);
  EXPECT_EQ(button("b_grey")->getColor(), ZQButton::kGreyTint);
  up(180, 320);
  EXPECT_EQ(button("b_grey")->getColor(), ZQButton::kWhite);
  EXPECT_EQ(layer->count("click b_grey"), 1);
}

TEST_F(ButtonsTest, DisabledButtonIgnoresTouchesUntilEnabledAgain) {
  ZQButton* grey = button("b_grey");
  grey->setEnabled(false);
  EXPECT_EQ(grey->getColor(), ZQButton::kGreyTint);
  EXPECT_FALSE(grey->swallowsTouches());
  tapOn("b_grey");
  EXPECT_TRUE(layer->heard.empty());
  EXPECT_EQ(recorder()->timesPlayed("UIClick.mp3"), 0);
  // Every button of the loader accepts touches again; the look stays as it was.
  ZQButton::enableAllZQButtons(layer->levelLoader());
  EXPECT_EQ(grey->getColor(), ZQButton::kGreyTint);
  tapOn("b_grey");
  EXPECT_EQ(layer->count("click b_grey"), 1);
  ZQButton::disableAllZQButtons(layer->levelLoader());
  tapOn("b_plain");
  EXPECT_EQ(layer->heard.size(), 1u);
}

// EnableEffect 1 breathes and 2 hops, both forever, from the moment setEnabled(true) is called
// (never from the set-up); a press ends them where they are.
TEST_F(ButtonsTest, IdleAnimationsRunFromSetEnabledUntilAPress) {
  ZQButton* breathing = button("b_swap");  // EnableEffect 1 in its record
  ZQButton* hopping = button("b_plain");
  hopping->setEnableEffect(ZQButton::kEnableHopping);
  frames(60);
  EXPECT_FLOAT_EQ(breathing->getScaleX(), 1.0f);

  breathing->setEnabled(true);
  hopping->setEnabled(true);
  frames(18);  // the hop up: 15 points over 0.3 s
  EXPECT_NEAR(hopping->getPositionY(), 440 + 15, 1e-3f);
  frames(30);  // 0.8 s: breathed out
  EXPECT_NEAR(breathing->getScaleX(), 1.03f, 1e-4f);
  EXPECT_NEAR(breathing->getScaleY(), 0.97f, 1e-4f);
  frames(30);  // 1.3 s: the hop has bounced back down
  EXPECT_NEAR(hopping->getPositionY(), 440, 1e-3f);
  frames(18);  // 1.6 s: breathed in
  EXPECT_NEAR(breathing->getScaleX(), 0.97f, 1e-4f);
  EXPECT_NEAR(breathing->getScaleY(), 1.05f, 1e-4f);
  frames(48 + 48);  // and again
  EXPECT_NEAR(breathing->getScaleY(), 1.05f, 1e-4f);

  frames(10);  // in the middle of a hop
  down(at("b_plain").x, at("b_plain").y);
  const float stoppedAt = hopping->getPositionY();
  EXPECT_GT(stoppedAt, 440.5f);
  frames(60);
  EXPECT_FLOAT_EQ(hopping->getPositionY(), stoppedAt);
  up(at("b_plain").x, at("b_plain").y);
  EXPECT_EQ(layer->count("click b_plain"), 1);
}

TEST_F(ButtonsTest, DisabledLooks) {
  button("b_hidden")->setEnabled(false);
  EXPECT_FALSE(button("b_hidden")->isVisible());
  button("b_swap")->setEnabled(false);
  EXPECT_FALSE(button("b_swap")->isVisible());
  EXPECT_TRUE(sprite("b_swapLook")->isVisible());
  // Enabling brings the button back, hides its stand-in and starts the breathing idle effect.
  button("b_swap")->setEnabled(true);
  EXPECT_TRUE(button("b_swap")->isVisible());
  EXPECT_FALSE(sprite("b_swapLook")->isVisible());
  frames(48);  // 0.8 s: at the first breathing extreme
  EXPECT_NEAR(button("b_swap")->getScaleX(), 1.03f, 1e-4f);
  EXPECT_NEAR(button("b_swap")->getScaleY(), 0.97f, 1e-4f);
  // A press stops the idle animation.
  tapOn("b_swap");
  const float x = button("b_swap")->getScaleX();
  frames(10);
  EXPECT_FLOAT_EQ(button("b_swap")->getScaleX(), x);
  EXPECT_EQ(layer->count("click b_swap"), 1);
}

TEST_F(ButtonsTest, LayerWithItsGuiOffHasDeadButtons) {
  layer->ZQguiDisable();
  tapOn("b_plain");
  EXPECT_TRUE(layer->heard.empty());
  layer->ZQguiEnable();
  tapOn("b_plain");
  EXPECT_EQ(layer->count("click b_plain"), 1);
  layer->gameWillPause();
  tapOn("b_plain");
  EXPECT_EQ(layer->count("click b_plain"), 1);
}

TEST_F(ButtonsTest, UndefinedClickedEffectIsLoggedAndFreesTheLock) {
  tapOn("b_bad");
  EXPECT_TRUE(log.contains("ZQButton: undefined button clicked effect."));
  EXPECT_TRUE(layer->heard.empty());
  EXPECT_FALSE(ZQButton::isClickLocked());
  tapOn("b_plain");
  EXPECT_EQ(layer->count("click b_plain"), 1);
}

TEST_F(ButtonsTest, ButtonWithoutRecordIsLoggedAndInert) {
  EXPECT_TRUE(log.containsText("LHButton"));
  EXPECT_TRUE(log.containsText("b_norecord"));
  EXPECT_TRUE(log.contains("Or setup parameters and call initUserInfo"));
  tapOn("b_norecord");
  EXPECT_TRUE(layer->heard.empty());
  // Set up by code instead, it works.
  button("b_norecord")->initUserInfo();
  frames(1);
  tapOn("b_norecord");
  EXPECT_EQ(layer->count("click b_norecord"), 1);
}

TEST_F(ButtonsTest, ButtonRemovedDuringItsClickedEffectFreesTheLock) {
  tapOn("b_wiggle");
  EXPECT_TRUE(ZQButton::isClickLocked());
  button("b_wiggle")->removeFromParentAndCleanup(true);
  EXPECT_FALSE(ZQButton::isClickLocked());
  frames(70);
  EXPECT_TRUE(layer->heard.empty());
  tapOn("b_plain");
  EXPECT_EQ(layer->count("click b_plain"), 1);
}

TEST_F(ButtonsTest, SwitchTogglesReportsAndSoundsEvenWithTheGuiOff) {
  auto* music = dynamic_cast<ZQSwitchButton*>(sprite("s_music"));
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->status());
  EXPECT_TRUE(music->isVisible());
  EXPECT_FALSE(sprite("s_musicOff")->isVisible());
  layer->ZQguiDisable();
  tapOn("s_music");
  EXPECT_FALSE(music->status());
  EXPECT_FALSE(music->isVisible());
  EXPECT_TRUE(sprite("s_musicOff")->isVisible());
  tapOn("s_music");  // the off picture takes the touch while the switch is off
  EXPECT_TRUE(music->isVisible());
  EXPECT_EQ(layer->heard, (std::vector<std::string>{"switch s_music 0", "switch s_music 1"}));
  EXPECT_EQ(recorder()->timesPlayed("UIClick.mp3"), 2);
  // setStatus shows the state without a report.
  music->setStatus(false);
  EXPECT_EQ(layer->heard.size(), 2u);
  EXPECT_TRUE(sprite("s_musicOff")->isVisible());
}

TEST_F(ButtonsTest, SwitchesIgnoreTheClickLock) {
  tapOn("b_wiggle");
  tapOn("s_music");
  EXPECT_EQ(layer->count("switch s_music 0"), 1);
}

TEST_F(ButtonsTest, SwitchWithoutRecordIsLoggedAndInert) {
  EXPECT_TRUE(log.containsText("LHSwitchButton"));
  EXPECT_TRUE(log.containsText("s_lonely"));
  EXPECT_TRUE(log.containsText("Assert failed"));
  tapOn("s_lonely");
  EXPECT_TRUE(layer->heard.empty());
}

}  // namespace
}  // namespace widgets_test

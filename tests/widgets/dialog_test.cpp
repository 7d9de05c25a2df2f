// The dialog base: the opener paused and resumed, every unclaimed touch swallowed, the in and out
// styles with their timing, the background fade, removal on the frame after the report.
#include <gtest/gtest.h>

#include "ZQFramework.x5/ZQButton.h"
#include "ZQFramework.x5/ZQDialog.h"
#include "ZQFramework.x5/ZQSwitchButton.h"
#include "widgets_fixture.h"

namespace widgets_test {
namespace {

using engine::Vec2;

// A yes/no dialog on dialog.plhs; its buttons close it with the configured style and delay.
class YesNoDialog : public ZQDialog {
 public:
  static YesNoDialog* initWithTarget(engine::Ref* target, engine::SelCallFuncO selector) {
    return createWithTarget<YesNoDialog>(target, selector);
  }
  void setupDialog() override { loadLevel("dialog"); }
  void ZQButtonClickedForUniqueName(std::string name) override {
    if (closing) return;  // one close per dialog
    closing = true;
    closeDialogWithZQButton(ZQRefString::create(name), styleOut, delay);
  }
  int styleOut = ZQDialogStyleOutToBottom;
  float delay = 0;
  bool closing = false;
};

// The opener: a screen on buttons.plhs that writes down what its dialog reports.
class Opener : public RecordingLayer {
 public:
  void dialogClosed(engine::Ref* name) {
    auto* text = dynamic_cast<ZQRefString*>(name);
    heard.push_back("closed " + (text ? text->getString() : std::string("?")));
    closedAtFrame = engine::Director::sharedDirector()->getTotalFrames();
  }
  unsigned long closedAtFrame = 0;
};

class DialogTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    opener = createNode<Opener>();
    opener->loadLevel("buttons");
    scene->addChild(opener);
    frames(1);
  }
  YesNoDialog* open(int styleIn) {
    YesNoDialog* dialog =
        YesNoDialog::initWithTarget(opener, callfuncO_selector(Opener::dialogClosed));
    opener->addChild(dialog, ZQDialog::kDialogZOrder);
    dialog->playStyleIn(styleIn);
    frames(1);
    return dialog;
  }
  static leveldoc::LevelSprite* in(ZQDialog* dialog, const std::string& name) {
    return dialog->levelLoader()->spriteWithUniqueName(name);
  }

  Opener* opener = nullptr;  // owned by the scene
};

TEST_F(DialogTest, OpenerIsPausedAndItsButtonsDeadWhileTheDialogIsUp) {
  YesNoDialog* dialog = open(ZQDialogStyleInNone);
  EXPECT_EQ(opener->heard, std::vector<std::string>{"pause"});
  EXPECT_FALSE(opener->isGUIEnabled());
  frames(30);
  tap(60, 440);  // the opener's b_plain: nothing in the dialog lies there
  EXPECT_EQ(opener->count("click b_plain"), 0);
  // A switch ignores the GUI flag, so only the dialog's swallowing keeps it still.
  tap(60, 60);
  EXPECT_EQ(opener->count("switch s_music 0"), 0);
  EXPECT_TRUE(dynamic_cast<ZQSwitchButton*>(
                  opener->levelLoader()->spriteWithUniqueName("s_music"))->status());
  EXPECT_NE(dialog->getParent(), nullptr);
}

TEST_F(DialogTest, ButtonsOfTheDialogIgnoreTouchesWhileItComesIn) {
  YesNoDialog* dialog = open(ZQDialogStyleInFromBottom);
  EXPECT_LT(dialog->getPositionY(), -400.0f);
  frames(20);
  tap(100, 200);
  EXPECT_FALSE(dialog->closing);
  frames(10);  // 0.5 s in: arrived, GUI on
  EXPECT_EQ(dialog->getPosition(), Vec2(0, 0));
  EXPECT_TRUE(dialog->isGUIEnabled());
  tap(100, 200);
  EXPECT_TRUE(dialog->closing);
}

// A screen button switched off and on again while a dialog is up keeps its turn behind the
// dialog: the dialog's button over it still gets the tap, and so do the dialog's free parts.
TEST_F(DialogTest, AScreenButtonChangingStateUnderTheDialogStaysBehindIt) {
  auto* under = dynamic_cast<ZQButton*>(opener->levelLoader()->spriteWithUniqueName("b_plain"));
  ASSERT_NE(under, nullptr);
  under->setPosition(100, 200);  // right under the dialog's d_yes
  YesNoDialog* dialog = open(ZQDialogStyleInNone);
  frames(30);
  under->setEnabled(false);
  under->setEnabled(true);
  tap(100, 200);
  EXPECT_TRUE(dialog->closing);
}

TEST_F(DialogTest, StyleOutToBottomReportsAfterPointSixSecondsAndIsGoneOneFrameLater) {
  engine::RefPtr<YesNoDialog> dialog(open(ZQDialogStyleInNone));
  frames(30);
  tap(220, 200);  // d_no
  const unsigned long closedAt = director()->getTotalFrames();
  EXPECT_FALSE(dialog->isGUIEnabled());
  frames(35);
  EXPECT_EQ(opener->count("closed d_no"), 0);
  EXPECT_LT(dialog->getPositionY(), -300.0f);
  // The opener's buttons stay dead until the frame after the report.
  tap(60, 440);
  EXPECT_EQ(opener->count("click b_plain"), 0);
  frames(1);
  EXPECT_EQ(opener->count("closed d_no"), 1);
  EXPECT_EQ(opener->closedAtFrame - closedAt, 36u);  // 0.6 s
  EXPECT_NE(dialog->getParent(), nullptr);
  EXPECT_EQ(opener->count("resume"), 0);
  frames(1);
  EXPECT_EQ(dialog->getParent(), nullptr);
  EXPECT_EQ(opener->heard, (std::vector<std::string>{"pause", "closed d_no", "resume"}));
  EXPECT_TRUE(opener->isGUIEnabled());
  tap(60, 440);
  EXPECT_EQ(opener->count("click b_plain"), 1);
}

TEST_F(DialogTest, DelayKeepsTheLookBeforeSlidingOut) {
  YesNoDialog* dialog = open(ZQDialogStyleInNone);
  dialog->delay = 2.0f;
  frames(30);
  tap(100, 200);
  frames(119);
  EXPECT_EQ(dialog->getPosition(), Vec2(0, 0));
  frames(10);
  EXPECT_NE(dialog->getPosition(), Vec2(0, 0));
  EXPECT_EQ(opener->count("closed d_yes"), 0);
  frames(28);  // 2.0 + 0.6 s
  EXPECT_EQ(opener->count("closed d_yes"), 1);
}

TEST_F(DialogTest, StyleOutNoneClosesAtOnceWhateverTheDelay) {
  YesNoDialog* dialog = open(ZQDialogStyleInNone);
  dialog->styleOut = ZQDialogStyleOutNone;
  dialog->delay = 2.0f;
  frames(30);
  tap(100, 200);
  EXPECT_EQ(opener->count("closed d_yes"), 1);
  frames(1);
  EXPECT_EQ(opener->count("resume"), 1);
}

TEST_F(DialogTest, OutStylesMoveByTheScreenOrZoomAway) {
  struct Case {
    int style;
    int frames;
    Vec2 position;
    float scale;
  };
  for (const Case& c : {Case{ZQDialogStyleOutToTop, 30, {0, 480}, 1},
                        Case{ZQDialogStyleOutToLeft, 30, {-320, 0}, 1},
                        Case{ZQDialogStyleOutToRight, 30, {320, 0}, 1},
                        Case{ZQDialogStyleOutZoom, 30, {0, 0}, 0}}) {
    SCOPED_TRACE(c.style);
    engine::RefPtr<YesNoDialog> dialog(open(ZQDialogStyleInNone));
    dialog->styleOut = c.style;
    frames(30);
    opener->heard.clear();
    tap(100, 200);
    frames(c.frames - 1);
    EXPECT_TRUE(opener->heard.empty());
    frames(1);  // the report comes in the frame the animation ends, at its end values
    EXPECT_EQ(opener->count("closed d_yes"), 1);
    EXPECT_NEAR(dialog->getPositionX(), c.position.x, 1e-3f);
    EXPECT_NEAR(dialog->getPositionY(), c.position.y, 1e-3f);
    EXPECT_NEAR(dialog->getScaleX(), c.scale, 1e-4f);
    frames(1);
    EXPECT_EQ(dialog->getParent(), nullptr);
  }
}

TEST_F(DialogTest, InStylesStartOffScreenAndArriveInHalfASecond) {
  struct Case {
    int style;
    Vec2 start;
    float scale;
  };
  for (const Case& c : {Case{ZQDialogStyleInFromBottom, {0, -480}, 1},
                        Case{ZQDialogStyleInFromTop, {0, 480}, 1},
                        Case{ZQDialogStyleInFromLeft, {-320, 0}, 1},
                        Case{ZQDialogStyleInFromRight, {320, 0}, 1},
                        Case{ZQDialogStyleInZoom, {0, 0}, 0}, Case{7, {0, 0}, 1}}) {
    SCOPED_TRACE(c.style);
    YesNoDialog* dialog =
        YesNoDialog::initWithTarget(opener, callfuncO_selector(Opener::dialogClosed));
    opener->addChild(dialog, ZQDialog::kDialogZOrder);
    dialog->playStyleIn(c.style);
    EXPECT_EQ(dialog->getPosition(), c.start);
    EXPECT_FLOAT_EQ(dialog->getScaleX(), c.scale);
    frames(30);
    EXPECT_NEAR(dialog->getPositionX(), 0, 1e-3f);
    EXPECT_NEAR(dialog->getPositionY(), 0, 1e-3f);
    EXPECT_NEAR(dialog->getScaleX(), 1, 1e-4f);
    dialog->removeFromParentAndCleanup(true);
  }
}

TEST_F(DialogTest, BackgroundFadesInAndOutOnALayerOfItsOwn) {
  YesNoDialog* dialog = open(ZQDialogStyleInFromTop);
  engine::Layer* background = dialog->backgroundLayer();
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->getParent(), opener);
  EXPECT_EQ(background->getZOrder(), ZQDialog::kDialogZOrder - 1);
  leveldoc::LevelSprite* bg = in(dialog, "bg");
  EXPECT_EQ(bg->getParent(), background);
  EXPECT_LT(bg->getOpacity(), 20);
  frames(30);
  EXPECT_EQ(bg->getOpacity(), 200);  // its own opacity from the document
  EXPECT_EQ(bg->getPosition(), Vec2(160, 240));  // it did not slide with the dialog
  engine::RefPtr<engine::Layer> keep(background);
  tap(100, 200);
  EXPECT_EQ(dialog->backgroundLayer(), nullptr);
  frames(15);
  EXPECT_GT(bg->getOpacity(), 0);
  frames(16);
  EXPECT_EQ(bg->getOpacity(), 0);
  EXPECT_EQ(keep->getParent(), nullptr);
}

TEST_F(DialogTest, UndefinedStyleOutIsLoggedAndClosesWithoutAnimation) {
  YesNoDialog* dialog = open(ZQDialogStyleInNone);
  dialog->styleOut = 9;
  frames(30);
  tap(100, 200);
  EXPECT_TRUE(log.containsText("undefined style out 9"));
  EXPECT_EQ(opener->count("closed d_yes"), 1);
  frames(1);
  EXPECT_TRUE(opener->isGUIEnabled());
}

TEST_F(DialogTest, StyleInWithoutParentIsLoggedAndStillRuns) {
  engine::RefPtr<YesNoDialog> dialog(
      YesNoDialog::initWithTarget(opener, callfuncO_selector(Opener::dialogClosed)));
  dialog->playStyleIn(ZQDialogStyleInFromLeft);
  EXPECT_TRUE(log.contains("Add Dialog dialog to it's parent before calling playStyleIn"));
  EXPECT_EQ(dialog->getPosition(), Vec2(-320, 0));
  EXPECT_EQ(dialog->backgroundLayer(), nullptr);
}

TEST_F(DialogTest, ADialogWithoutTargetClosesQuietly) {
  // Kept alive here: the removal releases the dialog's last other reference.
  engine::RefPtr<YesNoDialog> dialog(YesNoDialog::initWithTarget(nullptr, nullptr));
  scene->addChild(dialog.get(), ZQDialog::kDialogZOrder);
  dialog->playStyleIn(ZQDialogStyleInNone);
  dialog->styleOut = ZQDialogStyleOutNone;
  frames(31);
  tap(100, 200);
  frames(1);
  EXPECT_EQ(dialog->getParent(), nullptr);
  EXPECT_TRUE(opener->isGUIEnabled());
}

}  // namespace
}  // namespace widgets_test

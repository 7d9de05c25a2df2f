// The continue and yes/no dialogs over a screen: what they report to their opener, when, and that
// only the first answer counts.
#include <gtest/gtest.h>

#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "dialog_fixture.h"
#include "screens/GameContinueDialog.h"
#include "screens/GameOverDialog.h"
#include "screens/LevelOverDialog.h"
#include "screens/YNDialog.h"
#include "support/log_capture.h"

namespace dialogs_test {
namespace {

class SmallDialogsTest : public DialogTest {
 protected:
  template <class Dialog>
  Dialog* open(int styleIn) {
    Dialog* dialog = Dialog::initWithTarget(opener, closed());
    EXPECT_NE(dialog, nullptr);
    opener->addChild(dialog, ZQDialog::kDialogZOrder);
    dialog->playStyleIn(styleIn);
    return dialog;
  }
  engine::Vec2 buttonOf(ZQDialog* dialog, const std::string& name) {
    leveldoc::LevelSprite* sprite = dialog->levelLoader()->spriteWithUniqueName(name);
    EXPECT_NE(sprite, nullptr) << name;
    return sprite ? worldOf(sprite) : engine::Vec2{};
  }
  bool isOpen(ZQDialog* dialog) const {
    for (engine::Node* child : opener->getChildren()) {
      if (child == dialog) return true;
    }
    return false;
  }
};

TEST_F(SmallDialogsTest, ContinueDialogReportsEitherButtonAfterSlidingOutLeft) {
  for (const char* button : {"dl_btnContinue", "dl_btnNewGame"}) {
    SCOPED_TRACE(button);
    opener->names.clear();
    recorder()->clear();
    GameContinueDialog* dialog = open<GameContinueDialog>(ZQDialogStyleInFromRight);
    EXPECT_EQ(recorder()->timesPlayed("stDialog1.mp3"), 1);
    const int pauses = opener->pauses, resumes = opener->resumes;
    EXPECT_FALSE(opener->isGUIEnabled());

    // During the slide-in the buttons are dead.
    seconds(0.2f);
    tap(buttonOf(dialog, button));
    seconds(1.5f);
    EXPECT_TRUE(opener->names.empty());

    // Open: the click (0.3 s rebound), then 0.5 s to the left, then the report.
    tap(buttonOf(dialog, button));
    seconds(0.7f);
    EXPECT_TRUE(opener->names.empty());
    EXPECT_LT(dialog->getPositionX(), 0.0f);  // on its way out to the left
    seconds(0.2f);
    ASSERT_EQ(opener->names, std::vector<std::string>{button});
    EXPECT_EQ(recorder()->timesPlayed("stDialog1.mp3"), 2);
    frames(1);
    EXPECT_FALSE(isOpen(dialog));
    EXPECT_EQ(opener->pauses, pauses);
    EXPECT_EQ(opener->resumes, resumes + 1);
    EXPECT_TRUE(opener->isGUIEnabled());
  }
}

TEST_F(SmallDialogsTest, YesNoShowsItsQuestionAndTakesOnlyTheFirstAnswer) {
  YNDialog* dialog = open<YNDialog>(ZQDialogStyleInZoom);
  dialog->setMessage("Are you sure to\nstart a new game?");
  auto* message =
      dynamic_cast<ZQLabelBMFont*>(dialog->levelLoader()->spriteWithUniqueName("message"));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->getString(), "Are you sure to\nstart a new game?");
  ASSERT_NE(message->label(), nullptr);
  EXPECT_EQ(message->label()->getLineCount(), 2);
  seconds(0.6f);

  tap(buttonOf(dialog, "btnYes"));
  seconds(0.35f);  // the yes click (after its 0.3 s rebound) has started the slide down
  EXPECT_TRUE(dialog->isAnswered());
  tap(buttonOf(dialog, "btnNo"));
  dialog->ZQButtonClickedForUniqueName("btnNo");  // even a click that got through is ignored
  seconds(0.4f);
  EXPECT_TRUE(opener->names.empty());  // the slide down lasts 0.6 s: 0.9 s after the release
  EXPECT_LT(dialog->getPositionY(), 0.0f);
  seconds(0.2f);
  EXPECT_EQ(opener->names, std::vector<std::string>{"btnYes"});
  frames(1);
  EXPECT_FALSE(isOpen(dialog));
  seconds(1.0f);
  EXPECT_EQ(opener->names, std::vector<std::string>{"btnYes"});
}

TEST_F(SmallDialogsTest, AnyOtherYesNoButtonIsTheNoAnswer) {
  YNDialog* dialog = open<YNDialog>(ZQDialogStyleInZoom);
  seconds(0.6f);
  tap(buttonOf(dialog, "btnNo"));
  seconds(1.0f);
  EXPECT_EQ(opener->names, std::vector<std::string>{"btnNo"});
}

// A game installed without its dialog documents (or fonts and sheets) logs what is missing and
// goes on: no dialog crashes, the level-over counting still runs to its end.
TEST_F(SmallDialogsTest, DialogsWithoutTheirContentLogAndGoOn) {
  engine::FileUtils::sharedFileUtils()->setSearchPaths({LUMIGRID_TEST_FIXTURES_DIR "/none"});
  LogCapture log;
  player->statFinalScore = 700;
  player->statLevelSpecialTileEarned = 2;
  player->DBLastAwardDay = static_cast<int>((kToday + 12 * 3600) / 86400);
  open<GameContinueDialog>(ZQDialogStyleInFromRight);
  YNDialog* question = open<YNDialog>(ZQDialogStyleInZoom);
  question->setMessage("Are you sure to\nstart a new game?");
  opener->addChild(GameOverDialog::initWithTarget(opener, closed()), GameOverDialog::kZOrder);
  LevelOverDialog* counting = LevelOverDialog::initWithTarget(opener, closed());
  opener->addChild(counting, ZQDialog::kDialogZOrder);
  seconds(3.0f);
  EXPECT_EQ(counting->fsm()->getCurrentStateName(), LevelOverDialog::kContinueState);
  EXPECT_EQ(player->loadLocalLBScore(0), 700);  // the top ten is kept all the same
  for (const char* document : {"ng.plhs", "yn.plhs", "go.plhs", "lo.plhs"}) {
    EXPECT_TRUE(log.containsText(std::string(document) + ": level document not loaded"))
        << document;
  }
  EXPECT_TRUE(log.containsText("no label \"message\""));
  EXPECT_TRUE(log.containsText("no label \"go_score\""));
  EXPECT_TRUE(log.containsText("no table view \"lo_itemList\""));
}

}  // namespace
}  // namespace dialogs_test

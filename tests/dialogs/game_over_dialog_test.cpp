// The game-over dialog: the final score, the local top ten with its new entry, the celebration,
// the best score sent to the social network, the rating prompt rule and the closing button.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "ZQFramework.x5/ZQParticleFirework.h"
#include "ZQFramework.x5/ZQParticleRectStarTransition.h"
#include "ZQFramework.x5/ZQStorage.h"
#include "ZQFramework.x5/ZQString.h"
#include "dialog_fixture.h"
#include "engine/label_bmfont.h"
#include "screens/GameOverDialog.h"
#include "screens/RatingPrompt.h"

namespace dialogs_test {
namespace {

// Drives the game-over dialog through a profile prepared in advance. A typical test stores an
// optional top ten, sets the final score and level, opens the dialog on the fixture's opener, then
// advances simulated time and reads the rows, labels, particles or recorded host calls. Order
// matters: the profile must be complete before the dialog opens, because the new entry's place and
// the host calls are checked straight afterwards, with no frame run. Checks on animation depend on
// the total of the waits since opening, so changing one wait shifts the later ones in that test.
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kRed{255, 0, 0};

class GameOverDialogTest : public DialogTest {
 protected:
  // The game-over bookkeeping as the board runs it: final score and level.
  void endGame(int finalScore, int level) {
    // Must run before open(): the entry's place in the list is already decided when open()
    // returns, so figures set later would not be the ones placed.
    player->statFinalScore = finalScore;
    player->statGameLevel = level;
  }
  // Writes entries 0.. into the store as given, with levels 1.. and the date "2013-01-01".
  // Written key by key: offering equal scores one after another would place each above the
  // last, reversing their levels.
  static void storeTopTen(const std::vector<int>& scores) {
    ZQStorage* store = ZQStorage::sharedManager();
    for (size_t i = 0; i < scores.size(); ++i) {
      // Two digits with a leading zero, so the first entry's score is stored under
      // LOCAL_LB_SCORE_00 and the tenth's under LOCAL_LB_SCORE_09.
      const std::string index = ZQString::stringWithFormat("%02d", static_cast<int>(i));
      store->setIntForKey(scores[i], "LOCAL_LB_SCORE_" + index);
      store->setIntForKey(static_cast<int>(i) + 1, "LOCAL_LB_LEVEL_" + index);
      store->setStringForKey("2013-01-01", "LOCAL_LB_DATE_" + index);
    }
  }
  GameOverDialog* open() {
    GameOverDialog* dialog = GameOverDialog::initWithTarget(opener, closed());
    EXPECT_NE(dialog, nullptr);
    // No entry animation is started here, so the dialog stands at its final position from the
    // first frame; the closing test relies on this when it expects 0, 0 throughout.
    opener->addChild(dialog, GameOverDialog::kZOrder);
    return dialog;
  }
  // Counts direct children only; a particle node nested deeper in the dialog would not be found.
  static int childrenOfType(engine::Node* node, bool (*is)(engine::Node*)) {
    int n = 0;
    for (engine::Node* child : node->getChildren()) n += is(child) ? 1 : 0;
    return n;
  }
  // The cast gives null for a node of another type, and the pointer converts to false.
  static bool isFirework(engine::Node* n) { return dynamic_cast<ZQParticleFirework*>(n); }
  static bool isSweep(engine::Node* n) { return dynamic_cast<ZQParticleRectStarTransition*>(n); }
  ZQLabelBMFont* message(GameOverDialog* dialog) {
    return dynamic_cast<ZQLabelBMFont*>(
        dialog->levelLoader()->spriteWithUniqueName("go_newHighScoreLabel"));
  }
};

TEST_F(GameOverDialogTest, FirstEntryOfAnEmptyListIsRowOneInRedAndCelebrated) {
  endGame(1500, 3);
  GameOverDialog* dialog = open();
  // Index 0 is the first row. The index counts from 0 while the rank label counts from 1.
  EXPECT_EQ(dialog->newEntryIndex(), 0);
  EXPECT_EQ(player->loadLocalLBScore(0), 1500);
  EXPECT_EQ(player->loadLocalLBLevel(0), 3);
  EXPECT_EQ(player->loadLocalLBDate(0), "2014-03-07");

  const GameOverDialog::LBRow& first = dialog->row(0);
  ASSERT_TRUE(first.rank && first.score && first.level && first.date);
  EXPECT_EQ(first.rank->getString(), "1");
  EXPECT_EQ(first.score->getString(), "1,500");
  EXPECT_EQ(first.level->getString(), "Lv3");
  EXPECT_EQ(first.date->getString(), "2014-03-07");
  // All four labels of the new entry are red, not just the score.
  for (engine::LabelBMFont* label : {first.rank, first.score, first.level, first.date}) {
    EXPECT_EQ(label->getColor(), kRed) << label->getString();
  }
  for (int i = 1; i < 10; ++i) {
    const GameOverDialog::LBRow& row = dialog->row(i);
    ASSERT_TRUE(row.rank && row.score);
    EXPECT_EQ(row.rank->getString(), std::to_string(i + 1));
    EXPECT_EQ(row.score->getString(), "-");  // an empty place, not a score of 0
    EXPECT_EQ(row.rank->getColor(), kWhite);
    // An empty place has no level or date label at all, so code that walks the rows must test
    // these two for null.
    EXPECT_EQ(row.level, nullptr);
    EXPECT_EQ(row.date, nullptr);
  }

  // Rows appear one after another: row 0 after 0.4 s, row 9 after 2.2 s.
  seconds(0.3f);
  // Row i appears at 0.4 + 0.2 * i seconds. At 0.3 s nothing shows yet; at 0.5 s row 0 does, while
  // row 9 is still 1.7 s away.
  EXPECT_FALSE(first.rank->isVisible());
  seconds(0.2f);
  EXPECT_TRUE(first.rank->isVisible());
  EXPECT_FALSE(dialog->row(9).rank->isVisible());

  // The celebration comes 1.0 s after opening.
  EXPECT_EQ(childrenOfType(dialog, &isFirework), 0);
  EXPECT_EQ(message(dialog)->getString(), "");
  // Brings the total to 1.05 s, just past the start of the celebration.
  seconds(0.55f);
  EXPECT_EQ(childrenOfType(dialog, &isFirework), 1);
  EXPECT_EQ(childrenOfType(dialog, &isSweep), 1);
  EXPECT_EQ(message(dialog)->getString(), GameOverDialog::kNewRecordText);
  EXPECT_EQ(recorder()->timesPlayed("firework.mp3"), 1);
  // Total 2.55 s: row 9 appeared at 2.2 s and has had 0.35 s to finish its move, so exact
  // positions can be compared.
  seconds(1.5f);
  EXPECT_TRUE(dialog->row(9).rank->isVisible());
  // Every row has swooped into its place: y 240 - 20 i; rank, score, level, date at x 27, 105,
  // 198, 270.
  for (int i = 0; i < 10; ++i) {
    const GameOverDialog::LBRow& row = dialog->row(i);
    EXPECT_FLOAT_EQ(row.rank->getPositionY(), 240.0f - 20.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(row.rank->getPositionX(), 27.0f);
    EXPECT_FLOAT_EQ(row.score->getPositionX(), 105.0f);
  }
  EXPECT_FLOAT_EQ(first.level->getPositionX(), 198.0f);
  EXPECT_FLOAT_EQ(first.date->getPositionX(), 270.0f);
  EXPECT_FLOAT_EQ(first.date->getScale(), 0.6f);
  EXPECT_FLOAT_EQ(first.score->getScale(), 0.8f);
}

// One starting list and the result expected from it. An expectedIndex of -1 means the score earns
// no place. The stored list may be shorter than ten, but both expected lists need ten values
// because the test reads indexes 0 to 9.
struct TopTenCase {
  const char* name;
  std::vector<int> stored;
  int finalScore;
  int expectedIndex;
  std::vector<int> expectedScores;  // the list afterwards
  std::vector<int> expectedLevels;  // level 99 marks the new entry
};

// Found by GoogleTest through the namespace of its argument; a failing case is then reported by
// name instead of as a dump of its bytes.
void PrintTo(const TopTenCase& c, std::ostream* out) { *out << c.name; }

class TopTenCases : public GameOverDialogTest, public testing::WithParamInterface<TopTenCase> {};

TEST_P(TopTenCases, PlacesTheFinalScoreAndCelebratesOnlyAPlace) {
  const TopTenCase& c = GetParam();
  storeTopTen(c.stored);
  // Stored levels run from 1 to 10 at most, so 99 can only belong to the new entry.
  endGame(c.finalScore, 99);
  GameOverDialog* dialog = open();
  EXPECT_EQ(dialog->newEntryIndex(), c.expectedIndex);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(player->loadLocalLBScore(i), c.expectedScores[i]);
    EXPECT_EQ(player->loadLocalLBLevel(i), c.expectedLevels[i]);
    const bool isNew = c.expectedLevels[i] == 99;
    // Three outcomes: today's date for the new entry, the stored date for an older one, and an
    // empty string for a place without a score.
    EXPECT_EQ(player->loadLocalLBDate(i),
              isNew ? "2014-03-07" : (c.expectedScores[i] > 0 ? "2013-01-01" : ""));
    // With an expectedIndex of -1 no row matches, so all ten must be white.
    const engine::Color3B expected = i == c.expectedIndex ? kRed : kWhite;
    EXPECT_EQ(dialog->row(i).rank->getColor(), expected);
    EXPECT_EQ(dialog->row(i).score->getColor(), expected);
  }
  seconds(1.1f);
  const bool placed = c.expectedIndex >= 0;
  EXPECT_EQ(childrenOfType(dialog, &isFirework), placed ? 1 : 0);
  EXPECT_EQ(message(dialog)->getString(), placed ? GameOverDialog::kNewRecordText : "");
}

// In both tie cases the scores are the same before and after, so only the levels reveal the
// insertion. A score of 100 against a stored tenth of 100 takes index 9, and level 10 gives way to
// 99.
INSTANTIATE_TEST_SUITE_P(
    GameOver, TopTenCases,
    testing::Values(
        // A tie goes above the stored score; the old tenth entry is lost.
        TopTenCase{"TenEqualScores", std::vector<int>(10, 500), 500, 0,
                   std::vector<int>(10, 500), {99, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        TopTenCase{"TieWithTheTenth",
                   {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}, 100, 9,
                   {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100},
                   {1, 2, 3, 4, 5, 6, 7, 8, 9, 99}},
        TopTenCase{"AllAbove", std::vector<int>(10, 800), 700, -1, std::vector<int>(10, 800),
                   {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        TopTenCase{"ZeroIsNeverStored", {}, 0, -1, std::vector<int>(10, 0),
                   std::vector<int>(10, 0)}),
    [](const testing::TestParamInfo<TopTenCase>& info) { return info.param.name; });

TEST_F(GameOverDialogTest, FinalScoreIsShownAfterItsCaption) {
  endGame(1234567, 8);
  GameOverDialog* dialog = open();
  auto* score = dynamic_cast<ZQLabelBMFont*>(dialog->levelLoader()->spriteWithUniqueName("go_score"));
  leveldoc::LevelSprite* caption = dialog->levelLoader()->spriteWithUniqueName("go_scoreLabel");
  ASSERT_TRUE(score && caption);
  EXPECT_EQ(score->getString(), "1,234,567");
  // The caption is visible by 0.25 s and the score only by 0.5 s; at 0.8 s both are at rest.
  seconds(0.25f);
  EXPECT_TRUE(caption->isVisible());
  EXPECT_FALSE(score->isVisible());
  seconds(0.25f);
  EXPECT_TRUE(score->isVisible());
  seconds(0.3f);  // both have swooped into their places
  EXPECT_FLOAT_EQ(caption->getPositionY(), 334.0f);
  EXPECT_FLOAT_EQ(score->getPositionY(), 302.0f);
}

TEST_F(GameOverDialogTest, BestScoreGoesToTheNetworkOnlyWhenPositiveAndLoggedIn) {
  struct Case {
    bool session;
    int best;
    int posts;
  };
  for (const Case c : {Case{true, 900, 1}, Case{true, 0, 0}, Case{false, 900, 0}}) {
    SCOPED_TRACE(testing::Message() << c.session << " " << c.best);
    host.calls.clear();
    host.session = c.session;
    // The posted figure is this best score, not the final score of 100 set on the next line.
    player->totalHighScore = c.best;
    endGame(100, 1);
    open();
    EXPECT_EQ(host.count("facebook_postScore"), c.posts);
    if (c.posts) {
      // The second number sent with the score is 0 here.
      EXPECT_EQ(host.count("facebook_postScore (II)V 900 0"), 1);
    }
  }
}

TEST_F(GameOverDialogTest, RatingPromptEveryFifthGameUntilRated) {
  struct Case {
    int gamePlayed;
    bool rated;
    int prompts;
  };
  // 0 counts as a multiple of five, so a profile with no games played is due as well. The last
  // case repeats 10 with the rated flag set, which alone suppresses the prompt.
  for (const Case c : {Case{0, false, 1}, Case{5, false, 1}, Case{7, false, 0},
                       Case{10, false, 1}, Case{11, false, 0}, Case{10, true, 0}}) {
    SCOPED_TRACE(testing::Message() << c.gamePlayed << (c.rated ? " rated" : ""));
    // Earlier dialogs stay on the opener, so the recorded calls are cleared to count this round's
    // only.
    host.calls.clear();
    player->gamePlayed = c.gamePlayed;
    player->isGameRated = c.rated;
    EXPECT_EQ(RatingPrompt::isDue(*player), c.prompts == 1);
    open();
    EXPECT_EQ(host.count("rateApp ()V"), c.prompts);
    // The rule changes nothing in the profile.
    EXPECT_EQ(player->gamePlayed, c.gamePlayed);
    EXPECT_EQ(player->isGameRated, c.rated);
  }
}

TEST_F(GameOverDialogTest, WithoutARuleTheFrameworkAsksNothing) {
  ZQUtil::setRateAppRule(nullptr);
  // A count at which the prompt is due, so the zero below can only come from the absent rule.
  player->gamePlayed = 5;
  ZQUtilMgr->checkAndRateApp();
  EXPECT_EQ(host.count("rateApp"), 0);
  // Also leaves the rule installed when the test ends, since the setter above is static.
  RatingPrompt::install();
  ZQUtilMgr->checkAndRateApp();
  EXPECT_EQ(host.count("rateApp"), 1);
}

TEST_F(GameOverDialogTest, AnyButtonClosesAtOnceWithItsName) {
  endGame(10, 1);
  engine::RefPtr<GameOverDialog> dialog(open());  // kept to look at it after its removal
  leveldoc::LevelSprite* ok = dialog->levelLoader()->spriteWithUniqueName("go_btnOk");
  ASSERT_NE(ok, nullptr);
  seconds(0.5f);
  tap(worldOf(ok));
  // The button's own 0.3 s rebound, then the report: no slide, the dialog never moves.
  int frame = 0;
  // Stops at the first reported name, leaving in frame the number of frames run. The cap of 60
  // ends the loop if no report comes, and the name check then fails.
  for (; frame < 60 && opener->names.empty(); ++frame) {
    frames(1);
    EXPECT_FLOAT_EQ(dialog->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(dialog->getPositionY(), 0.0f);
  }
  EXPECT_EQ(opener->names, std::vector<std::string>{"go_btnOk"});
  // 0.3 s is 18 frames at 1/60 s, plus one for the report.
  EXPECT_LE(frame, 19);
  EXPECT_EQ(dialog->getParent(), opener);  // removed one frame after the report
  frames(1);
  // Readable only because the RefPtr above still holds the dialog after its parent has let it go.
  EXPECT_EQ(dialog->getParent(), nullptr);
  EXPECT_EQ(opener->resumes, 1);
  EXPECT_TRUE(opener->isGUIEnabled());
}

}  // namespace
}  // namespace dialogs_test

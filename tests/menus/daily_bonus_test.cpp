// The daily bonus: the streak over calendar days, the dialog's strip (ticks, the raised tile, the
// greyed later days), paying once, and the level-over dialog as the second opener.
#include <gtest/gtest.h>

#include "ZQFramework.x5/ZQScoreCounter.h"
#include "menus_fixture.h"
#include "screens/DailyBonusDialog.h"
#include "screens/LevelOverDialog.h"
#include "screens/MainMenu.h"

namespace menus_test {
namespace {

// The tests move the fixture's clock and let getDailyBouns() advance the player's run before a
// dialog is opened, because the dialog takes its day from that run.
class DailyBonusTest : public OverOpenerTest {
 protected:
  // Nine hours into the given day, so now / kDay gives the day back and consecutive days are
  // exactly kDay apart.
  void setDay(int day) { now = static_cast<std::time_t>(day) * kDay + 9 * 3600; }
  DailyBonusDialog* open() {
    DailyBonusDialog* dialog =
        DailyBonusDialog::initWithTarget(opener, callfuncO_selector(OpenerLayer::dialogClosed));
    // EXPECT rather than ASSERT: the fatal form returns without a value and so cannot be used in a
    // function that returns one.
    EXPECT_NE(dialog, nullptr);
    opener->addChild(dialog, MainMenu::kDialogZOrder);
    dialog->playStyleIn(ZQDialogStyleInFromTop);
    // Lets the slide-in finish, so that a tap made by the caller lands on a dialog that is in
    // place.
    seconds(0.6f);
    return dialog;
  }
  static bool greyed(DailyBonusDialog* d, int day) {
    const engine::Color3B c = named(d, "da_day" + std::to_string(day))->getColor();
    return c.r == 50 && c.g == 50 && c.b == 50;
  }
};

// Each run is a list of checks made in order on one player. A gap starts the run again at 1 (day
// 100, then 102), while a repeated or earlier day is not due and leaves the run as it was. The
// run's length is not capped: nine days give 9.
TEST_F(DailyBonusTest, TheStreakOverDays) {
  struct Check {
    int day;
    bool due;
    int awardedDay;  // the run's length after the check
  };
  const struct {
    const char* what;
    std::vector<Check> checks;
  } runs[] = {
      {"first ever", {{100, true, 1}}},
      {"three days in a row", {{100, true, 1}, {101, true, 2}, {102, true, 3}}},
      {"twice the same day", {{100, true, 1}, {100, false, 1}}},
      {"a missed day", {{100, true, 1}, {102, true, 1}}},
      {"the clock set back", {{100, true, 1}, {99, false, 1}}},
      {"nine days", {{1, true, 1}, {2, true, 2}, {3, true, 3}, {4, true, 4}, {5, true, 5},
                     {6, true, 6}, {7, true, 7}, {8, true, 8}, {9, true, 9}}},
  };
  for (const auto& run : runs) {
    // A new player for each run; otherwise the last award day of the run before would decide the
    // first check.
    Player::purgeSharedPlayer();
    player = Player::sharedPlayer();
    for (const Check& c : run.checks) {
      setDay(c.day);
      // The call both answers and records the award, so it is made once per check and the run's
      // length is read after it.
      EXPECT_EQ(player->getDailyBouns(), c.due) << run.what << ", day " << c.day;
      EXPECT_EQ(player->DBAwardedDay, c.awardedDay) << run.what << ", day " << c.day;
    }
  }
}

TEST_F(DailyBonusTest, AwardsByTheDayOfTheRun) {
  // Pairs of day and credits. Days outside 1 to 5 take the nearest end: 9 pays 200 like the fifth,
  // 0 pays 10 like the first.
  const int awards[][2] = {{1, 10}, {2, 20}, {3, 40}, {4, 70}, {5, 200}, {9, 200}, {0, 10}};
  for (const auto& a : awards) EXPECT_EQ(DailyBonusDialog::awardForDay(a[0]), a[1]) << a[0];
}

TEST_F(DailyBonusTest, TheThirdDayShowsTwoTicksAndPaysForty) {
  // Three due days in a row bring the run to 3, which the dialog then shows.
  for (int day : {100, 101, 102}) {
    setDay(day);
    ASSERT_TRUE(player->getDailyBouns());
  }
  player->credits = 500;
  DailyBonusDialog* dialog = open();
  EXPECT_EQ(dialog->day(), 3);
  // Ticks mark the days already collected, 3 - 1 = 2; today's tick is added by the tap on the
  // button below.
  EXPECT_EQ(dialog->tickCount(), 2);
  EXPECT_EQ(named(dialog, "da_day3")->getZOrder(), DailyBonusDialog::kCurrentDayZOrder);
  EXPECT_FALSE(greyed(dialog, 2));
  EXPECT_FALSE(greyed(dialog, 3));
  EXPECT_TRUE(greyed(dialog, 4));
  EXPECT_TRUE(greyed(dialog, 5));
  EXPECT_EQ(named(dialog, "da_light1")->getPosition(), named(dialog, "da_day3")->getPosition());
  auto* credit = dynamic_cast<ZQScoreCounter*>(named(dialog, "da_credit"));
  ASSERT_NE(credit, nullptr);
  EXPECT_EQ(credit->targetValue(), 500);
  EXPECT_EQ(recorder()->timesPlayed("stDialog1.mp3"), 1);

  tapSprite(named(dialog, "da_btnCollect"));
  EXPECT_EQ(player->credits, 540);
  // No time has passed since the tap: the credits and the counter's target change at once, 500 +
  // 40.
  EXPECT_EQ(credit->targetValue(), 540);
  EXPECT_EQ(dialog->tickCount(), 3);
  tapSprite(named(dialog, "da_btnCollect"));  // pays once
  EXPECT_EQ(player->credits, 540);
  // The callback must not come before the 2 s stay is over. At 1.5 s nothing has been recorded; by
  // 3 s the opener has been called exactly once, with the button's name.
  seconds(1.5f);
  EXPECT_TRUE(opener->names.empty()) << "the dialog stays 2 s";
  seconds(1.5f);
  ASSERT_EQ(opener->names.size(), 1u);
  EXPECT_EQ(opener->names[0], "da_btnCollect");
  frames(2);
  EXPECT_EQ(find<DailyBonusDialog>(), nullptr);
}

TEST_F(DailyBonusTest, NineDaysShowAndPayAsTheFifth) {
  for (int day = 1; day <= 9; ++day) {
    setDay(day);
    ASSERT_TRUE(player->getDailyBouns());
  }
  DailyBonusDialog* dialog = open();
  // The run stands at 9 but the strip has five tiles, so the dialog shows day 5 with 5 - 1 = 4
  // ticks and nothing left to grey.
  EXPECT_EQ(dialog->day(), 5);
  EXPECT_EQ(dialog->tickCount(), 4);
  for (int day = 1; day <= 5; ++day) EXPECT_FALSE(greyed(dialog, day)) << day;
  tapSprite(named(dialog, "da_btnCollect"));
  EXPECT_EQ(player->credits, 200);
}

TEST_F(DailyBonusTest, TheFirstDayHasNoTickAndFourGreyDays) {
  setDay(100);
  ASSERT_TRUE(player->getDailyBouns());
  DailyBonusDialog* dialog = open();
  EXPECT_EQ(dialog->day(), 1);
  EXPECT_EQ(dialog->tickCount(), 0);
  for (int day = 2; day <= 5; ++day) EXPECT_TRUE(greyed(dialog, day)) << day;
  tapSprite(named(dialog, "da_btnCollect"));
  EXPECT_EQ(player->credits, 10);
  // Collecting pays the credits but does not lengthen the run; that happened in getDailyBouns().
  EXPECT_EQ(player->DBAwardedDay, 1);
}

// The level-over dialog offers the bonus too; on a day the menu has already paid, it goes
// straight on.
TEST_F(DailyBonusTest, LevelOverShowsTheBonusOnlyWhenTheMenuHasNotAlready) {
  for (bool menuFirst : {false, true}) {
    Player::purgeSharedPlayer();
    player = Player::sharedPlayer();
    // The bool adds 0 or 1, giving day 200 for the first pass and 201 for the second.
    setDay(200 + menuFirst);
    if (menuFirst) {
      // Plays the menu's part: this check uses up the day's award, so the level-over dialog finds
      // none due.
      ASSERT_TRUE(player->getDailyBouns());
    }
    player->gameLevel = 1;
    player->setGameLevel(2);
    LevelOverDialog* levelOver =
        LevelOverDialog::initWithTarget(opener, callfuncO_selector(OpenerLayer::dialogClosed));
    ASSERT_NE(levelOver, nullptr);
    opener->addChild(levelOver, MainMenu::kDialogZOrder);
    seconds(1.0f);
    DailyBonusDialog* bonus = find<DailyBonusDialog>();
    EXPECT_EQ(bonus != nullptr, !menuFirst) << (menuFirst ? "menu first" : "level end first");
    if (bonus != nullptr) {
      EXPECT_EQ(levelOver->fsm()->getCurrentStateName(), LevelOverDialog::kDailyBonusState);
      tapSprite(named(bonus, "da_btnCollect"));
      // Long enough for the bonus to stay, leave and call back, after which the level-over dialog
      // must have moved on from its bonus state.
      seconds(3.5f);
      EXPECT_EQ(find<DailyBonusDialog>(), nullptr);
      EXPECT_NE(levelOver->fsm()->getCurrentStateName(), LevelOverDialog::kDailyBonusState);
    } else {
      EXPECT_NE(levelOver->fsm()->getCurrentStateName(), LevelOverDialog::kDailyBonusState);
    }
    // Clears the opener for the next pass.
    levelOver->removeFromParentAndCleanup(true);
    frames(1);
  }
}

}  // namespace
}  // namespace menus_test

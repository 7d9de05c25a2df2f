// Score counters, item counters and the two labels, built from wd_counters.plhs and driven in
// frames of 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ZQFramework.x5/ZQItemCounter.h"
#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "ZQFramework.x5/ZQLabelTTF.h"
#include "ZQFramework.x5/ZQMath.h"
#include "ZQFramework.x5/ZQScoreCounter.h"
#include "display_fixture.h"
#include "engine/null_renderer.h"
#include "engine/particle_system.h"

namespace widgets_display_test {
namespace {

using engine::Vec2;

// Opens the wd_counters screen for each test and offers two helpers: one follows a score counter's
// label frame by frame, the other counts the item counter's particle bursts. The base SetUp has to
// run first because it makes the scene the screen is opened on. Tests then fetch widgets by name
// through the layer and read its heard lines for the reports.
class CountersTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // A fixed seed before the screen is built makes the random numbers drawn from ZQMath repeat
    // from run to run.
    ZQMath::setSeed(7);
    layer = openScreen<ListeningLayer>(scene, "wd_counters");
    // widget() uses the loader without checking it. A fatal failure in SetUp keeps the test body
    // from running, so no test gets there with a null loader.
    ASSERT_NE(layer->levelLoader(), nullptr);
  }

  // Runs frames until the counter's roll is over (at most `limit` frames), writing down each text
  // the label showed.
  static std::vector<std::string> rollUntilArrived(ZQScoreCounter* counter, int limit = 600) {
    // The text shown at the start is not recorded, only later changes, so a caller that needs the
    // starting value adds it. Reaching the limit (600 frames are 10 s) ends the loop quietly, and
    // the list then lacks the arrival.
    std::vector<std::string> shown;
    std::string last = counter->label()->getString();
    for (int i = 0; i < limit && counter->isRolling(); ++i) {
      frames(1);
      const std::string& text = counter->label()->getString();
      if (text != last) shown.push_back(text);
      last = text;
    }
    return shown;
  }

  // Particle systems the item counter added to the layer above MAIN_LAYER, at z 98.
  int bursts() const {
    int count = 0;
    for (engine::Node* child : layer->getChildren()) {
      // Both conditions are needed: other children may share the z order, and other particle
      // systems may sit at another one.
      if (dynamic_cast<engine::ParticleSystem*>(child) && child->getZOrder() == 98) ++count;
    }
    return count;
  }
};

// The step is nine to the power of the digit count less one, not the largest power of nine that
// fits: 99 has two digits and gives 9, although 81 would fit, while 100 gives 81. A number of d
// digits is at least 10^(d-1), which is never below 9^(d-1), so a roll cannot overshoot.
TEST(ScoreCounterStep, PowersOfNineNeverPassTheDifference) {
  struct Case {
    long difference, step;
  };
  for (const Case& c : std::vector<Case>{{1, 1},      {9, 1},       {10, 9},      {99, 9},
                                         {100, 81},   {999, 81},    {1000, 729},  {1234, 729},
                                         {-505, 81},  {-19, 9},     {-1, 1},      {123456, 59049}}) {
    EXPECT_EQ(ZQScoreCounter::rollStep(c.difference), c.step) << c.difference;
    // The step is a positive size even for a falling roll, so it is compared with the absolute
    // difference: -505 gives 81.
    EXPECT_LE(ZQScoreCounter::rollStep(c.difference), std::labs(c.difference));
  }
}

TEST_F(CountersTest, ARollShowsItsStepsEveryTenthOfASecondAndReportsOnceOnArrival) {
  auto* counter = widget<ZQScoreCounter>("sc_plain");
  ASSERT_NE(counter, nullptr);
  ASSERT_NE(counter->label(), nullptr);
  EXPECT_EQ(counter->label()->getString(), "0");
  EXPECT_EQ(counter->delegate(), static_cast<ZQScoreCounterDelegate*>(layer));

  counter->setValue(1234);
  EXPECT_TRUE(counter->isRolling());
  frames(5);
  EXPECT_EQ(counter->label()->getString(), "0");  // the first tick comes after 0.1 s
  const std::vector<std::string> shown = rollUntilArrived(counter);
  // Each step is worked out anew from what is left: 1234 takes 729, the remaining 505 takes 81 six
  // times down to 19, then 9 twice, then 1.
  EXPECT_EQ(shown, (std::vector<std::string>{"729", "810", "891", "972", "1053", "1134",
                                             "1215", "1224", "1233", "1234"}));
  EXPECT_EQ(layer->heard, std::vector<std::string>{"score sc_plain 1234"});
  // Ten steps, a tick sound on each; the report is the eleventh tick, about 1.1 s in.
  EXPECT_EQ(recorder()->timesPlayed("scoreTick1.mp3"), 10);
  // Eleven ticks of six frames are 66 frames. The tolerance of 2 allows for rounding of the 0.1 s
  // interval in frames.
  EXPECT_NEAR(director()->getTotalFrames(), 2 + 66, 2);
  EXPECT_FALSE(counter->isRolling());
  // A further second would bring out a repeated report from a tick that was left running.
  seconds(1);
  EXPECT_EQ(layer->heard.size(), 1u);

  // The reset gives the next roll a known start without a report. From 0 to 100 the steps are 81,
  // 9, 9 and 1.
  counter->setValueInstantly(0);
  counter->setValue(100);
  EXPECT_EQ(rollUntilArrived(counter), (std::vector<std::string>{"81", "90", "99", "100"}));
}

TEST_F(CountersTest, SettingTheShownValueOrANewTargetMidRollGivesOneReport) {
  auto* counter = widget<ZQScoreCounter>("sc_plain");
  counter->setValue(0);  // the value it already shows: nothing happens
  EXPECT_FALSE(counter->isRolling());
  seconds(0.5f);
  EXPECT_TRUE(layer->heard.empty());

  counter->setValue(1000);
  // 0.35 s is 21 frames, so ticks at about frames 6, 12 and 18 have run and the fourth has not.
  // The steps follow from the differences 1000, 271 and 190.
  seconds(0.35f);  // three steps on the way
  EXPECT_EQ(counter->currentValue(), 729 + 81 + 81);
  // At 891 the new difference is -841, so the next step is 81 downwards. The abandoned target of
  // 1000 must never be reported, which the single line below checks.
  counter->setValue(50);  // the roll turns round without starting again
  const std::vector<std::string> shown = rollUntilArrived(counter);
  EXPECT_EQ(shown.back(), "50");
  EXPECT_EQ(layer->heard, std::vector<std::string>{"score sc_plain 50"});

  // Shown at once: no roll, no report.
  counter->setValue(900);
  // Seven frames are enough for one tick, so the instant value interrupts a roll that has already
  // moved the label.
  frames(7);
  counter->setValueInstantly(42);
  EXPECT_FALSE(counter->isRolling());
  EXPECT_EQ(counter->label()->getString(), "42");
  seconds(1);
  EXPECT_EQ(layer->heard.size(), 1u);
}

// From 500, five steps of 81 leave 95, ten steps of 9 leave 5, and five steps of 1 reach zero: 405
// + 90 + 5.
TEST_F(CountersTest, RollingDownFromFiveHundredTakesEightyOnesThenNinesThenOnes) {
  auto* counter = widget<ZQScoreCounter>("sc_grow");
  ASSERT_EQ(counter->currentValue(), 500);
  counter->setValue(0);
  std::vector<std::string> shown = rollUntilArrived(counter);
  // The helper leaves out the starting text, and without it the first step of 81 would be missing
  // from the differences.
  shown.insert(shown.begin(), "500");
  std::vector<long> steps;
  for (size_t i = 1; i < shown.size(); ++i) {
    steps.push_back(std::stol(shown[i - 1]) - std::stol(shown[i]));
  }
  std::vector<long> expected(5, 81);
  expected.insert(expected.end(), 10, 9);
  expected.insert(expected.end(), 5, 1);
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(layer->heard, std::vector<std::string>{"score sc_grow 0"});
}

TEST_F(CountersTest, StylesEnlargeOrJumpWhileRollingAndSettleOnArrival) {
  auto* grow = widget<ZQScoreCounter>("sc_grow");
  auto* jump = widget<ZQScoreCounter>("sc_jump");
  // The expected scales go through the same font scaling as the widget, so the test doesn't depend
  // on the factor for this screen.
  const float normal = ZQUtilMgr->_ZQFontScaleBM(1.0f);
  EXPECT_FLOAT_EQ(grow->label()->getScale(), normal);
  grow->setValue(530);
  jump->setValue(8888);
  // Two ticks have run by now. The way from 500 to 530 takes six steps (9, 9, 9, 1, 1, 1), so the
  // enlarged scale is read in the middle of the roll.
  seconds(0.25f);
  EXPECT_FLOAT_EQ(grow->label()->getScale(), ZQUtilMgr->_ZQFontScaleBM(1.3f));
  bool jumped = false;
  for (engine::Node* letter : jump->label()->getChildren()) {
    EXPECT_GE(letter->getAnchorPoint().y, 0.3f);
    EXPECT_LE(letter->getAnchorPoint().y, 0.7f);
    // One letter may happen to stand at 0.5, so it is enough that some letter has left the middle.
    jumped = jumped || letter->getAnchorPoint().y != 0.5f;
  }
  EXPECT_TRUE(jumped);
  // Only the jumping counter is waited for. The growing one has a short way to go and must have
  // settled by the time this roll ends.
  rollUntilArrived(jump);
  EXPECT_FLOAT_EQ(grow->label()->getScale(), normal);
  for (engine::Node* letter : jump->label()->getChildren()) {
    EXPECT_EQ(letter->getAnchorPoint(), Vec2(0.5f, 0.5f));
  }
}

// Both labels show the same digits, so the commas come from the counter's own setting and not from
// the size of the number.
TEST_F(CountersTest, LocalizedCountersGroupTheirDigits) {
  EXPECT_EQ(widget<ZQScoreCounter>("sc_local")->label()->getString(), "1,234,567");
  EXPECT_EQ(widget<ZQScoreCounter>("sc_decimal")->label()->getString(), "1234567");
}

TEST_F(CountersTest, CounterLabelSitsCentredWithThePlaceholdersLookAndAlignment) {
  auto* counter = widget<ZQScoreCounter>("sc_plain");
  // The qualified call reads the node's own size and bypasses an override in the widget.
  const engine::Size size = counter->Node::getContentSize();
  EXPECT_EQ(counter->label()->getParent(), counter);
  EXPECT_EQ(counter->label()->getPosition(), Vec2(size.width / 2, size.height / 2));
  EXPECT_EQ(counter->label()->getAnchorPoint(), Vec2(0.5f, 0.65f));
  EXPECT_EQ(counter->label()->getAlignment(), engine::TextAlignment::Center);
  // The placeholder is made invisible through its own opacity while its child label stays fully
  // opaque, so the parent's opacity must not carry over to the label.
  EXPECT_EQ(counter->getOpacity(), 0);
  EXPECT_EQ(counter->label()->getOpacity(), 255);
}

TEST_F(CountersTest, ItemCounterLaysOutItsItemsAndShowsTheFirstN) {
  auto* lives = widget<ZQItemCounter>("ic_lives");
  ASSERT_NE(lives, nullptr);
  ASSERT_EQ(lives->itemCount(), 5);
  EXPECT_EQ(lives->getOpacity(), 0);
  for (int i = 0; i < 5; ++i) {
    // Items stand 24 points apart from x 10, so the fifth is at 106. The starting value of 3 shows
    // items 0 to 2.
    EXPECT_EQ(lives->item(i)->getPosition(), Vec2(10 + i * 24.0f, 10)) << i;
    EXPECT_EQ(lives->item(i)->isVisible(), i < 3) << i;
    EXPECT_TRUE(lives->item(i)->isFrameDisplayed(lives->displayFrame()));
  }
  // MaxValue 12 is limited to 10 items, laid out to the left.
  auto* many = widget<ZQItemCounter>("ic_many");
  EXPECT_EQ(many->itemCount(), 10);
  // The spacing is negative here: nine gaps of 22 points put the last item at x -188.
  EXPECT_EQ(many->item(9)->getPosition(), Vec2(10 - 9 * 22.0f, 10));
  EXPECT_FALSE(many->item(0)->isVisible());
  EXPECT_TRUE(log.containsText("MaxValue 12 is above 10"));
}

TEST_F(CountersTest, ItemCounterFallBlinksHidesAndBurstsPerItem) {
  auto* lives = widget<ZQItemCounter>("ic_lives");
  lives->setValue(1);
  // The report and the sound come with the call itself, before a frame has run, and once for the
  // change rather than once per lost item.
  EXPECT_EQ(layer->heard, std::vector<std::string>{"items ic_lives 1"});
  EXPECT_EQ(recorder()->timesPlayed("spark.mp3"), 1);
  EXPECT_EQ(bursts(), 2);
  // Burst places: the items' centres in world space.
  std::vector<Vec2> places;
  for (engine::Node* child : layer->getChildren()) {
    if (child->getZOrder() == 98) places.push_back(child->getPosition());
  }
  // Going from 3 to 1 loses items 1 and 2, at x 34 and 58 inside the counter. In world space they
  // keep their distance of 24 points: 64 and 88.
  EXPECT_EQ(places, (std::vector<Vec2>{Vec2(64, 300), Vec2(88, 300)}));

  // Blinking: items 1 and 2 go off and on eight times, then stay hidden.
  int changes = 0;
  bool last = lives->item(1)->isVisible();
  for (int i = 0; i < 100; ++i) {
    frames(1);
    if (lives->item(1)->isVisible() != last) ++changes;
    last = lives->item(1)->isVisible();
    EXPECT_TRUE(lives->item(0)->isVisible());
  }
  // Eight times off and on makes 16 changes. The bound is one lower because a change shorter than
  // a frame would slip between two samples.
  EXPECT_GE(changes, 15);
  EXPECT_FALSE(lives->item(1)->isVisible());
  EXPECT_FALSE(lives->item(2)->isVisible());
  EXPECT_FALSE(lives->item(3)->isVisible());

  // A rise blinks and shows; the same value again does nothing.
  lives->setValue(4);
  // No frame runs between the two calls, so the repeat has to be recognised by the count already
  // asked for, while the items are still blinking.
  lives->setValue(4);
  seconds(1.7f);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(lives->item(i)->isVisible(), i < 4) << i;
  EXPECT_EQ(layer->heardStarting("items"),
            (std::vector<std::string>{"items ic_lives 1", "items ic_lives 4"}));
  // One sound for the fall and one for the rise; the repeated call added none.
  EXPECT_EQ(recorder()->timesPlayed("spark.mp3"), 2);

  // At once: no sound, no report, no blink.
  lives->setValueInstantly(2);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(lives->item(i)->isVisible(), i < 2) << i;
  EXPECT_EQ(layer->heardStarting("items").size(), 2u);
  seconds(3);  // every burst has finished and removed itself
  EXPECT_EQ(bursts(), 0);
}

TEST_F(CountersTest, ATurnWhileBlinkingEndsWithTheLatestCount) {
  auto* lives = widget<ZQItemCounter>("ic_lives");
  lives->setValue(5);
  seconds(0.5f);
  // The blink towards 5 would end by showing items 3 and 4. The later call must win over it, or
  // they would stay visible.
  lives->setValue(3);  // items 3 and 4 were still blinking on
  seconds(2);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(lives->item(i)->isVisible(), i < 3) << i;
}

TEST_F(CountersTest, BitmapLabelTakesThePlaceholdersLookAndSpeaksForIt) {
  auto* title = widget<ZQLabelBMFont>("lb_title");
  ASSERT_NE(title, nullptr);
  engine::LabelBMFont* label = title->label();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "Hi");
  EXPECT_EQ(label->getColor(), (engine::Color3B{255, 0, 0}));
  EXPECT_EQ(label->getOpacity(), 200);
  // Sprite:: reads the placeholder's own opacity, while the widget's getOpacity on the next line
  // answers with the label's.
  EXPECT_EQ(title->Sprite::getOpacity(), 0);  // the placeholder itself is not seen
  EXPECT_EQ(title->getOpacity(), 200);
  EXPECT_EQ(label->getAnchorPoint(), Vec2(0, 0.65f));
  EXPECT_EQ(label->getAlignment(), engine::TextAlignment::Left);
  EXPECT_FLOAT_EQ(label->getScale(), ZQUtilMgr->_ZQFontScaleBM(1));

  title->setString("Hello");
  EXPECT_EQ(label->getString(), "Hello");
  EXPECT_EQ(title->getContentSize(), label->getContentSize());
  // Opacity goes to the label alone, since on the placeholder it would make that visible. Colour,
  // below, is set on both.
  title->setOpacity(90);
  EXPECT_EQ(label->getOpacity(), 90);
  EXPECT_EQ(title->Sprite::getOpacity(), 0);
  title->setColor(engine::Color3B{0, 0, 255});
  EXPECT_EQ(label->getColor(), (engine::Color3B{0, 0, 255}));
  EXPECT_EQ(title->Sprite::getColor(), (engine::Color3B{0, 0, 255}));

  // Alignment 3 keeps the label's own anchor and alignment.
  engine::LabelBMFont* odd = widget<ZQLabelBMFont>("lb_odd")->label();
  EXPECT_EQ(odd->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(odd->getAlignment(), engine::TextAlignment::Left);
}

TEST_F(CountersTest, TrueTypeLabelIsSizedAndAlignedRight) {
  auto* level = widget<ZQLabelTTF>("tt_level");
  ASSERT_NE(level, nullptr);
  ASSERT_NE(level->label(), nullptr);
  EXPECT_EQ(level->label()->getString(), "Level");
  EXPECT_FLOAT_EQ(level->label()->getFontSize(), ZQUtilMgr->_ZQFontSizeTTF(16));
  EXPECT_EQ(level->label()->getAnchorPoint(), Vec2(1, 0.65f));
  EXPECT_EQ(level->label()->getHorizontalAlignment(), engine::TextAlignment::Right);
  // Unlike the bitmap label, this widget's getOpacity gives the placeholder's own value, which is
  // 0.
  EXPECT_EQ(level->getOpacity(), 0);
  level->setString("Level 12");
  EXPECT_EQ(level->label()->getString(), "Level 12");
}

// A label or counter whose font is missing shows nothing: neither text nor its placeholder.
TEST_F(CountersTest, ALabelWithoutItsFontDrawsNothing) {
  for (const char* name : {"sc_nofont", "lb_nofont"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(log.has({std::string("'") + name + "': font 'missing.fnt' not loaded"}));
    // The base type serves here because the loop covers a score counter and a label.
    leveldoc::LevelSprite* sprite = layer->levelLoader()->spriteWithUniqueName(name);
    ASSERT_NE(sprite, nullptr);
    sprite->setOpacity(255);  // a fade-in, say
    engine::NullRenderer renderer;
    renderer.beginFrame({0, 0, 0, 255});
    // Visiting the sprite directly keeps the rest of the screen out of the triangle count, so a
    // single triangle would come from this widget or its children.
    sprite->visit(renderer, engine::AffineTransform());
    renderer.endFrame();
    EXPECT_EQ(renderer.totalTriangles(), 0);
  }
  widget<ZQLabelBMFont>("lb_nofont")->setString("Hello");
  // The text is stored and can be read back even when there is no font to draw it with.
  EXPECT_EQ(widget<ZQLabelBMFont>("lb_nofont")->getString(), "Hello");
}

TEST_F(CountersTest, WidgetsWithoutTheirRecordSayWhichAndStayInert) {
  for (const char* line :
       {"LHScoreCounter should be assigned to sprite 'sc_norecord' in the level editor",
        "LHItemCounter should be assigned to sprite 'ic_norecord' in the level editor",
        "LHLabelBMFont should be assigned to sprite 'lb_norecord' in the level editor",
        "LHLabelTTF should be assigned to sprite 'tt_norecord' in the level editor"}) {
    EXPECT_TRUE(log.contains(line)) << line;
  }
  auto* score = widget<ZQScoreCounter>("sc_norecord");
  EXPECT_EQ(score->label(), nullptr);
  score->setValue(10);
  EXPECT_FALSE(score->isRolling());
  auto* items = widget<ZQItemCounter>("ic_norecord");
  EXPECT_EQ(items->itemCount(), 0);
  items->setValue(3);
  // Two different texts are set so that the counts below show the complaint comes once per widget,
  // not once per call.
  for (const char* text : {"x", "y"}) {
    widget<ZQLabelBMFont>("lb_norecord")->setString(text);
    widget<ZQLabelTTF>("tt_norecord")->setString(text);
  }
  EXPECT_EQ(log.count("ZQLabelBMFont 'lb_norecord': no label to show its text"), 1);
  EXPECT_EQ(log.count("ZQLabelTTF 'tt_norecord': no label to show its text"), 1);
  // Time has to pass here, since a roll or a delayed report would only show up in later frames.
  seconds(1);
  EXPECT_TRUE(layer->heard.empty());
  EXPECT_EQ(score->getChildrenCount(), 0u);
  EXPECT_EQ(items->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace widgets_display_test

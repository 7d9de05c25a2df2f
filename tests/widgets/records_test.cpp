// Property records: the factory's names, the keys and their parsing order, and what broken or
// missing property texts give — alone and through a level document.
#include <gtest/gtest.h>

#include <cfloat>

#include "ZQFramework.x5/LHButton.h"
#include "ZQFramework.x5/LHCustomClasses.h"
#include "ZQFramework.x5/LHScoreCounter.h"
#include "ZQFramework.x5/LHSwitchButton.h"
#include "ZQFramework.x5/TemporaryDummyClass.h"
#include "ZQFramework.x5/ZQButton.h"
#include "ZQFramework.x5/ZQSwitchButton.h"
#include "widgets_fixture.h"

namespace widgets_test {
namespace {

// Every record class with its keys in their declared (and parsing) order.
const std::vector<std::pair<std::string, std::vector<std::string>>> kClasses = {
    {"LHProgressBar",
     {"DefaultValue", "Style", "EffectParam", "OffsetLeft", "OffsetRight", "DecaySpeed",
      "EffectStyle", "ProgressSpeed"}},
    {"LHSlideBar", {"BtnUniqueName", "Direction", "BtnOffsetLeft", "BtnOffsetRight", "DefaultValue"}},
    {"LHLabelBMFont", {"FntFile", "DefaultText", "Alignment"}},
    {"LHScoreCounter",
     {"Alignment", "DefaultValue", "Scale", "Style", "SFX", "FntFile", "Localized"}},
    {"LHSwitchButton", {"SFX", "DefaultStatus", "OffUniqueName"}},
    {"LHButton",
     {"DownEffect", "EnableEffect", "DisableUniqueName", "ClickedEffect", "SFX", "DisableEffect",
      "DownUniqueName"}},
    {"LHTableView", {"Direction"}},
    {"LHProgressTimer",
     {"OffsetLeft", "MaxSeconds", "Increase", "OffsetRight", "Style", "DefaultValue"}},
    {"LHLabelTTF", {"DefaultText", "FntSize", "Alignment", "FntName"}},
    {"LHProgressMeter",
     {"AnchorPointX", "DefaultValue", "AnchorPointY", "MaximumDegree", "Style", "MinimumDegree",
      "ProgressSpeed"}},
    {"LHProgressRadial", {"ProgressSpeed", "AnchorPointX", "AnchorPointY", "Style", "DefaultValue"}},
    {"LHItemCounter", {"Offset", "SFX", "Alignment", "MaxValue", "DefaultValue"}},
};

TEST(RecordsTest, FactoryMakesEachClassByItsExactName) {
  for (const auto& [name, keys] : kClasses) {
    std::unique_ptr<LHAbstractClass> record = LHCustomClasses::customClassInstanceWithName(name);
    ASSERT_NE(record, nullptr) << name;
    EXPECT_EQ(record->className(), name);
  }
  // Matching is exact in case and spacing. The last two names belong to real classes, yet the
  // factory does not make them.
  for (const char* other : {"", "lhbutton", "LHButton ", "TemporaryDummyClass", "LHAbstractClass"}) {
    EXPECT_EQ(LHCustomClasses::customClassInstanceWithName(other), nullptr) << other;
  }
  EXPECT_EQ(TemporaryDummyClass().className(), "TemporaryDummyClass");
  EXPECT_EQ(LHAbstractClass().className(), "");
}

TEST(RecordsTest, MissingKeysKeepDefaultsAndAreLoggedInParsingOrder) {
  for (const auto& [name, keys] : kClasses) {
    // A new capture for each class keeps its lines apart, so the comparison below also fails on an
    // extra line or a changed order.
    LogCapture log;
    std::unique_ptr<LHAbstractClass> record = LHCustomClasses::customClassInstanceWithName(name);
    record->setPropertiesFromDictionary({});
    std::vector<std::string> expected;
    for (const std::string& key : keys) {
      expected.push_back(name + ": property \"" + key + "\" missing; default used");
    }
    EXPECT_EQ(log.lines, expected);
  }
  auto* button = new LHButton();
  // A present key is parsed while the absent ones keep their defaults, so a partly filled
  // dictionary is valid input.
  button->setPropertiesFromDictionary({{"DownEffect", "7"}});
  EXPECT_FLOAT_EQ(button->downEffect, 7);
  EXPECT_FLOAT_EQ(button->clickedEffect, 0);
  EXPECT_TRUE(button->sfx.empty());  // no sound will play
  delete button;
}

TEST(RecordsTest, FlagsAreFalseOnlyForEmptyZeroAndFalse) {
  for (const char* text : {"", "0", "false"}) EXPECT_FALSE(LHAbstractClass::flagFromText(text));
  // The comparison is with exact text, not by meaning: "FALSE" and "00" differ from the listed
  // false forms and therefore count as true.
  for (const char* text : {"true", "1", "yes", "FALSE", "00", " "}) {
    EXPECT_TRUE(LHAbstractClass::flagFromText(text)) << '"' << text << '"';
  }
}

TEST(RecordsTest, NumbersTakeTheLeadingDecimalNumber) {
  struct Case {
    const char* text;
    float value;
    bool logged;
  };
  // The number at the start is kept and leftover text is logged: "7abc" gives 7, and "0x10" gives
  // 0 because reading stops at the x. Empty text is a silent 0, whereas text without a number,
  // "inf", "nan" and an underflow like "1e-999" give 0 with a log line.
  const Case cases[] = {
      {"", 0, false},       {"3.9", 3.9f, false}, {"-2", -2, false},    {"  2.5", 2.5f, false},
      {"+4", 4, false},     {"1e2", 100, false},  {".5", 0.5f, false},  {"7abc", 7, true},
      {"3.9.1", 3.9f, true}, {"abc", 0, true},    {"-", 0, true},       {"0x10", 0, true},
      {"inf", 0, true},     {"nan", 0, true},     {"1e-999", 0, true},  {"+-3", 0, true},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_FLOAT_EQ(LHAbstractClass::numberFromText(c.text, "LHButton", "DownEffect"), c.value)
        << '"' << c.text << '"';
    EXPECT_EQ(!log.lines.empty(), c.logged) << '"' << c.text << '"';
    if (c.logged) {
      EXPECT_TRUE(log.containsText("LHButton: property \"DownEffect\"")) << c.text;
    }
  }
  LogCapture log;
  // Overflow is clamped to the largest finite float of the same sign, so no infinity reaches the
  // code that uses the value. Each clamp logs one line.
  EXPECT_EQ(LHAbstractClass::numberFromText("1e999", "LHButton", "SFX"), FLT_MAX);
  EXPECT_EQ(LHAbstractClass::numberFromText("-1e999", "LHButton", "SFX"), -FLT_MAX);
  EXPECT_EQ(log.lines.size(), 2u);
}

// Codes are unsigned, so negatives and NaN become 0 and too large values become UINT_MAX. The
// clamping must come before the cast, because converting an out-of-range float to an integer is
// undefined in C++.
TEST(RecordsTest, CodesTruncateTowardZeroAndNeverGoNegative) {
  EXPECT_EQ(LHAbstractClass::codeFromNumber(3.9f), 3u);
  EXPECT_EQ(LHAbstractClass::codeFromNumber(-2), 0u);
  EXPECT_EQ(LHAbstractClass::codeFromNumber(-0.5f), 0u);
  EXPECT_EQ(LHAbstractClass::codeFromNumber(0.99f), 0u);
  EXPECT_EQ(LHAbstractClass::codeFromNumber(NAN), 0u);
  EXPECT_EQ(LHAbstractClass::codeFromNumber(FLT_MAX), UINT_MAX);
  // The signed variant also drops the fraction but keeps the sign, so -2.7 becomes -2, not -3; NaN
  // is 0 here too.
  EXPECT_EQ(LHAbstractClass::wholeFromNumber(-2.7f), -2);
  EXPECT_EQ(LHAbstractClass::wholeFromNumber(1234.9f), 1234);
  EXPECT_EQ(LHAbstractClass::wholeFromNumber(NAN), 0);
  EXPECT_EQ(LHAbstractClass::wholeFromNumber(-FLT_MAX), LONG_MIN);
}

// The same texts through a document: records.plhs holds a button with "ClickedEffect" "3.9",
// "DownEffect" "-2" and no "SFX", a switch with "DefaultStatus" "yes", and a sprite whose class
// no record has.
class RecordsInDocumentTest : public WidgetsTest {};

TEST_F(RecordsInDocumentTest, BrokenTextsConfigureWidgetsByTheRules) {
  RecordingLayer* layer = openScreen<RecordingLayer>(scene, "records");
  auto* button = dynamic_cast<ZQButton*>(layer->levelLoader()->spriteWithUniqueName("r_button"));
  ASSERT_NE(button, nullptr);
  // The text passes through both conversions: "3.9" is read as 3.9 and cut to code 3. On the next
  // line "-2" is a valid number, but as a code it becomes 0.
  EXPECT_EQ(button->clickedEffect(), 3u);  // the jelly
  EXPECT_EQ(button->downEffect(), 0u);
  EXPECT_TRUE(button->sound().empty());
  EXPECT_TRUE(log.contains("LHButton: property \"SFX\" missing; default used"));
  tap(160, 400);
  // The 22 frames, about 0.37 s, leave time for the click to be reported with this clicked effect.
  frames(22);
  EXPECT_EQ(layer->count("click r_button"), 1);
  // The missing SFX key left the sound name empty, so the click is still reported but no effect is
  // played.
  EXPECT_TRUE(recorder()->playedEffects().empty());

  auto* on = dynamic_cast<ZQSwitchButton*>(layer->levelLoader()->spriteWithUniqueName("r_switch"));
  ASSERT_NE(on, nullptr);
  // "yes" is none of the false forms, so the switch starts on.
  EXPECT_TRUE(on->status());
  EXPECT_TRUE(log.contains(
      "ZQSwitchButton r_switch: off sprite r_nowhere not found; the switch works without it"));

  leveldoc::LevelSprite* stranger = layer->levelLoader()->spriteWithUniqueName("r_stranger");
  ASSERT_NE(stranger, nullptr);
  // A class name unknown to the factory does not stop the loading: the sprite is created with a
  // null record, so code reading record() must allow for null.
  EXPECT_EQ(stranger->record(), nullptr);
  EXPECT_TRUE(log.containsText("no property record for class 'LHNothing'"));
}

}  // namespace
}  // namespace widgets_test

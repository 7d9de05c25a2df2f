// The BMFont text parser and the bitmap-font label: metrics, kerning, line breaks, alignment,
// letters as sprites, colour, and broken input.
#include "render_fixture.h"

#include "engine/bmfont_configuration.h"
#include "engine/label_bmfont.h"

namespace render_test {
namespace {

using engine::BMFontConfiguration;
using engine::LabelBMFont;
using engine::TextAlignment;

constexpr const char* kFont = "test.fnt";  // tests/fixtures/render: see make_font_fixture.py

// Parsing needs no director or scene: text goes in, and a configuration or null comes out.
class BMFontParse : public ::testing::Test {
 protected:
  static std::string withCommon(const std::string& rest) {
    return "common lineHeight=32 base=26 scaleW=128 scaleH=64 pages=1\npage id=0 file=\"a b.png\"\n" + rest;
  }
};

// The unknown "weird" line and the unknown letter key pass without a log line, as does the "\r"
// before a newline. A negative font size is kept as it is.
TEST_F(BMFontParse, ReadsGlyphsKerningAndQuotedValuesAndSkipsWhatItDoesNotKnow) {
  LogCatcher logs;
  BMFontConfiguration* font = BMFontConfiguration::createWithText(
      "info face=\"Two Words\" size=-20 padding=1,1,1,1\n" +
          withCommon("weird tag=1\nchar id=65 x=1 y=2 width=3 height=4 xoffset=-1 yoffset=5 xadvance=6 letter=\"A\"\r\n"
                     "kerning first=65 second=66 amount=-3\n"),
      "inline.fnt");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->getFace(), "Two Words");
  EXPECT_EQ(font->getFontSize(), -20);
  EXPECT_EQ(font->getLineHeight(), 32);
  EXPECT_EQ(font->getBase(), 26);
  EXPECT_EQ(font->getAtlasFile(), "a b.png");
  const engine::BMFontGlyph* a = font->glyph('A');
  ASSERT_TRUE(a);
  EXPECT_EQ(a->rect, engine::Rect(1, 2, 3, 4));
  EXPECT_EQ(a->xOffset, -1);
  EXPECT_EQ(a->yOffset, 5);
  EXPECT_EQ(a->xAdvance, 6);
  // Kerning belongs to an ordered pair, and a pair without an entry gives 0. The entry for A and B
  // is kept although the font has no glyph for B.
  EXPECT_EQ(font->kerning('A', 'B'), -3);
  EXPECT_EQ(font->kerning('B', 'A'), 0);
  EXPECT_EQ(font->glyph('B'), nullptr);
  EXPECT_TRUE(logs.lines.empty());
}

TEST_F(BMFontParse, BrokenFilesAreRefusedWithTheirNameAndLine) {
  struct Case {
    std::string text;
    std::string logged;
  };
  // Each text breaks one requirement for a usable font: a common line with a positive whole
  // lineHeight, and a page 0 with a file. With both lines absent, as in the empty text, it is the
  // common line that gets reported.
  const Case cases[] = {
      {"", "no common line"},
      {"page id=0 file=\"x.png\"\n", "no common line"},
      {"common base=3\npage id=0 file=\"x.png\"\n", "line 1: common: no lineHeight"},
      {"common lineHeight=abc\npage id=0 file=\"x.png\"\n", "lineHeight=\"abc\" is not a whole number"},
      {"common lineHeight=0\npage id=0 file=\"x.png\"\n", "lineHeight is not positive"},
      {"common lineHeight=10\n", "no page 0"},
      {"common lineHeight=10\npage id=1 file=\"x.png\"\n", "no page 0"},
      {"common lineHeight=10\npage id=0\n", "line 2: page: no file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LogCatcher logs;
    EXPECT_EQ(BMFontConfiguration::createWithText(c.text, "broken.fnt"), nullptr);
    // The log may be empty when this fails, so the message checks before it takes the first line.
    EXPECT_TRUE(logs.contains("broken.fnt")) << (logs.lines.empty() ? "" : logs.lines[0]);
    EXPECT_TRUE(logs.contains(c.logged)) << (logs.lines.empty() ? "" : logs.lines[0]);
  }
}

TEST_F(BMFontParse, ABrokenCharOrKerningLineIsSkippedAlone) {
  LogCatcher logs;
  BMFontConfiguration* font = BMFontConfiguration::createWithText(
      withCommon("char id=65 x=0 y=0 width=4 height=4 xadvance=5\n"
                 "char id=66 x=0 y=zero width=4 height=4\n"
                 "char id=67 width=4 height=4\n"
                 "char id=68 x=0 y=0 width=4 height=4 page=1\n"
                 "char id=69 x=0 y=0 width=-4 height=4\n"
                 "kerning first=65 second=\n"),
      "partial.fnt");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->glyphCount(), 1u);
  EXPECT_TRUE(font->glyph('A'));
  EXPECT_TRUE(logs.contains("\"partial.fnt\" line 4: char skipped: y=\"zero\""));
  EXPECT_TRUE(logs.contains("line 5: char skipped: no x"));
  EXPECT_TRUE(logs.contains("char 68 is on page 1"));
  EXPECT_TRUE(logs.contains("line 7: char skipped"));
  EXPECT_TRUE(logs.contains("line 8: kerning skipped"));
}

// The declared counts are only compared with the lines found. A mismatch is logged, but the font
// is still returned with what was read.
TEST_F(BMFontParse, AFileCutShortOfItsDeclaredCountsIsLoggedAndKeepsItsWholeLines) {
  const std::string twoChars = "char id=65 x=0 y=0 width=4 height=4\nchar id=66 x=0 y=0 width=4 height=4\n";
  const std::string kerning = "kerning first=65 second=66 amount=-1\n";
  {
    LogCatcher logs;
    BMFontConfiguration* font = BMFontConfiguration::createWithText(
        withCommon("chars count=3\n" + twoChars + "kernings count=2\n" + kerning), "cut.fnt");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->glyphCount(), 2u);
    EXPECT_EQ(font->kerning('A', 'B'), -1);
    EXPECT_TRUE(logs.contains("\"cut.fnt\": declares 3 chars but holds 2 char lines"));
    EXPECT_TRUE(logs.contains("\"cut.fnt\": declares 2 kernings but holds 1 kerning lines"));
  }
  {
    LogCatcher logs;
    EXPECT_TRUE(BMFontConfiguration::createWithText(
        withCommon("chars count=2\n" + twoChars + "kernings count=1\n" + kerning), "whole.fnt"));
    // The message is evaluated only on failure, when there is at least one line, so index 0 is
    // never read from an empty log.
    EXPECT_TRUE(logs.lines.empty()) << logs.lines[0];
  }
}

class BMFontLabel : public DirectorTest {
 protected:
  // The font cache is shared by the whole process, so it is emptied for the next test, after the
  // base class has taken down the director.
  void TearDown() override {
    DirectorTest::TearDown();
    BMFontConfiguration::purgeCache();
  }
  // The width is in points, and 0 means no wrapping. A failed label comes back as null for the
  // test to assert on; any other is added to the scene, which keeps it alive.
  LabelBMFont* makeLabel(const std::string& text, float width = 0, TextAlignment align = TextAlignment::Left) {
    LabelBMFont* label = LabelBMFont::create(text, kFont, width, align);
    if (label) scene()->addChild(label);
    return label;
  }
  // A letter's tag is its place in the string. Newlines, spaces and skipped letters use up a
  // number too, so "B" in "A\nB" is 2. A place without a sprite gives null.
  static engine::Sprite* letter(LabelBMFont* label, int index) {
    return static_cast<engine::Sprite*>(label->getChildByTag(index));
  }
};

TEST_F(BMFontLabel, LettersSitAtPenPlusOffsetWithKerningInPoints) {
  // Font pixels at factor 2. "AB": A at pen 0 (+1 offset, 20 wide): centre 11 px; B after A's 22
  // advance, -4 kerning and +2 offset, 16 wide: centre 28 px. Width 22 - 4 + 20 = 38 px.
  LabelBMFont* label = makeLabel("AB");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getContentSize(), engine::Size(19, 16));
  EXPECT_EQ(label->getChildrenCount(), 2u);
  // Letter tops are 4 px below the line top (32 px): centres 16 px up.
  EXPECT_EQ(letter(label, 0)->getPosition(), engine::Vec2(5.5f, 8));
  EXPECT_EQ(letter(label, 1)->getPosition(), engine::Vec2(14, 8));
  // 20 by 24 px at factor 2. With 4 px free above it in a 32 px line, the letter spans 4 to 28 px
  // from the bottom, which puts its centre at 16 px, or 8 points.
  EXPECT_EQ(letter(label, 0)->getContentSize(), engine::Size(10, 12));
  EXPECT_EQ(label->getLineHeight(), 16);
}

TEST_F(BMFontLabel, LinesBreakAtNewlinesAndAlignInTheWidestLine) {
  // "A" is 22 px, "Bi" 20 + 8 = 28 px: the box is 28 px (14 points) by two lines.
  struct Case {
    TextAlignment alignment;
    float firstLineShift;  // points the "A" moves right
  };
  // The "A" line is 28 - 22 = 6 px short of the box. Centring moves it by half of that, 3 px or
  // 1.5 points, and right alignment by all of it, 3 points. The "Bi" line fills the box, so its
  // letters stay put in all three cases.
  for (const Case& c : {Case{TextAlignment::Left, 0}, Case{TextAlignment::Center, 1.5f}, Case{TextAlignment::Right, 3}}) {
    LabelBMFont* label = makeLabel("A\nBi", 0, c.alignment);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getLineCount(), 2);
    EXPECT_EQ(label->getContentSize(), engine::Size(14, 32));
    EXPECT_EQ(letter(label, 0)->getPosition(), engine::Vec2(5.5f + c.firstLineShift, 24));  // upper line
    // Pen 0, +2 offset and half of 16 px give 10 px, or 5 points.
    EXPECT_EQ(letter(label, 2)->getPosition(), engine::Vec2(5, 8));  // "B": tag 2, the '\n' counts
    EXPECT_EQ(letter(label, 3)->getPosition().x, 12);  // "i": pen 20 px, +1, 6 wide
    label->removeFromParent();
  }
}

TEST_F(BMFontLabel, WidthWrapsBeforeTheWordThatWouldCrossIt) {
  // "A A A": "A A" is 22 + 10 + 22 = 54 px; a 30-point (60 px) width holds two words a line.
  LabelBMFont* label = makeLabel("A A A", 30, TextAlignment::Center);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getLineCount(), 2);
  // The box keeps the 30 points asked for, although its longest line is only 27 points wide.
  EXPECT_EQ(label->getContentSize(), engine::Size(30, 32));
  EXPECT_EQ(label->getChildrenCount(), 3u);  // spaces have no sprite
  // The last "A" leaves 60 - 22 = 38 px free. Half of that is the shift, and halving again turns
  // it into points: 9.5, plus the usual 5.5.
  EXPECT_EQ(letter(label, 4)->getPosition(), engine::Vec2((60 - 22) / 4.0f + 5.5f, 8));  // centred below
  EXPECT_EQ(letter(label, 2)->getPosition().y, 24);

  // A word wider than the line breaks between letters.
  label->setWidth(12);  // 24 px: one "W" (30 px) does not fit, it still takes a line alone
  // "A" is 22 px and "W" 30 px, so no two neighbours fit in 24 px and each letter gets its own
  // line.
  label->setString("AWA");
  EXPECT_EQ(label->getLineCount(), 3);
}

TEST_F(BMFontLabel, SetStringLaysLettersOutAfreshAndKeepsTheirSprites) {
  LabelBMFont* label = makeLabel("AB");
  ASSERT_TRUE(label);
  engine::Sprite* b = letter(label, 1);
  // Position, anchor and rotation are all disturbed here, since a new layout has to reset each of
  // them on a sprite it reuses.
  b->setPosition(50, 50);
  b->setAnchorPoint({0, 0});
  b->setRotation(30);
  label->setString("BB");
  EXPECT_EQ(letter(label, 1), b);  // same sprite, laid out again
  EXPECT_EQ(b->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
  EXPECT_EQ(b->getRotation(), 0);
  EXPECT_EQ(b->getPosition(), engine::Vec2(15, 8));  // B, B: second pen at 20 px, +2, centre 30 px
  // The shorter text drops the sprite at place 1, so b must not be used after this.
  label->setString("A");
  EXPECT_EQ(label->getChildrenCount(), 1u);
  EXPECT_EQ(label->getChildByTag(1), nullptr);
}

TEST_F(BMFontLabel, ColourAndOpacityReachEveryLetterIncludingLaterOnes) {
  LabelBMFont* label = makeLabel("AB");
  ASSERT_TRUE(label);
  label->setColor({10, 20, 30});
  label->setOpacity(99);
  // "A" and "B" keep their sprites, while "i" gets a new one that must take on the colour and
  // opacity set earlier.
  label->setString("ABi");
  for (engine::Node* child : label->getChildren()) {
    EXPECT_EQ(child->getColor(), (engine::Color3B{10, 20, 30}));
    EXPECT_EQ(child->getOpacity(), 99);
  }
  EXPECT_EQ(label->getChildrenCount(), 3u);
}

TEST_F(BMFontLabel, MissingLettersAndBadTextAreLoggedAndSkipped) {
  LogCatcher logs;
  // The byte 0xff cannot occur in UTF-8, and "z" is valid text for which the font has no glyph.
  // Both are left out without costing the letters around them.
  LabelBMFont* label = makeLabel("AzB\xff");
  ASSERT_TRUE(label);
  EXPECT_TRUE(logs.contains("no letter U+007A"));
  EXPECT_TRUE(logs.contains("not valid UTF-8"));
  EXPECT_EQ(label->getChildrenCount(), 2u);
  // A's advance of 22 px, +2 offset and half of 16 px make 32 px, or 16 points. The skipped "z"
  // adds no width but breaks the pair: with the -4 px kerning of "AB" it would be 14.
  EXPECT_EQ(letter(label, 2)->getPosition().x, 16);  // B right after A (no kerning across the z)
}

TEST_F(BMFontLabel, MissingFontOrAtlasGivesNoLabel) {
  LogCatcher logs;
  EXPECT_EQ(LabelBMFont::create("A", "nowhere.fnt"), nullptr);
  EXPECT_TRUE(logs.contains("nowhere.fnt"));
}

class BMFontPixels : public PixelTest {};

TEST_P(BMFontPixels, TintedLettersAppearWhereTheirSpritesAre) {
  LabelBMFont* label = LabelBMFont::create("AB", kFont);
  ASSERT_TRUE(label);
  // With the anchor in the corner, the label's origin lies at (100, 100), so a letter's place in
  // the label plus 100 is its place in the scene: A's centre at (5.5, 8) shows at (105.5, 108).
  label->setAnchorPoint({0, 0});
  label->setPosition(100, 100);
  label->setColor({255, 0, 0});
  scene()->addChild(label);
  engine::PixelImage image = frame();
  // Both letters come from one atlas and must go out in a single draw.
  EXPECT_EQ(renderer_->submissionCount(), 1);
  EXPECT_TRUE(near(at(image, 105.5f, 108), kRed));  // A's centre
  EXPECT_TRUE(near(at(image, 114, 108), kRed));     // B's centre
  EXPECT_TRUE(near(at(image, 105.5f, 115), kBlack)); // above the letters (4 px gap at the top)
}

// Runs the pixel test once for each backend, so both have to give the same picture.
INSTANTIATE_TEST_SUITE_P(Backends, BMFontPixels, testing::Values(Backend::Gl, Backend::Software), backendName);

}  // namespace
}  // namespace render_test

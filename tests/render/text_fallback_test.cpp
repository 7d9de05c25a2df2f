// Text the bundled font cannot draw: names in many scripts drawn through the desktop's fallback
// fonts at the bundled font's line, right to left where the script is, cut with an ellipsis
// between graphemes, and a letter no font has reported once and drawn as the missing box.
// The fonts come from the Debian packages scripts/setup.sh installs (fonts-noto-core, -cjk,
// -color-emoji). Pictures are compared by their ink per column, which does not depend on where
// a font puts its line.
#include "render_fixture.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/fontconfig_text_fallback.h"
#include "engine/label_ttf.h"
#include "engine/text_fallback.h"
#include "engine/utf8.h"

namespace render_test {
namespace {

using engine::LabelTTF;

constexpr float kPoints = 20;  // 40 pixels at the content scale factor 2
constexpr int kPixels = 40;
const std::string kBundled = std::string(LUMIGRID_RESOURCES_DIR) + "/" + LabelTTF::kDefaultFontFile;

// Ink (alpha) per column, from the first inked column to the last.
std::vector<double> inkColumns(int width, int height, const std::uint8_t* rgba, int pitch) {
  std::vector<double> columns(static_cast<std::size_t>(width), 0.0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) columns[static_cast<std::size_t>(x)] += rgba[y * pitch + x * 4 + 3];
  auto first = std::find_if(columns.begin(), columns.end(), [](double v) { return v > 0; });
  auto last = std::find_if(columns.rbegin(), columns.rend(), [](double v) { return v > 0; }).base();
  return first < last ? std::vector<double>(first, last) : std::vector<double>();
}

std::vector<double> inkColumns(const engine::Texture* texture) {
  return inkColumns(texture->pixelsWide(), texture->pixelsHigh(), texture->pixels().data(), texture->pixelsWide() * 4);
}

std::vector<double> inkColumns(SDL_Surface* surface) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  std::vector<double> columns = inkColumns(rgba->w, rgba->h, static_cast<const std::uint8_t*>(rgba->pixels), rgba->pitch);
  SDL_FreeSurface(rgba);
  return columns;
}

// How alike two ink profiles are: their correlation over the shorter length (1: the same).
double likeness(const std::vector<double>& a, const std::vector<double>& b) {
  const std::size_t n = std::min(a.size(), b.size());
  if (n < 2) return 0;
  double ma = 0, mb = 0;
  for (std::size_t i = 0; i < n; ++i) ma += a[i], mb += b[i];
  ma /= n, mb /= n;
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i < n; ++i) {
    ab += (a[i] - ma) * (b[i] - mb), aa += (a[i] - ma) * (a[i] - ma), bb += (b[i] - mb) * (b[i] - mb);
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// `text` drawn straight, in the given direction, by the font that has its first letter: the
// bundled font (it has Hebrew) or else the one the fallback names, at the size whose line is as
// tall as the bundled font's.
std::vector<double> drawnByFallbackFont(const std::string& text, const char* script, bool rightToLeft) {
  const char32_t first = engine::decodeUtf8(text).front();
  TTF_Font* bundled = TTF_OpenFont(kBundled.c_str(), kPixels);
  auto [file, index] = engine::FontconfigTextFallback().fontFor(first);
  if (TTF_GlyphIsProvided32(bundled, first)) file = kBundled, index = 0;
  EXPECT_FALSE(file.empty()) << "no font on the machine for " << text;
  TTF_Font* probe = TTF_OpenFontIndex(file.c_str(), kPixels, index);
  const int pixels = static_cast<int>(std::floor(kPixels * static_cast<float>(TTF_FontHeight(bundled)) / TTF_FontHeight(probe)));
  TTF_Font* font = TTF_OpenFontIndex(file.c_str(), pixels, index);
  TTF_SetFontDirection(font, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(font, script);
  std::vector<double> columns = inkColumns(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
  for (TTF_Font* f : {bundled, probe, font}) TTF_CloseFont(f);
  return columns;
}

std::vector<double> drawnByBundledFont(const std::string& text) {
  TTF_Font* bundled = TTF_OpenFont(kBundled.c_str(), kPixels);
  std::vector<double> columns = inkColumns(TTF_RenderUTF8_Blended(bundled, text.c_str(), SDL_Color{255, 255, 255, 255}));
  TTF_CloseFont(bundled);
  return columns;
}

int noFontLines(const LogCatcher& logs) {
  return static_cast<int>(std::count_if(logs.lines.begin(), logs.lines.end(),
                                        [](const std::string& l) { return l.find("no font draws") != std::string::npos; }));
}

class TextFallbackTest : public DirectorTest {};

TEST_F(TextFallbackTest, NamesInEveryScriptAreDrawnByAFontThatHasThemAtTheBundledLine) {
  struct Case {
    const char* name;
    const char* script;
    bool rightToLeft;
  };
  const Case cases[] = {
      {"さくら", "Hira", false},          {"王小明", "Hani", false},         {"김민준", "Hang", false},
      {"ليلى حداد", "Arab", true},        {"अर्जुन", "Deva", false},          {"สมชาย", "Thai", false},
      {"שלום", "Hebr", true},             {"সুমন", "Beng", false},           {"முருகன்", "Taml", false},
  };
  LogCatcher logs;
  LabelTTF* latin = LabelTTF::create("Ada", "Arial-BoldMT", kPoints);
  ASSERT_TRUE(latin);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LabelTTF* label = LabelTTF::create(c.name, "Arial-BoldMT", kPoints);
    ASSERT_TRUE(label);
    ASSERT_TRUE(label->getTexture());
    // Sizes stay: the line of the bundled font.
    EXPECT_EQ(label->getContentSize().height, latin->getContentSize().height);
    const std::vector<double> drawn = inkColumns(label->getTexture());
    const std::vector<double> reference = drawnByFallbackFont(c.name, c.script, c.rightToLeft);
    EXPECT_NEAR(static_cast<double>(drawn.size()), static_cast<double>(reference.size()), 2.0);
    EXPECT_GT(likeness(drawn, reference), 0.97);
    EXPECT_LT(likeness(drawn, drawnByBundledFont(c.name)), 0.9) << "drawn as the bundled font's boxes";
  }
  EXPECT_EQ(noFontLines(logs), 0);
}

TEST_F(TextFallbackTest, RightToLeftWordsReadRightToLeftInsideALeftToRightLine) {
  LabelTTF* hebrew = LabelTTF::create("שלום", "Arial-BoldMT", kPoints);
  ASSERT_TRUE(hebrew);
  const std::vector<double> drawn = inkColumns(hebrew->getTexture());
  const double rightToLeft = likeness(drawn, drawnByFallbackFont("שלום", "Hebr", true));
  const double leftToRight = likeness(drawn, drawnByFallbackFont("שלום", "Hebr", false));
  EXPECT_GT(rightToLeft, 0.97);
  EXPECT_LT(leftToRight, rightToLeft - 0.1);

  // In a line that starts in Latin, the Latin stays on the left and the Hebrew word follows it,
  // read from its right end.
  LabelTTF* mixed = LabelTTF::create("Ada שלום", "Arial-BoldMT", kPoints);
  ASSERT_TRUE(mixed);
  const std::vector<double> line = inkColumns(mixed->getTexture());
  const std::vector<double> ada = drawnByBundledFont("Ada");
  EXPECT_GT(likeness(line, ada), 0.99);
  const std::vector<double> tail(line.end() - static_cast<std::ptrdiff_t>(drawn.size()), line.end());
  EXPECT_GT(likeness(tail, drawn), 0.99);
}

TEST_F(TextFallbackTest, ANumberInsideRightToLeftWordsStaysInItsPlaceAndReadsLeftToRight) {
  // Logical "alef 12 bet" reads on screen as "bet 12 alef": the words swap, the number does not.
  LabelTTF* label = LabelTTF::create("א 12 ב", "Arial-BoldMT", kPoints);
  ASSERT_TRUE(label);
  const std::vector<double> drawn = inkColumns(label->getTexture());
  EXPECT_GT(likeness(drawn, drawnByBundledFont("ב 12 א")), 0.99);
  EXPECT_LT(likeness(drawn, drawnByBundledFont("ב 21 א")), 0.97);

  // A stop or a comma inside the number stays inside it.
  for (const auto& [logical, seen, reversed] : {std::tuple{"א 1.5 ב", "ב 1.5 א", "ב 5.1 א"},
                                                std::tuple{"א 1,000 ב", "ב 1,000 א", "ב 000,1 א"}}) {
    const std::vector<double> number = inkColumns(LabelTTF::create(logical, "Arial-BoldMT", kPoints)->getTexture());
    EXPECT_GT(likeness(number, drawnByBundledFont(seen)), 0.99) << logical;
    EXPECT_LT(likeness(number, drawnByBundledFont(reversed)), 0.97) << logical;
  }
  // Arabic-Indic digits read left to right too.
  const std::vector<double> arabic = inkColumns(LabelTTF::create("١٢٣", "Arial-BoldMT", kPoints)->getTexture());
  EXPECT_GT(likeness(arabic, drawnByFallbackFont("١٢٣", "Arab", false)), 0.99);
  EXPECT_LT(likeness(arabic, drawnByFallbackFont("١٢٣", "Arab", true)), 0.97);
}

TEST_F(TextFallbackTest, ALongCjkNameIsCutWithAnEllipsisToItsBox) {
  const std::string name = "王小明王小明王小明王小明";
  LabelTTF* label = LabelTTF::create(name, "Arial-BoldMT", kPoints, {80, 0}, engine::TextAlignment::Left);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getTexture()->pixelsWide(), 160);
  // The most letters that fit with the ellipsis: the same picture as those letters and "…".
  const std::u32string letters = engine::decodeUtf8(name);
  std::size_t kept = 0;
  for (std::size_t k = 1; k < letters.size(); ++k) {
    LabelTTF* cut = LabelTTF::create(engine::encodeUtf8(letters.substr(0, k)) + engine::kEllipsis, "Arial-BoldMT", kPoints);
    if (cut->getTexture()->pixelsWide() <= 160) kept = k;
  }
  ASSERT_GT(kept, 1u);
  ASSERT_LT(kept, letters.size() - 1);
  LabelTTF* expected =
      LabelTTF::create(engine::encodeUtf8(letters.substr(0, kept)) + engine::kEllipsis, "Arial-BoldMT", kPoints);
  const std::vector<double> drawn = inkColumns(label->getTexture());
  EXPECT_EQ(drawn.size(), inkColumns(expected->getTexture()).size());
  EXPECT_GT(likeness(drawn, inkColumns(expected->getTexture())), 0.999);
}

TEST_F(TextFallbackTest, ANameOfAnySizeIsCutToWhatATextureMayBe) {
  std::string huge;
  for (int i = 0; i < 100000; ++i) huge += "王";
  LogCatcher logs;
  LabelTTF* label = LabelTTF::create(huge, "Arial-BoldMT", kPoints);
  ASSERT_TRUE(label);
  ASSERT_TRUE(label->getTexture());
  EXPECT_LE(label->getTexture()->pixelsWide(), engine::Texture::maxSide());
  EXPECT_GT(label->getTexture()->pixelsWide(), engine::Texture::maxSide() - 2 * kPixels);
  EXPECT_TRUE(logs.contains("cut to 4096 code points"));
}

TEST_F(TextFallbackTest, ALetterNoFontDrawsIsReportedOnceAndDrawnAsTheMissingBox) {
  LogCatcher logs;
  const std::string unknown = "\U0010FFFD";
  LabelTTF* label = LabelTTF::create(unknown, "Arial-BoldMT", kPoints);
  ASSERT_TRUE(label);
  LabelTTF::create("Ada " + unknown, "Arial-BoldMT", kPoints);
  EXPECT_EQ(noFontLines(logs), 1);
  EXPECT_TRUE(logs.contains("no font draws U+10FFFD"));
  EXPECT_GT(likeness(inkColumns(label->getTexture()), drawnByBundledFont(unknown)), 0.999);
}

TEST_F(TextFallbackTest, EmojiAreDrawnInColourAtTheLineHeight) {
  LogCatcher logs;
  LabelTTF* label = LabelTTF::create("Zoë \U0001F600", "Arial-BoldMT", kPoints);
  ASSERT_TRUE(label);
  const engine::Texture* texture = label->getTexture();
  int coloured = 0;
  for (std::size_t i = 0; i < texture->pixels().size(); i += 4) {
    const std::uint8_t* p = texture->pixels().data() + i;
    if (p[3] > 128 && std::max({std::abs(p[0] - p[1]), std::abs(p[1] - p[2]), std::abs(p[0] - p[2])}) > 60) ++coloured;
  }
  EXPECT_GT(coloured, 200);
  const int line = LabelTTF::create("Zoë ", "Arial-BoldMT", kPoints)->getTexture()->pixelsWide();
  EXPECT_LE(texture->pixelsWide(), line + texture->pixelsHigh() * 3 / 2);
  EXPECT_EQ(noFontLines(logs), 0);
}

}  // namespace
}  // namespace render_test

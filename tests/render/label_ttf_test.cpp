// TrueType labels: the bundled font behind the game's font names, sizes at the content scale
// factor, line breaks and boxes, and the pixels they leave.
#include "render_fixture.h"

#include "engine/label_ttf.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <SDL.h>

#include <unistd.h>

namespace render_test {
namespace {

using engine::LabelTTF;
using engine::TextAlignment;

// Draws nothing to a frame: DirectorTest sets no renderer, so these tests read a label's size and
// its texture's own pixels. The content scale factor is 2, so 20 points of font are 40 px of
// texture.
class TtfLabel : public DirectorTest {};

TEST_F(TtfLabel, GameFontNameDrawsWithTheBundledBoldSansAtTheScaleFactor) {
  LabelTTF* label = LabelTTF::create("Hello", "Arial-BoldMT", 20);
  ASSERT_TRUE(label);
  EXPECT_EQ(LabelTTF::fontFileFor("Arial-BoldMT"), "fonts/LiberationSans-Bold.ttf");
  // Rendered at 40 px: a line of LiberationSans is about 1.15 em, 46 px, 23 points.
  const engine::Size size = label->getContentSize();
  EXPECT_NEAR(size.height, 23, 1.5);
  EXPECT_GT(size.width, 45);  // five bold letters of 20 points
  EXPECT_LT(size.width, 65);
  // Content size is in points and the texture in pixels, so a height of 23 points must come with
  // 46 rows.
  EXPECT_EQ(label->getTexture()->pixelsHigh(), static_cast<int>(size.height * 2));

  LabelTTF* twoLines = LabelTTF::create("Hello\nHello", "Arial-BoldMT", 20);
  ASSERT_TRUE(twoLines);
  EXPECT_NEAR(twoLines->getContentSize().height, 2 * size.height, 2);
  // The widest line sets the width, so repeating the same line must leave it exactly equal.
  EXPECT_EQ(twoLines->getContentSize().width, size.width);
}

TEST_F(TtfLabel, BoxWrapsAtItsWidthAndTakesItsSize) {
  LabelTTF* label = LabelTTF::create("one two three four five", "Arial-BoldMT", 16, {60, 100}, TextAlignment::Center);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getContentSize(), engine::Size(60, 100));
  // The wrapped text takes several lines of the box: rows with ink well below the first line.
  const engine::Texture* texture = label->getTexture();
  // Stays -1 if no pixel is inked, which fails the check below. Rows are visited from the top
  // down, so the last assignment is the lowest inked row; offset 3 is the alpha byte. The box is
  // 120 x 200 px, and a 32 px font at about 1.15 em gives the 36 px line.
  int lastInkRow = -1;
  for (int y = 0; y < texture->pixelsHigh(); ++y)
    for (int x = 0; x < texture->pixelsWide(); ++x)
      if (texture->pixels()[(y * texture->pixelsWide() + x) * 4 + 3] > 128) lastInkRow = y;
  EXPECT_GT(lastInkRow, 3 * 36);  // beyond three lines of ~36 px
}

TEST_F(TtfLabel, ChangingTextSizeOrFontRendersAgainAndEmptyTextShowsNothing) {
  LabelTTF* label = LabelTTF::create("A", "Arial-BoldMT", 20);
  ASSERT_TRUE(label);
  const float narrow = label->getContentSize().width;
  label->setString("AAAA");
  EXPECT_GT(label->getContentSize().width, 3 * narrow);
  label->setFontSize(40);
  // 40 points are 80 px, and 80 x 1.15 is 92 px, or 46 points. The text is still one line.
  EXPECT_NEAR(label->getContentSize().height, 46, 3);
  label->setString("");
  // An empty string leaves a live label without a texture, so whoever reads getTexture() has to
  // allow for null.
  EXPECT_EQ(label->getTexture(), nullptr);
  EXPECT_EQ(label->getContentSize(), engine::Size(0, 0));
  label->setString("back");
  EXPECT_TRUE(label->getTexture());
}

TEST_F(TtfLabel, UnknownNamesFallBackToTheDefaultOnceAndMissingFilesFail) {
  LogCatcher logs;
  EXPECT_TRUE(LabelTTF::create("x", "NoSuchFont-Regular", 12));
  EXPECT_TRUE(LabelTTF::create("x", "NoSuchFont-Regular", 12));
  // Two labels asked for the same unknown name, yet just one line may mention it.
  EXPECT_EQ(std::count_if(logs.lines.begin(), logs.lines.end(),
                          [](const std::string& l) { return l.find("NoSuchFont-Regular") != std::string::npos; }),
            1);
  // A name that is itself a .ttf file gets no fallback, unlike an unknown font name: creation
  // returns null and the path is logged.
  EXPECT_EQ(LabelTTF::create("x", "fonts/missing.ttf", 12), nullptr);
  EXPECT_TRUE(logs.contains("fonts/missing.ttf"));
  EXPECT_EQ(LabelTTF::create("x", "test.fnt.ttf", 12), nullptr);  // not there either

  // The table can name other bundled files.
  LabelTTF::setFontFile("ShowcaseBold", "fonts/LiberationSans-Bold.ttf");
  EXPECT_EQ(LabelTTF::fontFileFor("ShowcaseBold"), "fonts/LiberationSans-Bold.ttf");
}

TEST_F(TtfLabel, TextsOfAnySizeDrawWithinWhatATextureMayBe) {
  struct Case {
    const char* what;
    std::string text;
    engine::Size box;
  };
  std::string lines;
  for (int i = 0; i < 100000; ++i) lines += "line\n";
  const Case cases[] = {
      {"a name of 10 MB", std::string(10 * 1024 * 1024, 'W'), {}},
      {"an id of 1 MB", std::string(1024 * 1024, '7'), {}},
      {"10 MB in a box", std::string(10 * 1024 * 1024, 'W'), {100, 0}},
      {"100,000 lines", lines, {}},
  };
  // Read at run time because a renderer can lower the limit, as the last test here checks.
  const int side = engine::Texture::maxSide();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh catcher for each case, so a cut logged for one text can't satisfy the check for the
    // next.
    LogCatcher logs;
    LabelTTF* label = LabelTTF::create(c.text, "Arial-BoldMT", 14, c.box, TextAlignment::Left);
    ASSERT_TRUE(label);
    ASSERT_TRUE(label->getTexture());
    EXPECT_LE(label->getTexture()->pixelsWide(), side);
    EXPECT_LE(label->getTexture()->pixelsHigh(), side);
    EXPECT_GT(label->getTexture()->pixelsWide(), 20);  // something is shown
    // A UTF-8 code point takes at most 4 bytes, so this bound shows that the texture's name holds
    // no more than the cut text, not the 10 MB passed in.
    EXPECT_LT(label->getTexture()->name().size(), 4 * LabelTTF::kMaxCodePoints + 16);
    EXPECT_TRUE(logs.contains("LabelTTF:")) << "the cut is logged";
  }
  // Pictures made any other way are held to the same side.
  LogCatcher logs;
  std::vector<std::uint8_t> row(static_cast<std::size_t>(side + 1) * 4, 255);
  EXPECT_EQ(engine::Texture::createWithPixels(side + 1, 1, row.data(), "wide"), nullptr);
  EXPECT_TRUE(logs.contains("\"wide\" is"));
  // The limit is inclusive: side + 1 is refused above, while exactly side is accepted.
  EXPECT_TRUE(engine::Texture::createWithPixels(side, 1, row.data(), "widest"));
}

class TtfPixels : public PixelTest {};

TEST_P(TtfPixels, TintedTextInksItsBoxOnly) {
  LabelTTF* label = LabelTTF::create("IIII", "Arial-BoldMT", 40);
  ASSERT_TRUE(label);
  label->setColor({0, 255, 0});
  label->setPosition(160, 240);
  scene()->addChild(label);
  engine::PixelImage image = frame();
  const engine::Rect box = label->boundingBox();
  int green = 0, outside = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      engine::Color4B p = image.pixel(x, y);
      // Skips the black background. Dim edge pixels of the letters pass, so they count as outside
      // if they leave the box, but not as green.
      if (p.r == 0 && p.b == 0 && p.g == 0) continue;
      // Tests the pixel's centre. At 2 px a point with y turned upwards, pixel (0, 0) becomes
      // design point (0.25, 479.75).
      engine::Vec2 design = director()->framePixelsToDesign({x + 0.5f, y + 0.5f});
      if (!box.containsPoint(design)) ++outside;
      if (p.g > 200 && p.r < 30 && p.b < 30) ++green;
    }
  // The stems come to about 2400 px, so 1600 leaves room for blended edges.
  EXPECT_GT(green, 4 * 40 * 10);  // four bold stems, each some 10 x 60 px at 80 px
  EXPECT_EQ(outside, 0);
}

TEST_P(TtfPixels, FrameSavesAsPngAndReadsBackTheSame) {
  addSprite("quad", 100, 100)->setRotation(30);
  engine::PixelImage image = frame();
  // One file per process: the backends' cases run side by side under ctest -j.
  const std::string path = testing::TempDir() + "render_frame_" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(renderer_->savePng(path));
  engine::RefPtr<engine::Texture> loaded = engine::Texture::createWithImageFile(path);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->pixelsWide(), 640);
  ASSERT_EQ(loaded->pixelsHigh(), 960);
  // Compared without tolerance, since PNG is lossless. The rotated four-colour picture would
  // betray swapped channels or flipped rows.
  EXPECT_EQ(loaded->pixels(), image.rgba);
  std::remove(path.c_str());

  LogCatcher logs;
  EXPECT_FALSE(renderer_->savePng("/nonexistent-folder/x.png"));
  EXPECT_TRUE(logs.contains("/nonexistent-folder/x.png"));
}

TEST_P(TtfPixels, TexturesAndRendererMayGoInEitherOrder) {
  // A texture that dies before the renderer frees its upload; one that outlives it forgets it.
  std::vector<std::uint8_t> white(4 * 4 * 4, 255);
  engine::RefPtr<engine::Texture> early = engine::Texture::createWithPixels(4, 4, white.data(), "early");
  engine::RefPtr<engine::Texture> late = engine::Texture::createWithPixels(4, 4, white.data(), "late");
  ASSERT_TRUE(renderer_->sdlTexture(early.get()));
  // Both textures are uploaded while white, so a stale upload of this one would show white, not
  // red, at the probe below.
  ASSERT_TRUE(renderer_->sdlTexture(late.get()));
  director()->mainLoop(0);
  early.reset();
  // Changed pixels are uploaded again before the next draw.
  std::vector<std::uint8_t> red(4 * 4 * 4, 0);
  for (int i = 0; i < 16; ++i) red[i * 4] = 255, red[i * 4 + 3] = 255;
  late->updatePixels(red.data());
  engine::Sprite* sprite = engine::Sprite::createWithTexture(late.get());
  // 4 px are 2 points, so the sprite covers 16 points around (50, 50) and the probe lies well
  // inside it.
  sprite->setScale(8);
  sprite->setPosition(50, 50);
  scene()->addChild(sprite);
  EXPECT_TRUE(near(at(frame(), 50, 50), kRed));
  scene()->removeAllChildrenWithCleanup(true);
  // The Director holds a plain pointer to the renderer, so it must let go before the renderer is
  // destroyed.
  director()->setRenderer(nullptr);
  const void* owner = renderer_.get();
  // Proves that a handle existed, without which the null after the reset would mean nothing. The
  // owner's address serves only as a key here.
  ASSERT_TRUE(late->backendHandle(owner));
  renderer_.reset();
  EXPECT_EQ(late->backendHandle(owner), nullptr);
}

TEST_P(TtfPixels, TheRendererLowersTheLargestTextureToWhatItAllows) {
  SDL_RendererInfo info;
  ASSERT_EQ(SDL_GetRendererInfo(renderer_->sdlRenderer(), &info), 0);
  // A reported 0 states no limit, so only positive values are compared.
  if (info.max_texture_width > 0) {
    EXPECT_LE(engine::Texture::maxSide(), info.max_texture_width);
  }
  if (info.max_texture_height > 0) {
    EXPECT_LE(engine::Texture::maxSide(), info.max_texture_height);
  }
  // A renderer may lower the limit but not raise it above the default.
  EXPECT_LE(engine::Texture::maxSide(), engine::Texture::kDefaultMaxSide);
}

// Runs each TtfPixels test once per backend, with backendName supplying the suffix of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Backends, TtfPixels, testing::Values(Backend::Gl, Backend::Software), backendName);

}  // namespace
}  // namespace render_test

// A renderer that leaves out frames showing nothing new: a frame is skipped exactly when its
// drawing is the same as the last one drawn, and a skipped frame still reads back as itself.
#include "render_fixture.h"

namespace render_test {
namespace {

using UnchangedFrames = PixelTest;

TEST_P(UnchangedFrames, OnlyAFrameThatDrawsTheSameAsTheLastIsLeftOut) {
  renderer_->setSkipUnchangedFrames(true);
  engine::Sprite* sprite = addSprite("red", 100, 100);
  const auto skipped = [&] {
    director()->drawScene();
    return renderer_->lastFrameSkipped();
  };
  EXPECT_FALSE(skipped());  // the first frame is always drawn
  EXPECT_TRUE(skipped());
  EXPECT_TRUE(skipped());

  // What changes a frame: a vertex, the clear colour, a texture's pixels, a blend mode, a request.
  sprite->setPosition(100.5f, 100);
  EXPECT_FALSE(skipped());
  EXPECT_TRUE(skipped());
  director()->setClearColor(kBlue);
  EXPECT_FALSE(skipped());
  std::vector<std::uint8_t> green(128 * 64 * 4, 0);
  for (std::size_t i = 1; i < green.size(); i += 4) green[i] = 255, green[i + 2] = 255;
  ASSERT_TRUE(atlas_->updatePixels(green.data()));
  EXPECT_FALSE(skipped());
  sprite->setBlendMode(engine::BlendMode::Additive);
  EXPECT_FALSE(skipped());
  EXPECT_TRUE(skipped());
  renderer_->redrawNextFrame();
  EXPECT_FALSE(skipped());

  // A skipped frame reads back as what it would have drawn.
  EXPECT_TRUE(skipped());
  const engine::PixelImage image = renderer_->readPixels();
  // The sprite's new green pixels added to the blue clear colour.
  EXPECT_TRUE(near(at(image, 100, 100), engine::Color4B{0, 255, 255, 255}));
  EXPECT_TRUE(near(at(image, 10, 10), kBlue)) << "the clear colour";

  // Without skipping every frame is drawn.
  renderer_->setSkipUnchangedFrames(false);
  EXPECT_FALSE(skipped());
  EXPECT_FALSE(skipped());
}

INSTANTIATE_TEST_SUITE_P(Backends, UnchangedFrames, testing::Values(Backend::Gl, Backend::Software), backendName);

}  // namespace
}  // namespace render_test

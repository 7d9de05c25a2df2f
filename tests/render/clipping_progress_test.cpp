// Scissor clipping of subtrees and the radial progress sweep, read back from the frame.
#include "render_fixture.h"

#include "engine/clipping_node.h"
#include "engine/progress_timer.h"

namespace render_test {
namespace {

using engine::ClippingNode;
using engine::Sprite;

class ClippingPixels : public PixelTest {
 protected:
  // A 64-point white square centred on (100, 100), inside `parent`.
  Sprite* addBigSquare(engine::Node* parent) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("white");
    sprite->setScale(4);
    sprite->setPosition(100, 100);
    parent->addChild(sprite);
    return sprite;
  }
};

TEST_P(ClippingPixels, DesignRectangleClipsTheSubtreeOnly) {
  ClippingNode* clip = ClippingNode::create(engine::Rect(90, 90, 20, 30));
  scene()->addChild(clip);
  addBigSquare(clip);
  addSprite("red", 200, 100);  // outside the clipping node: not clipped
  engine::PixelImage image = frame();
  EXPECT_TRUE(near(at(image, 91, 91), kWhite));
  EXPECT_TRUE(near(at(image, 109, 119), kWhite));
  EXPECT_TRUE(near(at(image, 89, 100), kBlack));
  EXPECT_TRUE(near(at(image, 111, 100), kBlack));
  EXPECT_TRUE(near(at(image, 100, 121), kBlack));
  EXPECT_TRUE(near(at(image, 100, 89), kBlack));
  EXPECT_TRUE(near(at(image, 200, 100), kRed));
}

TEST_P(ClippingPixels, FramePixelRectangleIsTakenAsItIs) {
  ClippingNode* clip = ClippingNode::create();
  // Frame pixels, top-left origin: x 180..220, y 740..780 is design x 90..110, y 90..110.
  clip->setClippingRectInPixels({180, 740, 40, 40, true});
  scene()->addChild(clip);
  addBigSquare(clip);
  engine::PixelImage image = frame();
  EXPECT_EQ(image.pixel(179, 760), kBlack);
  EXPECT_TRUE(near(image.pixel(180, 760), kWhite));
  EXPECT_TRUE(near(image.pixel(219, 779), kWhite));
  EXPECT_EQ(image.pixel(220, 760), kBlack);
  EXPECT_EQ(image.pixel(200, 780), kBlack);
}

TEST_P(ClippingPixels, ContentBoxFollowsTheNodeAndNestedClipsOverlap) {
  ClippingNode* outer = ClippingNode::create();
  outer->setContentSize({40, 40});
  outer->setPosition(80, 80);  // covers 80..120
  scene()->addChild(outer);
  ClippingNode* inner = ClippingNode::create(engine::Rect(100, 60, 40, 40));  // 100..140 x 60..100
  outer->addChild(inner);
  Sprite* square = addBigSquare(inner);
  square->setPosition(20, 20);  // in outer's space: centred on (100, 100) in the scene
  engine::PixelImage image = frame();
  EXPECT_TRUE(near(at(image, 105, 85), kWhite));  // in both
  EXPECT_TRUE(near(at(image, 95, 85), kBlack));   // outer only
  EXPECT_TRUE(near(at(image, 105, 105), kBlack)); // outer only
  EXPECT_TRUE(near(at(image, 125, 85), kBlack));  // inner only
}

TEST_P(ClippingPixels, DisjointNestedClipsDrawNothing) {
  // SDL takes an empty clip rectangle as none at all; the renderer must not draw the subtree.
  ClippingNode* outer = ClippingNode::create(engine::Rect(0, 0, 50, 50));
  ClippingNode* inner = ClippingNode::create(engine::Rect(200, 200, 50, 50));
  scene()->addChild(outer);
  outer->addChild(inner);
  Sprite* square = addBigSquare(inner);
  square->setScale(20);
  square->setPosition(160, 240);
  addSprite("red", 300, 400);  // drawn after the clipped subtree, unclipped
  engine::PixelImage image = frame();
  EXPECT_TRUE(near(at(image, 25, 25), kBlack));
  EXPECT_TRUE(near(at(image, 225, 225), kBlack));
  EXPECT_TRUE(near(at(image, 160, 240), kBlack));
  EXPECT_TRUE(near(at(image, 300, 400), kRed));
}

class ProgressPixels : public PixelTest {};

TEST_P(ProgressPixels, SweepsClockwiseFromTwelveOClock) {
  // A 64-point white square at (100, 100); probes in the middle of each quadrant and near the
  // 12 o'clock line on both sides.
  Sprite* picture = Sprite::createWithSpriteFrameName("white");
  engine::ProgressTimer* timer = engine::ProgressTimer::create(picture);
  timer->setScale(4);
  timer->setPosition(100, 100);
  scene()->addChild(timer);
  struct Case {
    float percentage;
    bool reverse;
    bool topRight, bottomRight, bottomLeft, topLeft;
  };
  const Case cases[] = {
      {0, false, false, false, false, false},   {25, false, true, false, false, false},
      {50, false, true, true, false, false},    {75, false, true, true, true, false},
      {100, false, true, true, true, true},     {25, true, false, false, false, true},
      {62.5f, true, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.percentage << " % reverse " << c.reverse);
    timer->setPercentage(c.percentage);
    timer->setReverse(c.reverse);
    engine::PixelImage image = frame();
    auto lit = [&](float x, float y) { return near(at(image, x, y), kWhite, 8); };
    EXPECT_EQ(bool(lit(116, 116)), c.topRight);
    EXPECT_EQ(bool(lit(116, 84)), c.bottomRight);
    EXPECT_EQ(bool(lit(84, 84)), c.bottomLeft);
    EXPECT_EQ(bool(lit(84, 116)), c.topLeft);
  }
  // 12.5 % ends at half past one: lit above the diagonal of the top-right quadrant, dark below.
  timer->setPercentage(12.5f);
  timer->setReverse(false);
  engine::PixelImage image = frame();
  EXPECT_TRUE(near(at(image, 110, 125), kWhite, 8));  // above the diagonal of 1:30
  EXPECT_TRUE(near(at(image, 125, 110), kBlack, 8));  // below it
}

TEST_P(ProgressPixels, MidpointMovesTheCentreOfTheSweep) {
  Sprite* picture = Sprite::createWithSpriteFrameName("white");
  engine::ProgressTimer* timer = engine::ProgressTimer::create(picture);
  timer->setScale(4);
  timer->setPosition(100, 100);  // covers 68..132
  timer->setMidpoint({0, 0});    // the bottom-left corner
  timer->setPercentage(12.5f);   // from straight up to 45 degrees: the upper-left triangle
  scene()->addChild(timer);
  engine::PixelImage image = frame();
  EXPECT_TRUE(near(at(image, 80, 120), kWhite, 8));
  EXPECT_TRUE(near(at(image, 120, 80), kBlack, 8));
  EXPECT_EQ(timer->getContentSize(), picture->getContentSize());
}

INSTANTIATE_TEST_SUITE_P(Backends, ClippingPixels, testing::Values(Backend::Gl, Backend::Software), backendName);
INSTANTIATE_TEST_SUITE_P(Backends, ProgressPixels, testing::Values(Backend::Gl, Backend::Software), backendName);

}  // namespace
}  // namespace render_test

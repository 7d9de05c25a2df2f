// Sprites drawn offscreen and read back: where they land, how they turn, mirror, fade, tint and
// blend, on the GL renderer and on SDL's software renderer (which takes its quad-copy path).
#include "render_fixture.h"

#include "engine/sprite_batch_node.h"

namespace render_test {
namespace {

using engine::Sprite;
using engine::Vec2;

class SpritePixels : public PixelTest {};

TEST_P(SpritePixels, PositionAndAnchorPlaceThePicture) {
  // A 16 x 16 point square; the anchor is the point of the sprite that sits at (100, 100).
  struct Case {
    Vec2 anchor;
    Vec2 inside;   // a point that must be red
    Vec2 outside;  // a point just beyond the picture's far edge
  };
  const Case cases[] = {
      {{0.5f, 0.5f}, {93, 93}, {109, 100}},
      {{0, 0}, {115, 115}, {100, 98}},
      {{1, 1}, {85, 85}, {101, 101}},
      {{0, 1}, {115, 85}, {98, 90}},
  };
  Sprite* sprite = addSprite("red", 100, 100);
  EXPECT_EQ(sprite->getContentSize(), engine::Size(16, 16));  // 32 pixels at factor 2
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "anchor " << c.anchor.x << ", " << c.anchor.y);
    sprite->setAnchorPoint(c.anchor);
    engine::PixelImage image = frame();
    EXPECT_TRUE(near(at(image, c.inside.x, c.inside.y), kRed));
    EXPECT_TRUE(near(at(image, c.outside.x, c.outside.y), kBlack));
  }
}

TEST_P(SpritePixels, RotationFlipAndRotatedFramesKeepTheQuadrantsWhereTheyBelong) {
  // The quadrants of "quad" seen at 4 points off the centre (200, 200), as a player sees them.
  struct Case {
    const char* frame;
    float rotation;
    bool flipX, flipY;
    engine::Color4B topLeft, topRight, bottomLeft, bottomRight;
  };
  const Case cases[] = {
      {"quad", 0, false, false, kRed, kGreen, kBlue, kWhite},
      {"quadR", 0, false, false, kRed, kGreen, kBlue, kWhite},
      {"quad", 90, false, false, kBlue, kRed, kWhite, kGreen},
      {"quad", -90, false, false, kGreen, kWhite, kRed, kBlue},
      {"quad", 180, false, false, kWhite, kBlue, kGreen, kRed},
      {"quad", 0, true, false, kGreen, kRed, kWhite, kBlue},
      {"quad", 0, false, true, kBlue, kWhite, kRed, kGreen},
      {"quadR", 90, true, false, kWhite, kGreen, kBlue, kRed},
      {"quadR", 90, false, false, kBlue, kRed, kWhite, kGreen},
      {"quadR", -90, false, false, kGreen, kWhite, kRed, kBlue},
      {"quadR", 180, false, true, kGreen, kRed, kWhite, kBlue},
      {"quad", 270, true, true, kBlue, kRed, kWhite, kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame << " rotated " << c.rotation << " flip " << c.flipX << c.flipY);
    scene()->removeAllChildrenWithCleanup(true);
    Sprite* sprite = addSprite(c.frame, 200, 200);
    sprite->setRotation(c.rotation);
    sprite->setFlipX(c.flipX);
    sprite->setFlipY(c.flipY);
    engine::PixelImage image = frame();
    EXPECT_TRUE(near(at(image, 196, 204), c.topLeft));
    EXPECT_TRUE(near(at(image, 204, 204), c.topRight));
    EXPECT_TRUE(near(at(image, 196, 196), c.bottomLeft));
    EXPECT_TRUE(near(at(image, 204, 196), c.bottomRight));
  }
}

TEST_P(SpritePixels, RotationByAnOddAngleTurnsAboutTheAnchor) {
  // A 16 x 16 square turned 45 degrees about its centre reaches ~11.3 points out along the axes.
  Sprite* sprite = addSprite("white", 160, 240);
  sprite->setRotation(45);
  engine::PixelImage image = frame();
  EXPECT_TRUE(near(at(image, 160, 250), kWhite));
  EXPECT_TRUE(near(at(image, 170, 240), kWhite));
  EXPECT_TRUE(near(at(image, 167, 247), kBlack));  // the unrotated corner is now outside
}

TEST_P(SpritePixels, ScaleAndParentTransformsCompose) {
  engine::Node* parent = engine::Node::create();
  parent->setPosition(100, 100);
  parent->setScale(2);
  scene()->addChild(parent);
  Sprite* sprite = Sprite::createWithSpriteFrameName("green");
  sprite->setPosition(10, 10);  // at (120, 120) in the scene, 32 points wide
  parent->addChild(sprite);
  engine::PixelImage image = frame();
  EXPECT_TRUE(near(at(image, 135, 135), kGreen));
  EXPECT_TRUE(near(at(image, 105, 105), kGreen));
  EXPECT_TRUE(near(at(image, 137, 120), kBlack));
}

TEST_P(SpritePixels, OpacityColourAndBlendModeReachThePixels) {
  struct Case {
    const char* frame;
    engine::Color3B color;
    uint8_t opacity;
    engine::BlendMode blend;
    engine::Color4B expected;  // over the green square below
  };
  const Case cases[] = {
      {"white", {255, 255, 255}, 255, engine::BlendMode::Alpha, kWhite},
      {"white", {255, 128, 0}, 255, engine::BlendMode::Alpha, {255, 128, 0, 255}},
      {"white", {255, 255, 255}, 128, engine::BlendMode::Alpha, {128, 255, 128, 255}},
      {"red", {255, 255, 255}, 255, engine::BlendMode::Additive, {255, 255, 0, 255}},
      {"red", {255, 255, 255}, 128, engine::BlendMode::Additive, {128, 255, 0, 255}},
      {"blue", {255, 255, 255}, 0, engine::BlendMode::Alpha, kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame << " opacity " << int(c.opacity));
    scene()->removeAllChildrenWithCleanup(true);
    addSprite("green", 100, 100);
    Sprite* top = addSprite(c.frame, 100, 100, 1);
    top->setColor(c.color);
    top->setOpacity(c.opacity);
    top->setBlendMode(c.blend);
    EXPECT_TRUE(near(at(frame(), 100, 100), c.expected, 6));
  }
}

TEST_P(SpritePixels, TrimmedFrameKeepsItsPlaceInTheOriginalPicture) {
  // Original 64 x 64 px (32 points), the 32 px red rectangle 8 px right and 8 px up of centre:
  // its centre is 4 points right and up of the sprite's centre.
  Sprite* sprite = addSprite("trimmed", 100, 100);
  EXPECT_EQ(sprite->getContentSize(), engine::Size(32, 32));
  engine::PixelImage image = frame();
  EXPECT_TRUE(near(at(image, 104, 104), kRed));
  EXPECT_TRUE(near(at(image, 111, 111), kRed));
  EXPECT_TRUE(near(at(image, 97, 97), kRed));
  EXPECT_TRUE(near(at(image, 95, 95), kBlack));
  EXPECT_TRUE(near(at(image, 113, 104), kBlack));
}

TEST_P(SpritePixels, DrawingOrderFollowsZAndArrival) {
  // Three overlapping squares: the one drawn last is seen.
  Sprite* red = addSprite("red", 100, 100, 1);
  Sprite* green = addSprite("green", 100, 100, 0);
  addSprite("blue", 100, 100, 0);
  EXPECT_TRUE(near(at(frame(), 100, 100), kRed));
  scene()->reorderChild(red, -1);
  EXPECT_TRUE(near(at(frame(), 100, 100), kBlue));  // blue arrived after green at z 0
  scene()->reorderChild(green, 0);                   // arrives anew: now after blue
  EXPECT_TRUE(near(at(frame(), 100, 100), kGreen));
  green->setVisible(false);
  EXPECT_TRUE(near(at(frame(), 100, 100), kBlue));
}

TEST_P(SpritePixels, BatchDrawsItsSpritesInTreeOrderInOneSubmission) {
  engine::SpriteBatchNode* batch = engine::SpriteBatchNode::createWithTexture(atlas_);
  scene()->addChild(batch);
  Sprite* a = Sprite::createWithSpriteFrameName("red");
  Sprite* b = Sprite::createWithSpriteFrameName("blue");
  Sprite* child = Sprite::createWithSpriteFrameName("white");
  a->setPosition(100, 100);
  b->setPosition(108, 100);
  child->setPosition(8, 8);  // at the centre of b's left edge... in b's space: over b's centre
  child->setScale(0.5f);
  batch->addChild(a, 2);
  batch->addChild(b, 1);
  b->addChild(child);
  engine::PixelImage image = frame();
  EXPECT_EQ(renderer_->submissionCount(), 1);
  EXPECT_TRUE(near(at(image, 103, 100), kRed));    // a (z 2) over b
  EXPECT_TRUE(near(at(image, 114, 100), kBlue));
  EXPECT_TRUE(near(at(image, 106, 100), kRed));    // a still covers up to 108
  EXPECT_TRUE(near(at(image, 111, 103), kWhite));  // the child, drawn after b, around b's centre
  EXPECT_EQ(a->getBatchNode(), batch);
  EXPECT_EQ(child->getBatchNode(), batch);
}

INSTANTIATE_TEST_SUITE_P(Backends, SpritePixels, testing::Values(Backend::Gl, Backend::Software), backendName);

}  // namespace
}  // namespace render_test

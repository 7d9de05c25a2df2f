/*
 * Checks the geometry and colour helpers on small cases worked out by hand. The y axis points up,
 * so a clockwise quarter turn takes (1, 0) to (0, -1). Results of rotating and normalizing are
 * compared within a tolerance, because rounding would defeat exact equality.
 */
#include "engine/geometry.h"

#include <gtest/gtest.h>

#include "engine/color.h"

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

namespace {

void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

}  // namespace

TEST(Geometry, ConcatAppliesFirstThenSecondAndInvertUndoes) {
  AffineTransform move = AffineTransform::makeTranslation(10, 0);
  AffineTransform turn = AffineTransform::makeRotationClockwise(90);
  // Move, then turn clockwise about the origin: (1, 0) -> (11, 0) -> (0, -11).
  expectNear(AffineTransform::concat(move, turn).apply({1, 0}), {0, -11});
  // Turn, then move: (1, 0) -> (0, -1) -> (10, -1).
  AffineTransform both = AffineTransform::concat(turn, move);
  expectNear(both.apply({1, 0}), {10, -1});
  expectNear(both.inverted().apply(both.apply({3.5f, -2})), {3.5f, -2});
}

TEST(Geometry, SingularTransformInvertsToIdentity) {
  // A zero x scale flattens the plane onto a line, so no true inverse exists and the identity
  // stands in.
  EXPECT_TRUE(AffineTransform::makeScale(0, 1).inverted().isIdentity());
}

TEST(Geometry, RectEdgesAndIntersection) {
  Rect r(10, 20, 30, 40);
  EXPECT_EQ(r.minX(), 10);
  EXPECT_EQ(r.maxX(), 40);
  EXPECT_EQ(r.midY(), 40);
  EXPECT_TRUE(r.containsPoint({40, 60}));  // corner counts as inside
  EXPECT_FALSE(r.containsPoint({40.01f, 60}));
  EXPECT_TRUE(r.intersectsRect(Rect(40, 60, 5, 5)));  // touching corner
  EXPECT_FALSE(r.intersectsRect(Rect(41, 20, 5, 5)));
  EXPECT_EQ(r.unionWithRect(Rect(0, 0, 1, 1)), Rect(0, 0, 40, 60));
  // A rectangle turned by 90 degrees keeps its area in its axis-aligned bounds.
  Rect turned = AffineTransform::makeRotationClockwise(90).applyToRect(Rect(0, 0, 2, 1));
  // The corner (2, 0) goes to (0, -2) and (0, 1) goes to (1, 0), so width and height swap.
  EXPECT_NEAR(turned.size.width, 1, 1e-5f);
  EXPECT_NEAR(turned.size.height, 2, 1e-5f);
}

TEST(Geometry, VectorHelpers) {
  Vec2 a(3, 4);
  EXPECT_EQ(a.length(), 5);
  EXPECT_EQ(a.distance({0, 0}), 5);
  EXPECT_EQ(a.dot({1, 1}), 7);
  expectNear(a.normalized(), {0.6f, 0.8f});
  // A zero vector has no direction; it stays zero instead of being divided by its length.
  EXPECT_EQ(Vec2().normalized(), Vec2());
}

TEST(Color, ConversionsRoundAndClamp) {
  // 0.5 * 255 = 127.5 rounds up to 128, while -1 and 2 are clamped to 0 and 255.
  EXPECT_EQ(engine::toColor4B(engine::Color4F{1.0f, 0.5f, -1.0f, 2.0f}),
            (engine::Color4B{255, 128, 0, 255}));
  engine::Color4B c{10, 20, 30, 40};
  EXPECT_EQ(engine::toColor4B(engine::toColor4F(c)), c);
  EXPECT_EQ(engine::toColor3B(c), (engine::Color3B{10, 20, 30}));
}

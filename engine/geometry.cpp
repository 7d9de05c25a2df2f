/*
 * Holds the vector, rectangle and transform operations too long for the header. Rectangles are
 * worked out from their minimum and maximum edges, so negative sizes are accepted and results come
 * out with non-negative ones.
 */
#include "engine/geometry.h"

#include <algorithm>
#include <numbers>

namespace engine {

Vec2 Vec2::normalized() const {
  float len = length();
  // Dividing by a zero length would give NaN components.
  if (len == 0) return {};
  return {x / len, y / len};
}

// A rectangle of zero size still counts as a point and can widen the result.
Rect Rect::unionWithRect(const Rect& o) const {
  float left = std::min(minX(), o.minX());
  float bottom = std::min(minY(), o.minY());
  float right = std::max(maxX(), o.maxX());
  float top = std::max(maxY(), o.maxY());
  return {left, bottom, right - left, top - bottom};
}

AffineTransform AffineTransform::makeRotationClockwise(float degrees) {
  double radians = degrees * std::numbers::pi / 180.0;
  float cosine = static_cast<float>(std::cos(radians));
  float sine = static_cast<float>(std::sin(radians));
  // Clockwise with y up: (1, 0) turns towards (0, -1).
  return {cosine, -sine, sine, cosine, 0, 0};
}

AffineTransform AffineTransform::concat(const AffineTransform& t1, const AffineTransform& t2) {
  // Apply t1, then t2: p'' = t2(t1(p)).
  return {t1.a * t2.a + t1.b * t2.c,           t1.a * t2.b + t1.b * t2.d,
          t1.c * t2.a + t1.d * t2.c,           t1.c * t2.b + t1.d * t2.d,
          t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

Rect AffineTransform::applyToRect(const Rect& r) const {
  // After a rotation any corner can be the extreme one, so all four are transformed. A 2 by 1
  // rectangle at the origin turned 90 degrees clockwise gets left 0, bottom -2, width 1, height 2,
  // up to rounding.
  Vec2 corners[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                     apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
  float left = corners[0].x, right = corners[0].x, bottom = corners[0].y, top = corners[0].y;
  for (const Vec2& p : corners) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
  return {left, bottom, right - left, top - bottom};
}

AffineTransform AffineTransform::inverted() const {
  float determinant = a * d - b * c;
  // A node scaled to 0 (growing from nothing, say) is a normal state, not an error: no log.
  if (determinant == 0) return identity();
  float inv = 1.0f / determinant;
  // The translation is undone through the inverted linear part. Scale 2 with tx 6 has determinant
  // 4 and inverts to scale 0.5 with tx -3, so 5 goes to 16 and back to 5.
  return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace engine

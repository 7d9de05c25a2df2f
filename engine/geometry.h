// Points, sizes, rectangles and 2-D affine transforms. Units are whatever the caller's space is:
// design points for nodes, frame pixels for the renderer. y grows upwards in node space.
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0;
  float y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

  constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(const Vec2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(const Vec2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
  constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

  float length() const { return std::sqrt(x * x + y * y); }
  constexpr float lengthSquared() const { return x * x + y * y; }
  float distance(const Vec2& o) const { return (*this - o).length(); }
  constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
  constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
  // Unit vector in the same direction; the zero vector stays zero.
  Vec2 normalized() const;
  bool fuzzyEquals(const Vec2& o, float tolerance) const {
    return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
  }
};

constexpr Vec2 operator*(float s, const Vec2& v) {
  return v * s;
}

using Point = Vec2;

struct Size {
  float width = 0;
  float height = 0;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}

  constexpr Size operator*(float s) const { return {width * s, height * s}; }
  constexpr Size operator/(float s) const { return {width / s, height / s}; }
  constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
  constexpr bool operator!=(const Size& o) const { return !(*this == o); }
};

// Axis-aligned rectangle; origin is the bottom-left corner when the size is positive.
struct Rect {
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

  float minX() const { return std::fmin(origin.x, origin.x + size.width); }
  float maxX() const { return std::fmax(origin.x, origin.x + size.width); }
  float minY() const { return std::fmin(origin.y, origin.y + size.height); }
  float maxY() const { return std::fmax(origin.y, origin.y + size.height); }
  float midX() const { return origin.x + size.width / 2; }
  float midY() const { return origin.y + size.height / 2; }

  // Edges count as inside.
  bool containsPoint(const Vec2& p) const {
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
  }
  // Rectangles that only touch along an edge intersect.
  bool intersectsRect(const Rect& o) const {
    return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
  }
  // Smallest rectangle holding both.
  Rect unionWithRect(const Rect& o) const;
  constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
  constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
};

// x' = a*x + c*y + tx,  y' = b*x + d*y + ty.
struct AffineTransform {
  float a = 1, b = 0, c = 0, d = 1;
  float tx = 0, ty = 0;

  static constexpr AffineTransform identity() { return {}; }
  static AffineTransform makeTranslation(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static AffineTransform makeScale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Rotation by `degrees` clockwise, in a space whose y grows upwards.
  static AffineTransform makeRotationClockwise(float degrees);
  // The transform that applies `first`, then `second`.
  static AffineTransform concat(const AffineTransform& first, const AffineTransform& second);

  Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Applies the linear part only (no translation).
  Size applyToSize(const Size& s) const {
    return {a * s.width + c * s.height, b * s.width + d * s.height};
  }
  // The axis-aligned bounds of the transformed rectangle.
  Rect applyToRect(const Rect& r) const;
  // The inverse; a singular transform (a zero scale) inverts to the identity.
  AffineTransform inverted() const;
  bool isIdentity() const { return *this == identity(); }

  AffineTransform() = default;
  constexpr AffineTransform(float aa, float bb, float cc, float dd, float x, float y)
      : a(aa), b(bb), c(cc), d(dd), tx(x), ty(y) {}
  constexpr bool operator==(const AffineTransform& o) const {
    return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
  }
};

}  // namespace engine

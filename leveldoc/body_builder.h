// Builds Box2D bodies from body descriptions (docs/level-document.md, "Body").
//
// Units: descriptions are in points and degrees clockwise; Box2D works in metres and radians
// counter-clockwise. `metersToPoints` is the document's ratio (points per metre, 32 by default).
// Every check that keeps Box2D's own assertions from firing is made here: a fixture that Box2D
// could not take (too small, not convex, absurdly large) is logged and skipped, never handed on.
#pragma once

#include <cstdint>
#include <string>

#include <box2d/box2d.h>

#include "engine/geometry.h"
#include "leveldoc/level_description.h"

namespace leveldoc {

// Where the body goes and how large its sprite is, for fixtures without an explicit size.
struct BodyPlacement {
  engine::Vec2 position;  // points, in the parent layer's space
  float rotation = 0;     // degrees clockwise
  engine::Size spriteSize;  // points, already scaled
};

class BodyBuilder {
 public:
  // `file` and `spriteName` only name the piece in messages.
  BodyBuilder(float metersToPoints, std::string file);

  // Returns the new body (owned by the world), or nullptr after logging when no usable fixture
  // is left, the placement is unusable or the world is locked in a step. `userData` goes into the
  // body's user data pointer.
  b2Body* build(b2World& world, const BodyDescription& description, const BodyPlacement& placement,
                const std::string& spriteName, std::uintptr_t userData) const;

  // A static body of four edges around `rect` (points). Null (logged) when unusable.
  b2Body* buildBoundaries(b2World& world, const engine::Rect& rect) const;

  float metersToPoints() const { return metersToPoints_; }

 private:
  bool addFixture(b2Body& body, const FixtureDescription& fixture, const engine::Size& spriteSize,
                  const std::string& where) const;
  bool makeBox(b2PolygonShape& shape, const FixtureDescription& f, const engine::Size& spriteSize,
               const std::string& where) const;
  bool makeCircle(b2CircleShape& shape, const FixtureDescription& f,
                  const engine::Size& spriteSize, const std::string& where) const;
  bool makePolygon(b2PolygonShape& shape, const FixtureDescription& f,
                   const std::string& where) const;
  void problem(const std::string& where, const std::string& message) const;

  float metersToPoints_;
  std::string file_;
};

}  // namespace leveldoc

/*
 * Each body goes through one pipeline: the placement and the world's lock are checked, a bare body
 * is created, and its fixtures are then attached one by one. A fixture's shape is filled in by the
 * maker for its kind, which converts points to metres, logs and refuses what it cannot use, and
 * leaves its siblings unaffected. If no fixture survives, the body is destroyed again. The level's
 * surrounding walls take a shorter route with the same checks on range, lock and size. The only
 * state is the ratio and the file name, both set at construction, so calls do not depend on each
 * other.
 */
#include "leveldoc/body_builder.h"

#include <cmath>
#include <numbers>

#include "engine/log.h"

namespace leveldoc {

namespace {

// Farther than this (in points) from the origin is no screen of ours; Box2D loses precision and
// its broad phase grows without bound there.
constexpr float kMaxExtentPoints = 100000;

// The minus sign turns clockwise into counter-clockwise: 90 degrees becomes about -1.571.
float radians(float degreesClockwise) {
  return -degreesClockwise * std::numbers::pi_v<float> / 180.0f;
}

bool withinExtent(const engine::Vec2& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxExtentPoints &&
         std::fabs(p.y) <= kMaxExtentPoints;
}

// NaN and infinity fail here as well as large values. Negative values pass by magnitude, so
// callers that need a positive value test that separately.
bool withinExtent(float value) { return std::isfinite(value) && std::fabs(value) <= kMaxExtentPoints; }

}  // namespace

// The ratio is a divisor throughout, so zero, a negative value, NaN or infinity is replaced by 32.
// NaN is caught by the first comparison, which is false for it.
BodyBuilder::BodyBuilder(float metersToPoints, std::string file)
    : metersToPoints_(metersToPoints > 0 && std::isfinite(metersToPoints) ? metersToPoints : 32),
      file_(std::move(file)) {}

void BodyBuilder::problem(const std::string& where, const std::string& message) const {
  engine::log("%s: %s: %s", file_.c_str(), where.c_str(), message.c_str());
}

bool BodyBuilder::makeBox(b2PolygonShape& shape, const FixtureDescription& f,
                          const engine::Size& spriteSize, const std::string& where) const {
  // A size in the description wins over the sprite's. Negative sides count by magnitude. SetAsBox
  // wants half extents, so 64 x 32 points at ratio 32 gives hx = 1 and hy = 0.5 metres.
  engine::Size size = f.size.value_or(spriteSize);
  size = engine::Size(std::fabs(size.width), std::fabs(size.height));
  float hx = size.width / 2 / metersToPoints_;
  float hy = size.height / 2 / metersToPoints_;
  if (!withinExtent(size.width) || !withinExtent(size.height) || !withinExtent(f.center)) {
    problem(where, "box size or centre out of range; fixture skipped");
    return false;
  }
  if (hx < b2_linearSlop || hy < b2_linearSlop) {
    problem(where, "box is too small for the physics world; fixture skipped");
    return false;
  }
  shape.SetAsBox(hx, hy, b2Vec2(f.center.x / metersToPoints_, f.center.y / metersToPoints_),
                 radians(f.angle));
  return true;
}

bool BodyBuilder::makeCircle(b2CircleShape& shape, const FixtureDescription& f,
                             const engine::Size& spriteSize, const std::string& where) const {
  // Without an explicit radius the circle spans the sprite's longer side: a 40 x 60 sprite gives
  // 30 points.
  float radius = f.radius.value_or(std::fmax(spriteSize.width, spriteSize.height) / 2);
  if (!withinExtent(radius) || !withinExtent(f.center)) {
    problem(where, "circle radius or centre out of range; fixture skipped");
    return false;
  }
  // A negative radius passes the extent test by magnitude and is refused here, together with zero.
  if (radius / metersToPoints_ < b2_linearSlop) {
    problem(where, "circle radius must be positive and not tiny; fixture skipped");
    return false;
  }
  shape.m_radius = radius / metersToPoints_;
  shape.m_p.Set(f.center.x / metersToPoints_, f.center.y / metersToPoints_);
  return true;
}

bool BodyBuilder::makePolygon(b2PolygonShape& shape, const FixtureDescription& f,
                              const std::string& where) const {
  const std::size_t n = f.points.size();
  // This must precede the copy below, because the corner array has a fixed size.
  if (n < 3 || n > b2_maxPolygonVertices) {
    problem(where, "a polygon needs 3 to 8 corners; fixture skipped");
    return false;
  }
  b2Vec2 corners[b2_maxPolygonVertices];
  for (std::size_t i = 0; i < n; ++i) {
    if (!withinExtent(f.points[i])) {
      problem(where, "polygon corner out of range; fixture skipped");
      return false;
    }
    corners[i].Set(f.points[i].x / metersToPoints_, f.points[i].y / metersToPoints_);
  }
  // Box2D silently rebuilds the convex hull, asserts on degenerate input and welds close corners;
  // demand a strictly convex polygon with distinct corners so what is built is what is written.
  float area2 = 0;
  // Holds the direction of the turns seen so far, 0 before the first. Either winding is accepted,
  // but a turn the other way ends the check.
  int sign = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const b2Vec2& a = corners[i];
    const b2Vec2& b = corners[(i + 1) % n];
    const b2Vec2& c = corners[(i + 2) % n];
    if ((b - a).Length() < b2_linearSlop) {
      problem(where, "polygon corners are too close together; fixture skipped");
      return false;
    }
    // For corners (0,0), (1,0), (1,1) the cross product is 1, a left turn. Three corners in a line
    // give 0 and are refused. The modulo indexes make the last corners turn back into the first
    // ones.
    float turn = b2Cross(b - a, c - b);
    int s = turn > b2_epsilon ? 1 : (turn < -b2_epsilon ? -1 : 0);
    if (s == 0 || (sign != 0 && s != sign)) {
      problem(where, "polygon is not strictly convex; fixture skipped");
      return false;
    }
    sign = s;
    area2 += b2Cross(a, b);
  }
  // The summed cross products are twice the signed area, negative for clockwise corners, hence
  // fabs and the halving.
  if (std::fabs(area2) / 2 < 4 * b2_linearSlop * b2_linearSlop) {
    problem(where, "polygon is too small for the physics world; fixture skipped");
    return false;
  }
  shape.Set(corners, static_cast<int32>(n));
  return true;
}

bool BodyBuilder::addFixture(b2Body& body, const FixtureDescription& f,
                             const engine::Size& spriteSize, const std::string& where) const {
  b2PolygonShape polygon;
  b2CircleShape circle;
  const b2Shape* shape = nullptr;
  switch (f.shape) {
    case ShapeKind::Box:
      if (makeBox(polygon, f, spriteSize, where)) shape = &polygon;
      break;
    case ShapeKind::Circle:
      if (makeCircle(circle, f, spriteSize, where)) shape = &circle;
      break;
    case ShapeKind::Polygon:
      if (makePolygon(polygon, f, where)) shape = &polygon;
      break;
  }
  // The maker has already logged the reason, so nothing is added here.
  if (shape == nullptr) return false;
  b2FixtureDef def;
  def.shape = shape;
  def.density = f.density;
  def.friction = f.friction;
  def.restitution = f.restitution;
  def.isSensor = f.sensor;
  def.filter.categoryBits = f.categoryBits;
  def.filter.maskBits = f.maskBits;
  def.filter.groupIndex = f.groupIndex;
  // Box2D clones the shape into the fixture, so the shapes above may live on the stack.
  return body.CreateFixture(&def) != nullptr;
}

b2Body* BodyBuilder::build(b2World& world, const BodyDescription& description,
                           const BodyPlacement& placement, const std::string& spriteName,
                           std::uintptr_t userData) const {
  const std::string where = "sprite '" + spriteName + "' body";
  if (!withinExtent(placement.position) || !std::isfinite(placement.rotation)) {
    problem(where, "the sprite lies too far out for the physics world; no body");
    return nullptr;
  }
  // Box2D asserts when a body is created during a step, for example from a contact callback.
  if (world.IsLocked()) {
    problem(where, "the physics world is in the middle of a step; no body");
    return nullptr;
  }
  b2BodyDef def;
  switch (description.type) {
    case BodyType::Static: def.type = b2_staticBody; break;
    case BodyType::Kinematic: def.type = b2_kinematicBody; break;
    case BodyType::Dynamic: def.type = b2_dynamicBody; break;
  }
  def.position.Set(placement.position.x / metersToPoints_, placement.position.y / metersToPoints_);
  // Whole turns are removed, leaving an angle within half a turn either way: 450 degrees clockwise
  // is -7.854, which becomes -1.571.
  def.angle = std::remainder(radians(placement.rotation), 2 * std::numbers::pi_v<float>);
  def.fixedRotation = description.fixedRotation;
  def.bullet = description.bullet;
  def.gravityScale = description.gravityScale;
  def.linearDamping = description.linearDamping;
  def.angularDamping = description.angularDamping;
  def.userData.pointer = userData;
  b2Body* body = world.CreateBody(&def);
  if (body == nullptr) return nullptr;
  int added = 0;
  // The number in the message is the position in the description, counting skipped fixtures too.
  for (std::size_t i = 0; i < description.fixtures.size(); ++i) {
    const std::string fixtureWhere = where + " fixture #" + std::to_string(i);
    if (addFixture(*body, description.fixtures[i], placement.spriteSize, fixtureWhere)) ++added;
  }
  // An empty fixture list ends here as well. The body already exists in the world, so it has to be
  // destroyed before null is returned.
  if (added == 0) {
    problem(where, "no fixture could be built; no body");
    world.DestroyBody(body);
    return nullptr;
  }
  return body;
}

b2Body* BodyBuilder::buildBoundaries(b2World& world, const engine::Rect& rect) const {
  if (!withinExtent(rect.origin) || !withinExtent(rect.size.width) ||
      !withinExtent(rect.size.height) || rect.size.width <= 0 || rect.size.height <= 0) {
    problem("boundaries", "rectangle out of range; no boundaries");
    return nullptr;
  }
  if (world.IsLocked()) {
    problem("boundaries", "the physics world is in the middle of a step; no boundaries");
    return nullptr;
  }
  float x0 = rect.minX() / metersToPoints_, x1 = rect.maxX() / metersToPoints_;
  float y0 = rect.minY() / metersToPoints_, y1 = rect.maxY() / metersToPoints_;
  // Measured after conversion, so this also catches sides that vanish in float rounding.
  if (x1 - x0 < b2_linearSlop || y1 - y0 < b2_linearSlop) {
    problem("boundaries", "rectangle too small for the physics world; no boundaries");
    return nullptr;
  }
  b2BodyDef def;  // static, at the origin
  b2Body* body = world.CreateBody(&def);
  const b2Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  // Four separate edges leave the inside hollow, and the modulo closes the loop from the last
  // corner to the first. Two-sided edges collide from within and from without.
  for (int i = 0; i < 4; ++i) {
    b2EdgeShape edge;
    edge.SetTwoSided(corners[i], corners[(i + 1) % 4]);
    body->CreateFixture(&edge, 0);
  }
  return body;
}

}  // namespace leveldoc

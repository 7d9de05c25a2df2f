#include "engine/progress_timer.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// A point of the picture in unit coordinates (s right, t up, 0..1) mapped through the sprite's
// quad, whose corners are top-left, bottom-left, top-right and bottom-right. The quad is the
// affine image of the unit square, so mixing its corners is exact.
Vertex pointOfQuad(const Vertex corners[4], float s, float t) {
  const Vertex& tl = corners[0];
  const Vertex& bl = corners[1];
  const Vertex& tr = corners[2];
  // Along the bottom edge by s, then up the side by t (parallelogram).
  Vertex v;
  v.x = bl.x + (tr.x - tl.x) * s + (tl.x - bl.x) * t;
  v.y = bl.y + (tr.y - tl.y) * s + (tl.y - bl.y) * t;
  v.u = bl.u + (tr.u - tl.u) * s + (tl.u - bl.u) * t;
  v.v = bl.v + (tr.v - tl.v) * s + (tl.v - bl.v) * t;
  v.color = tl.color;
  return v;
}

// Where the ray from m in direction d leaves the unit square.
Vec2 exitPoint(const Vec2& m, const Vec2& d) {
  float best = INFINITY;
  if (d.x > 1e-6f) best = std::min(best, (1 - m.x) / d.x);
  if (d.x < -1e-6f) best = std::min(best, -m.x / d.x);
  if (d.y > 1e-6f) best = std::min(best, (1 - m.y) / d.y);
  if (d.y < -1e-6f) best = std::min(best, -m.y / d.y);
  return m + d * best;
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
  auto* timer = new ProgressTimer();
  if (!timer->initWithSprite(sprite)) {
    delete timer;
    return nullptr;
  }
  timer->autorelease();
  return timer;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
  if (!sprite) {
    log("ProgressTimer: no sprite given");
    return false;
  }
  if (!init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setSprite(sprite);
  return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
  if (!sprite) {
    log("ProgressTimer: setSprite was given no sprite");
    return;
  }
  sprite_ = sprite;
  setContentSize(sprite->getContentSize());
}

void ProgressTimer::setPercentage(float percentage) { percentage_ = std::clamp(percentage, 0.0f, 100.0f); }

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
  midpoint_ = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
}

void ProgressTimer::setColor(const Color3B& color) {
  Node::setColor(color);
  sprite_->setColor(color);
}

const Color3B& ProgressTimer::getColor() const { return sprite_->getColor(); }

void ProgressTimer::setOpacity(uint8_t opacity) {
  Node::setOpacity(opacity);
  sprite_->setOpacity(opacity);
}

uint8_t ProgressTimer::getOpacity() const { return sprite_->getOpacity(); }

std::vector<Vertex> ProgressTimer::fanVertices(const AffineTransform& world) const {
  std::vector<Vertex> out;
  Vertex corners[6];
  if (percentage_ <= 0 || !sprite_->fillQuad(world, corners)) return out;
  const Vertex quad[4] = {corners[0], corners[1], corners[2], corners[5]};

  // Angles are measured from straight up, in the direction of the sweep.
  const float sign = reverse_ ? -1.0f : 1.0f;
  const float sweep = kTwoPi * percentage_ / 100.0f;
  auto angleOf = [&](const Vec2& p) {
    float a = std::atan2(sign * (p.x - midpoint_.x), p.y - midpoint_.y);
    return a < 0 ? a + kTwoPi : a;
  };
  auto directionAt = [&](float a) { return Vec2(sign * std::sin(a), std::cos(a)); };

  // The edge points in sweep order: the start, the corners passed, the end.
  std::vector<std::pair<float, Vec2>> edge;
  edge.emplace_back(0.0f, exitPoint(midpoint_, directionAt(0)));
  const Vec2 unitCorners[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (const Vec2& c : unitCorners) {
    const float a = angleOf(c);
    if (a > 0 && a < sweep) edge.emplace_back(a, c);
  }
  std::sort(edge.begin() + 1, edge.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  edge.emplace_back(sweep, exitPoint(midpoint_, directionAt(sweep)));

  const Vertex centre = pointOfQuad(quad, midpoint_.x, midpoint_.y);
  for (std::size_t i = 0; i + 1 < edge.size(); ++i) {
    out.push_back(centre);
    out.push_back(pointOfQuad(quad, edge[i].second.x, edge[i].second.y));
    out.push_back(pointOfQuad(quad, edge[i + 1].second.x, edge[i + 1].second.y));
  }
  return out;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& world) {
  std::vector<Vertex> fan = fanVertices(world);
  if (!fan.empty()) {
    renderer.drawTriangles(sprite_->getTexture(), fan.data(), static_cast<int>(fan.size()), sprite_->getBlendMode());
  }
}

}  // namespace engine

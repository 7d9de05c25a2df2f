// A lightning bolt stretched from one point to another: the board's "lightning" animation, scaled
// to the distance (the art is 246 units long) and turned along the bearing. Plays "spark.mp3" when
// it appears and removes itself `duration` seconds later.
#pragma once

#include "engine/geometry.h"
#include "engine/node.h"

namespace engine {
class Sprite;
}

class ZQParticleLightning : public engine::Node {
 public:
  static constexpr float kBoltLength = 246.0f;

  static ZQParticleLightning* node();

  // The bolt at once, for one frame.
  void initWithPoint(engine::Vec2 from, engine::Vec2 to);
  // The bolt at once, for `duration` seconds.
  void initWithPointDuration(engine::Vec2 from, engine::Vec2 to, float duration);
  // The bolt after `delay` seconds (at once for 0), for `duration` seconds.
  void initWithPointDelayDuration(engine::Vec2 from, engine::Vec2 to, float delay, float duration);

  // Null until the bolt has appeared; a child of this node.
  engine::Sprite* getBolt() const { return bolt_; }

 private:
  void startBolt(float dt);
  void removeSelf(float dt);

  engine::Vec2 from_;
  engine::Vec2 to_;
  float duration_ = 0;
  engine::Sprite* bolt_ = nullptr;  // owned by this node as its child
};

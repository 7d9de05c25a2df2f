// A trail of gem dust drifting along a random curve from one point to another for `duration`
// seconds; the node removes itself 4 s after the curve ends.
#pragma once

#include "engine/geometry.h"
#include "engine/node.h"

class ZQParticleGemDust : public engine::Node {
 public:
  static ZQParticleGemDust* node();

  virtual float getDuration() const { return duration_; }
  virtual void setDuration(float seconds) { duration_ = seconds; }
  virtual engine::Vec2 getFromPos() const { return fromPos_; }
  virtual void setFromPos(engine::Vec2 point) { fromPos_ = point; }
  virtual engine::Vec2 getToPos() const { return toPos_; }
  virtual void setToPos(engine::Vec2 point) { toPos_ = point; }

  void startEffect();
  void stopEffect();

  float m_elapsed = 0;

 private:
  float duration_ = -1;
  engine::Vec2 fromPos_;
  engine::Vec2 toPos_;
};

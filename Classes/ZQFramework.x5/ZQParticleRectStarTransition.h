// Stars sweeping from the middle of a rectangle to both its side edges (under the board's
// new-high-score label, and on the game-over dialog). Callers set the duration before
// startEffect(); the node removes itself 3 s after the duration (never with a duration <= 0).
#pragma once

#include "engine/geometry.h"
#include "engine/node.h"

class ZQParticleRectStarTransition : public engine::Node {
 public:
  // A new sweep with one reference owned by the caller (who releases it after adding it).
  static ZQParticleRectStarTransition* alloc();
  // The same, auto-released and initialised.
  static ZQParticleRectStarTransition* create(int type, const engine::Rect& rect);

  // Stores both (the type is kept only) and sets the duration to -1.
  bool initWithType(int type, const engine::Rect& rect);
  virtual float getDuration() const { return duration_; }
  virtual void setDuration(float seconds) { duration_ = seconds; }

  void startEffect();
  void stopEffect();
  void update(float dt) override;

  int m_type = 0;
  engine::Rect m_rect;
  float m_elapsed = 0;

 private:
  float duration_ = -1;
};

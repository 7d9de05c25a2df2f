// Fireworks: rockets launched at random moments from the bottom edge, each bursting into a
// coloured explosion. Plays "firework.mp3" when started. With a duration > 0 it stops launching
// once that much launch time has passed and removes itself 2 s later; with the default (-1) it goes
// on until its parent removes it.
#pragma once

#include "engine/geometry.h"
#include "engine/node.h"

class ZQParticleFirework : public engine::Node {
 public:
  static ZQParticleFirework* node();

  virtual float getDuration() const { return duration_; }
  virtual void setDuration(float seconds) { duration_ = seconds; }

  void startEffect();
  // Stops everything scheduled and removes the node (with its rockets and bursts).
  void stopEffect();

  float m_elapsed = 0;

 private:
  void launch(float dt);
  void launchRocket();
  void explode(engine::Node* rocket, engine::Vec2 point);
  void stopLater(float dt);

  float duration_ = -1;
  float interval_ = 0;  // the wait before the launcher's next firing
};

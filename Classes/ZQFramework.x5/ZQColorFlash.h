// For its duration, gives its target a new random colour on every update (red, green and blue
// each uniform in 0..255, drawn in that order).
#pragma once

#include "engine/action_interval.h"

class ZQColorFlash : public engine::ActionInterval {
 public:
  // An auto-released flash lasting `seconds`.
  static ZQColorFlash* actionWithDuration(float seconds);
  void update(float t) override;
};

// The small bounce applied to an inner action: the curve mirrored: two small bounces first, then
// the rise.
#pragma once

#include "ZQFramework.x5/ZQEaseSmallBounce.h"

class ZQEaseSmallBounceIn : public ZQEaseSmallBounce {
 public:
  // An auto-released ease around `inner` (retained), or nullptr when `inner` is null.
  static ZQEaseSmallBounceIn* create(engine::ActionInterval* inner);
  void update(float t) override;
};

// The small bounce applied to an inner action: the curve as it is: a quick rise that settles with
// two small bounces.
#pragma once

#include "ZQFramework.x5/ZQEaseSmallBounce.h"

class ZQEaseSmallBounceOut : public ZQEaseSmallBounce {
 public:
  // An auto-released ease around `inner` (retained), or nullptr when `inner` is null.
  static ZQEaseSmallBounceOut* create(engine::ActionInterval* inner);
  void update(float t) override;
};

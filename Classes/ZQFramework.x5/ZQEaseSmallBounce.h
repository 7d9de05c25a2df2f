// An ease whose curve rises to 1 by t = 8/11 and then makes the last two small bounces of the
// classic bounce curve. This base passes progress through unchanged; ZQEaseSmallBounceOut and
// ZQEaseSmallBounceIn apply the curve. Pop-ins (menu items, dialogs) run under it.
#pragma once

#include "engine/action_ease.h"

class ZQEaseSmallBounce : public engine::ActionEase {
 public:
  // An auto-released ease around `inner` (retained), or nullptr when `inner` is null.
  static ZQEaseSmallBounce* create(engine::ActionInterval* inner);
  // The small bounce curve: 0 at 0, 1 at 8/11, dips to 0.9375 at 9/11 and 0.984375 at 21/22,
  // 1 at 1.
  virtual float bounceTime(float t) const;
};

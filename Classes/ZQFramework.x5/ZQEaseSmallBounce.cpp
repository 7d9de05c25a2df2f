#include "ZQFramework.x5/ZQEaseSmallBounce.h"

#include "engine/log.h"

ZQEaseSmallBounce* ZQEaseSmallBounce::create(engine::ActionInterval* inner) {
  auto* ease = new ZQEaseSmallBounce();
  if (!inner || !ease->initWithAction(inner)) {
    engine::log("ZQEaseSmallBounce: no inner action");
    ease->release();
    return nullptr;
  }
  ease->autorelease();
  return ease;
}

float ZQEaseSmallBounce::bounceTime(float t) const {
  // The first branch is compared and computed in double, the bounces in float, as the curve has
  // always been computed (8/11 squared times 121/64 is exactly 1).
  if (static_cast<double>(t) < 8.0 / 11.0) {
    return static_cast<float>(1.890625 * static_cast<double>(t) * static_cast<double>(t));
  }
  if (t < 10.0f / 11.0f) {
    float u = t - 9.0f / 11.0f;
    return 7.5625f * u * u + 0.9375f;
  }
  float u = t - 21.0f / 22.0f;
  return 7.5625f * u * u + 0.984375f;
}

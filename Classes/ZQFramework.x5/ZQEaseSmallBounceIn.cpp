/*
 * Runs the inner action through the bounce curve flipped in both time and value: t = 0 gives 1 -
 * bounceTime(1) = 0, and t = 1 gives 1.
 */
#include "ZQFramework.x5/ZQEaseSmallBounceIn.h"

#include "engine/log.h"

ZQEaseSmallBounceIn* ZQEaseSmallBounceIn::create(engine::ActionInterval* inner) {
  auto* ease = new ZQEaseSmallBounceIn();
  if (!inner || !ease->initWithAction(inner)) {
    engine::log("ZQEaseSmallBounceIn: no inner action");
    ease->release();
    return nullptr;
  }
  ease->autorelease();
  return ease;
}

void ZQEaseSmallBounceIn::update(float t) {
  getInnerAction()->update(1.0f - bounceTime(1.0f - t));
}

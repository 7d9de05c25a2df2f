/*
 * Feeds the inner action the curve value in place of plain progress, so at t = 9/11 it is drawn
 * back to 0.9375 after having reached 1.
 */
#include "ZQFramework.x5/ZQEaseSmallBounceOut.h"

#include "engine/log.h"

ZQEaseSmallBounceOut* ZQEaseSmallBounceOut::create(engine::ActionInterval* inner) {
  auto* ease = new ZQEaseSmallBounceOut();
  if (!inner || !ease->initWithAction(inner)) {
    engine::log("ZQEaseSmallBounceOut: no inner action");
    ease->release();
    return nullptr;
  }
  ease->autorelease();
  return ease;
}

void ZQEaseSmallBounceOut::update(float t) {
  getInnerAction()->update(bounceTime(t));
}

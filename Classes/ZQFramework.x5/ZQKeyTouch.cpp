/*
 * Sends made-up touches with the id kTouchId into the touch dispatcher and, between start and
 * stop, watches for touches with other ids and reports them through onFingerTouch_.
 */
#include "ZQFramework.x5/ZQKeyTouch.h"

#include "engine/director.h"
#include "engine/touch.h"

namespace {

engine::TouchDispatcher* touches() { return engine::Director::sharedDirector()->getTouchDispatcher(); }

}  // namespace

void ZQKeyTouch::down(engine::Vec2 point) { touches()->touchesBegan(kTouchId, point); }

void ZQKeyTouch::up(engine::Vec2 point) { touches()->touchesEnded(kTouchId, point); }

void ZQKeyTouch::tap(engine::Vec2 point) {
  down(point);
  up(point);
}

void ZQKeyTouch::start() {
  // The flag keeps a repeated start from registering twice.
  if (started_) return;
  started_ = true;
  touches()->addTargetedDelegate(this, kWatchPriority, false);
}

void ZQKeyTouch::stop() {
  if (!started_) return;
  started_ = false;
  touches()->removeDelegate(this);
}

bool ZQKeyTouch::touchBegan(engine::Touch* touch) {
  // Touches made by down carry kTouchId and are not reported; returning false leaves the touch
  // unclaimed for other delegates.
  if (touch->getID() != kTouchId && onFingerTouch_) onFingerTouch_();
  return false;
}

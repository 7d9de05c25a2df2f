/*
 * Wraps a target and its method in an auto-released listener, which the machine then holds.
 */
#include "ZQFramework.x5/FSMListenerObj.h"

FSMListenerObj* FSMListenerObj::create(engine::Ref* target, engine::SelSchedule selector) {
  auto* listener = new FSMListenerObj();
  listener->callback = FSMFloatCallback(target, selector);
  listener->autorelease();
  return listener;
}

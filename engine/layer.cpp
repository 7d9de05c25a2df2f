/*
 * Ties a layer's touch and Back-key registration to its running state. The setters store their
 * flags at once but reach the dispatchers only while the layer runs; otherwise onEnter reads the
 * stored flags later. onExit undoes what onEnter registered, so both must see the same flags.
 */
#include "engine/layer.h"

#include "engine/director.h"

namespace engine {

Layer* Layer::create() {
  return initialized(new Layer());
}

bool Layer::init() {
  // With the anchor ignored for placement, position (0, 0) puts an unscaled, window-sized layer
  // exactly over its parent's origin, while scale and rotation still pivot on its centre.
  ignoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::sharedDirector()->getWinSize());
  return true;
}

void Layer::registerWithTouchDispatcher() {
  Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority_,
                                                                        swallowsTouches_);
}

// Priority and swallow flag are handed over at registration, so a change has to remove the
// delegate and add it again. A stopped or touch-disabled layer has nothing to refresh; onEnter
// will pass the new values.
void Layer::reregisterTouches() {
  if (!isRunning() || !touchEnabled_) return;
  Director::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
  registerWithTouchDispatcher();
}

void Layer::setTouchEnabled(bool enabled) {
  if (touchEnabled_ == enabled) return;
  touchEnabled_ = enabled;
  if (!isRunning()) return;
  if (enabled) {
    registerWithTouchDispatcher();
  } else {
    Director::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
  }
}

void Layer::setTouchPriority(int priority) {
  if (touchPriority_ == priority) return;
  touchPriority_ = priority;
  reregisterTouches();
}

void Layer::setSwallowsTouches(bool swallows) {
  if (swallowsTouches_ == swallows) return;
  swallowsTouches_ = swallows;
  reregisterTouches();
}

void Layer::setKeypadEnabled(bool enabled) {
  if (keypadEnabled_ == enabled) return;
  keypadEnabled_ = enabled;
  if (!isRunning()) return;
  KeypadDispatcher* keypad = Director::sharedDirector()->getKeypadDispatcher();
  if (enabled) {
    keypad->addDelegate(this);
  } else {
    keypad->removeDelegate(this);
  }
}

void Layer::onEnter() {
  // Registered before the children enter, so a child layer (registered after it at the same
  // priority) is asked before this one.
  if (touchEnabled_) registerWithTouchDispatcher();
  if (keypadEnabled_) Director::sharedDirector()->getKeypadDispatcher()->addDelegate(this);
  Node::onEnter();
}

void Layer::onExit() {
  Director* director = Director::sharedDirector();
  // Unregistered before Node::onExit, while isRunning() is still true and the children have not
  // yet exited.
  if (touchEnabled_) director->getTouchDispatcher()->removeDelegate(this);
  if (keypadEnabled_) director->getKeypadDispatcher()->removeDelegate(this);
  Node::onExit();
}

bool Layer::touchBegan(Touch*) {
  return false;
}
void Layer::touchMoved(Touch*) {}
void Layer::touchEnded(Touch*) {}
void Layer::touchCancelled(Touch*) {}
void Layer::keyBackClicked() {}

}  // namespace engine

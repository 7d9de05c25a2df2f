// A full-window node that can receive touches and the Back key.
//
// With touch enabled, the layer registers itself as a targeted touch handler while it is running
// (onEnter registers, onExit unregisters); by default at priority 0, swallowing what it claims.
// Override registerWithTouchDispatcher() for something else, or set the priority / swallow flag
// before the layer enters. With the Back key enabled, keyBackClicked() is called on each press
// while the layer is running; layers are called in the order they enabled it.
#pragma once

#include "engine/keypad_dispatcher.h"
#include "engine/node.h"
#include "engine/touch_dispatcher.h"

namespace engine {

class Layer : public Node, public TouchDelegate, public KeypadDelegate {
 public:
  static Layer* create();
  bool init() override;

  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  void setTouchPriority(int priority);
  int getTouchPriority() const { return touchPriority_; }
  void setSwallowsTouches(bool swallows);
  bool isSwallowsTouches() const { return swallowsTouches_; }
  // Registers this layer with the Director's touch dispatcher.
  virtual void registerWithTouchDispatcher();

  void setKeypadEnabled(bool enabled);
  bool isKeypadEnabled() const { return keypadEnabled_; }

  void onEnter() override;
  void onExit() override;

  // Touch handling; by default the layer claims nothing.
  bool touchBegan(Touch* touch) override;
  void touchMoved(Touch* touch) override;
  void touchEnded(Touch* touch) override;
  void touchCancelled(Touch* touch) override;
  void keyBackClicked() override;

 private:
  void reregisterTouches();

  bool touchEnabled_ = false;
  int touchPriority_ = 0;
  bool swallowsTouches_ = true;
  bool keypadEnabled_ = false;
};

}  // namespace engine

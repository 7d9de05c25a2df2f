// Keyboard presses that act as a finger would. A key that presses a widget or taps a cell sends a
// touch of its own (id kTouchId) through the Director's touch dispatcher, so the press goes
// through the same receivers, swallowing and GUI flags as a real one.
//
// An instance is a watcher: registered before every other touch handler, it never claims a
// touch, and calls `onFingerTouch` when a touch other than the keyboard's begins (a highlight
// shown for the keys hides until the next key). Registered while `start()`ed; it unregisters
// itself when stopped or destroyed.
#pragma once

#include <functional>
#include <limits>

#include "engine/geometry.h"
#include "engine/touch_dispatcher.h"

class ZQKeyTouch : public engine::TouchDelegate {
 public:
  static constexpr int kTouchId = 1000;
  static constexpr int kWatchPriority = std::numeric_limits<int>::min();

  // The keyboard's touch going down / up at a design point (world space).
  static void down(engine::Vec2 point);
  static void up(engine::Vec2 point);
  // down then up at once: a tap.
  static void tap(engine::Vec2 point);

  explicit ZQKeyTouch(std::function<void()> onFingerTouch) : onFingerTouch_(std::move(onFingerTouch)) {}
  void start();
  void stop();
  bool touchBegan(engine::Touch* touch) override;

 private:
  std::function<void()> onFingerTouch_;
  bool started_ = false;
};

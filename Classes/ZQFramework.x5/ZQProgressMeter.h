// A needle rotated between two angles by a value 0..1 (tag 10, record "LHProgressMeter").
//
// The needle turns around ("AnchorPointX", "AnchorPointY") to angle(v) = minimum + (maximum -
// minimum) x v degrees (clockwise). setValue(v) (clamped, when it changes the value): style 0
// turns at once, style 1 turns over "ProgressSpeed" seconds with a bounce-out easing, other styles
// change nothing visible; then ZQProgressMeterValueChanged(v, unique name) is reported.
// setValueInstantly(v) turns at once (stopping a running turn) and reports nothing.
//
// Without its record the widget logs and stays inert.
#pragma once

#include "ZQFramework.x5/ZQProgressMeterDelegate.h"
#include "leveldoc/level_sprite.h"

class ZQProgressMeter : public leveldoc::LevelSprite {
 public:
  static leveldoc::LevelSprite* spriteWithDescription(const leveldoc::SpriteDescription& d);
  static leveldoc::LevelSprite* batchSpriteWithDescription(const leveldoc::SpriteDescription& d,
                                                           engine::SpriteBatchNode* batch);

  void postInit() override;

  // Non-owning: the level layer that owns this widget through the node tree.
  void setDelegate(ZQProgressMeterDelegate* receiver) { receiver_ = receiver; }
  ZQProgressMeterDelegate* delegate() const { return receiver_; }

  void setValue(float value);
  void setValueInstantly(float value);
  float value() const { return value_; }
  float angle(float value) const;

 private:
  unsigned style_ = 0;
  float progressSpeed_ = 0;  // seconds of the bouncing turn
  float minimumDegree_ = 0;
  float maximumDegree_ = 0;
  ZQProgressMeterDelegate* receiver_ = nullptr;  // non-owning (see setDelegate)
  float value_ = 0;
  bool configured_ = false;
};

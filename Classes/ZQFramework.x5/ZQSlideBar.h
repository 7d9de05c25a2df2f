// A bar with a separate knob sprite that the player drags along it (tag 3, record "LHSlideBar"):
// the music and sound volume sliders.
//
// Geometry, in the bar's parent's space (the knob must share that parent): x = the bar's x, w =
// its content width; left stop = x - w / 2 + "BtnOffsetLeft", right stop = x + w / 2 +
// "BtnOffsetRight". Direction 0 puts value 0 at the left stop, direction 1 at the right stop;
// other directions never move the knob. The knob's y is never changed.
//
// Touches go to the knob ("BtnUniqueName"): while it moves, the knob follows the finger's x
// clamped to the stops; when the finger lifts the value is read from the knob's place and
// reported, ZQSlideBarValueChanged(value, unique name) — only then. setValue places the knob
// without a report. Visibility changes apply to bar and knob together.
//
// The knob is looked up every frame until the level loader and the knob are both there. Without
// its record the widget logs and stays inert.
#pragma once

#include <string>

#include "ZQFramework.x5/ZQSlideBarDelegate.h"
#include "engine/ref.h"
#include "leveldoc/level_sprite.h"
#include "leveldoc/touch_observers.h"

class ZQSlideBar : public leveldoc::LevelSprite {
 public:
  static leveldoc::LevelSprite* spriteWithDescription(const leveldoc::SpriteDescription& d);
  static leveldoc::LevelSprite* batchSpriteWithDescription(const leveldoc::SpriteDescription& d,
                                                           engine::SpriteBatchNode* batch);

  ~ZQSlideBar() override;
  void postInit() override;

  // Non-owning: the level layer that owns this widget through the node tree.
  void setDelegate(ZQSlideBarDelegate* receiver) { receiver_ = receiver; }
  ZQSlideBarDelegate* delegate() const { return receiver_; }

  // Clamped to 0..1; places the knob; no report.
  void setValue(float value);
  // The keys' way to set the bar: the value moves by `delta` (clamped) and is reported as a
  // finger's release would report it. Nothing while the bar is hidden or not set up.
  void stepValue(float delta);
  float value() const { return value_; }
  unsigned direction() const { return direction_; }
  // Null until the set-up has found it.
  leveldoc::LevelSprite* knob() const { return knob_.get(); }
  float leftStop() const;
  float rightStop() const;

  void setVisible(bool visible) override;

 private:
  void setupSlideBar(float dt);
  void knobTouchBegan(const leveldoc::TouchInfo& touch);
  void knobTouchMoved(const leveldoc::TouchInfo& touch);
  void knobTouchEnded(const leveldoc::TouchInfo& touch);
  void placeKnobByValue();
  void placeKnobAtTouch(const leveldoc::TouchInfo& touch);

  ZQSlideBarDelegate* receiver_ = nullptr;  // non-owning (see setDelegate)
  // Kept alive by this bar: the knob's observers call back into it, so the bar takes them off
  // the knob when it goes, and must still be able to reach it then.
  engine::RefPtr<leveldoc::LevelSprite> knob_;
  std::string knobName_;
  float buttonOffsetLeft_ = 0;
  float buttonOffsetRight_ = 0;
  unsigned direction_ = 0;
  float value_ = 0;
  bool configured_ = false;
};

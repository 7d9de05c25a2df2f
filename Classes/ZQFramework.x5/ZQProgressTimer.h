// A picture revealed in proportion to a time that counts up or down by itself (tag 9, record
// "LHProgressTimer"): the laser and shield refill clocks.
//
// The time runs between 0 and "MaxSeconds": with "Increase" it counts up by the frame time, else
// down; when it reaches the end it stops and reports ZQProgressTimerValueChanged(seconds, unique
// name) once. It starts at "DefaultValue" and does not run until setValue or setPaused(false).
// setValue(s) (clamped to 0..max) jumps to s and runs on unless paused; it reports nothing.
//
// Drawing: clip width 0 at 0 s, full at max seconds, else (full - offsets) x (seconds / max) +
// offset left (offsets in frame pixels: points x content scale factor); full height. As the
// progress bar, a stand-alone timer clips with the scissor test and one in a sprite batch scales
// x instead (anchor (0, 0.5), left edge kept).
//
// Without its record the widget logs and stays inert.
#pragma once

#include "ZQFramework.x5/ZQClipRect.h"
#include "ZQFramework.x5/ZQProgressTimerDelegate.h"
#include "leveldoc/level_sprite.h"

class ZQProgressTimer : public leveldoc::LevelSprite {
 public:
  static leveldoc::LevelSprite* spriteWithDescription(const leveldoc::SpriteDescription& d);
  static leveldoc::LevelSprite* batchSpriteWithDescription(const leveldoc::SpriteDescription& d,
                                                           engine::SpriteBatchNode* batch);

  void postInit() override;

  // Non-owning: the level layer that owns this widget through the node tree.
  void setDelegate(ZQProgressTimerDelegate* receiver) { receiver_ = receiver; }
  ZQProgressTimerDelegate* delegate() const { return receiver_; }

  void setValue(float seconds);
  void setPaused(bool paused);

  float seconds() const { return seconds_; }
  float maxSeconds() const { return maxSeconds_; }
  bool isIncreasing() const { return increase_; }
  bool isPaused() const { return paused_; }
  bool isRunning() const { return scheduled_; }
  bool isScalingInBatch() const { return inBatch_; }
  const ZQClipRect& clipRect() const { return clip_; }
  engine::ScissorRect drawingScissor() const;

  void setPosition(const engine::Vec2& position) override;
  using Node::setPosition;
  void visit(engine::Renderer& renderer, const engine::AffineTransform& parentWorld) override;

 private:
  void timerUpdate(float dt);
  void run();
  void stop();
  // seconds / max seconds, 1 for a timer without a positive maximum.
  float fraction() const;
  void applyBatchScale();

  ZQProgressTimerDelegate* receiver_ = nullptr;  // non-owning (see setDelegate)
  float maxSeconds_ = 0;
  unsigned style_ = 0;  // kept from the record; nothing depends on it
  bool increase_ = false;
  float offsetLeft_ = 0;   // frame pixels
  float offsetRight_ = 0;  // frame pixels
  ZQClipRect clip_;
  float baseScaleX_ = 1;
  float baseScaleY_ = 1;
  float seconds_ = 0;
  bool paused_ = false;
  bool scheduled_ = false;
  bool configured_ = false;
  bool inBatch_ = false;
};

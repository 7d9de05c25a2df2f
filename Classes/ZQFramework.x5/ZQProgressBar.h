// A picture revealed from one side by a clip rectangle (tag 8, record "LHProgressBar"): the
// speed-bonus bar, the shield battery, the loading bar.
//
// Two values: the target (what setValue set, 0..1) and the shown value (what is drawn), which
// follows the target by at most "ProgressSpeed" per frame. With "DecaySpeed" d (percent), every
// frame in which the bar has caught up takes d / 100 off the target (only while the target is
// above that amount) and reports the new target; catch-up frames and decay frames alternate, and
// the bar never decays to exactly 0.
//
// Styles ("Style"):
//   0 ZQProgressBarLeftToRight       clip width: full when shown >= 1, 0 when shown <= 0, else
//                                    (full - offsets) x shown + offset left; full height
//   1 ZQProgressBarMiddleToBothSides not implemented: every drawing logs it and draws full
//   2 ZQProgressBarRightToLeft       not implemented likewise
//   3 ZQProgressBarBottomToTop       clip height: full / 0 / full x shown, full width; changes
//                                    apply at once, without decay; with "EffectStyle" 1 the bar
//                                    flashes between old and new value (7 steps 0.2 s apart,
//                                    1.4 s) and ends at the new one
// Offsets ("OffsetLeft", "OffsetRight") are points times the content scale factor: frame pixels.
//
// Clipping: a stand-alone bar clips its drawing with the scissor test (ZQClipRect, measured when
// it is drawn, so it follows the bar wherever it and its parents move). A bar inside a sprite
// batch cannot clip (the batch draws all its sprites at once): it shows its value by x-scale
// instead, with anchor (0, 0.5) and its left edge kept in place.
//
// Reports: ZQProgressBarValueChanged(value, unique name) on every setValue that changes the
// target and on every decay step; never from setValueInstantly.
//
// Without its record the widget logs and stays inert (drawn full, values ignored).
#pragma once

#include "ZQFramework.x5/ZQClipRect.h"
#include "ZQFramework.x5/ZQProgressBarDelegate.h"
#include "leveldoc/level_sprite.h"

class ZQProgressBar : public leveldoc::LevelSprite {
 public:
  enum Style : unsigned {
    ZQProgressBarLeftToRight = 0,
    ZQProgressBarMiddleToBothSides = 1,
    ZQProgressBarRightToLeft = 2,
    ZQProgressBarBottomToTop = 3,
  };
  static constexpr unsigned kEffectFlash = 1;
  static constexpr float kFlashStepSeconds = 0.2f;
  static constexpr int kFlashSteps = 7;

  static leveldoc::LevelSprite* spriteWithDescription(const leveldoc::SpriteDescription& d);
  static leveldoc::LevelSprite* batchSpriteWithDescription(const leveldoc::SpriteDescription& d,
                                                           engine::SpriteBatchNode* batch);

  void postInit() override;

  // Non-owning: the level layer that owns this widget through the node tree.
  void setDelegate(ZQProgressBarDelegate* receiver) { receiver_ = receiver; }
  ZQProgressBarDelegate* delegate() const { return receiver_; }

  // Clamped to 0..1.
  void setValue(float value);
  void setValueInstantly(float value);
  // Paused: the shown value stands still and nothing decays.
  void setPaused(bool paused);

  float targetValue() const { return target_; }
  float shownValue() const { return shown_; }
  bool isPaused() const { return paused_; }
  bool isScheduled() const { return scheduled_; }
  bool isScalingInBatch() const { return inBatch_; }
  unsigned style() const { return style_; }
  // The content size times the base scales (Node's non-virtual getContentSize is hidden here).
  engine::Size getContentSize() const;
  // The clip rectangle, measured at post-initialisation, at every setPosition and every drawing.
  const ZQClipRect& clipRect() const { return clip_; }
  // The scissor the next drawing uses, narrowed by style and shown value.
  engine::ScissorRect drawingScissor() const;

  void setPosition(const engine::Vec2& position) override;
  using Node::setPosition;
  void visit(engine::Renderer& renderer, const engine::AffineTransform& parentWorld) override;

 private:
  void progressUpdate(float dt);
  void updateTowardsTarget();
  void updateBottomToTop();
  void flashBetween(float oldValue, float newValue);
  void applyBatchScale();
  void scheduleProgress();
  void unscheduleProgress();
  void logNotImplemented() const;

  ZQProgressBarDelegate* receiver_ = nullptr;  // non-owning (see setDelegate)
  unsigned style_ = 0;
  unsigned effectStyle_ = 0;
  float effectParam_ = 0;  // kept from the record; nothing uses it
  float shown_ = 0;
  float offsetLeft_ = 0;   // frame pixels
  float offsetRight_ = 0;  // frame pixels
  ZQClipRect clip_;
  float baseScaleX_ = 1;
  float baseScaleY_ = 1;
  float progressSpeed_ = 0;
  float decay_ = 0;
  float target_ = 0;
  bool paused_ = false;
  bool scheduled_ = false;
  bool configured_ = false;
  bool inBatch_ = false;
};

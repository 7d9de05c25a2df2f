/*
 * Eases a drawn value towards a target frame by frame and turns it into a scissor rectangle or an
 * x-scale. The value setters return early until postInit has read the record. setValue moves the
 * target and schedules progressUpdate, which brings the shown value along. visit measures the clip
 * rectangle afresh and narrows it by the shown value, unless the bar sits in a batch, where
 * applyBatchScale sets the scale instead.
 */
#include "ZQFramework.x5/ZQProgressBar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ZQFramework.x5/LHAbstractClass.h"
#include "ZQFramework.x5/LHProgressBar.h"
#include "ZQFramework.x5/ZQAssert.h"
#include "ZQFramework.x5/ZQString.h"
#include "ZQFramework.x5/ZQWidgetSupport.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"

leveldoc::LevelSprite* ZQProgressBar::spriteWithDescription(const leveldoc::SpriteDescription& d) {
  return ZQWidgetSupport::makeWidget<ZQProgressBar>(d);
}

leveldoc::LevelSprite* ZQProgressBar::batchSpriteWithDescription(
    const leveldoc::SpriteDescription& d, engine::SpriteBatchNode*) {
  return ZQWidgetSupport::makeWidget<ZQProgressBar>(d);
}

void ZQProgressBar::postInit() {
  receiver_ = nullptr;
  scheduled_ = false;
  // Taken before the value scales the bar: applyBatchScale multiplies these, and starting from the
  // current scale there would compound from one change to the next.
  baseScaleX_ = getScaleX();
  baseScaleY_ = getScaleY();
  auto* record = ZQWidgetSupport::recordOf<LHProgressBar>(*this, "LHProgressBar");
  if (record == nullptr) {
    ZQ_ASSERT_FAILED("ZQProgressBar needs its LHProgressBar record");
    return;
  }
  const float contentScale = engine::Director::sharedDirector()->getContentScaleFactor();
  style_ = LHAbstractClass::codeFromNumber(record->style);
  effectStyle_ = LHAbstractClass::codeFromNumber(record->effectStyle);
  effectParam_ = record->effectParam;
  offsetLeft_ = record->offsetLeft * contentScale;
  offsetRight_ = record->offsetRight * contentScale;
  progressSpeed_ = record->progressSpeed;
  decay_ = record->decaySpeed / 100;
  configured_ = true;
  clip_ = ZQClipRect::forNode(*this);

  // Needs configured_ set above, or the default would be ignored. The receiver is still null, so
  // the default goes unreported, and copying the target to shown_ makes the bar start there
  // without easing.
  setValue(record->defaultValue);
  shown_ = target_;
  if (getBatchNode() != nullptr) {
    // A batch draws all its sprites in one go, so there is no scissor: scale from the left edge.
    inBatch_ = true;
    setAnchorPoint(engine::Vec2(0, 0.5f));
    // For a bar anchored at its centre, x = 300 with width 100 and base scale 2 becomes 200, its
    // old left edge.
    setPositionX(getPositionX() - Node::getContentSize().width * baseScaleX_ * 0.5f);
    applyBatchScale();
  }
  if (decay_ != 0) schedule(schedule_selector(ZQProgressBar::progressUpdate), 0);
}

void ZQProgressBar::setValue(float value) {
  if (!configured_) return;
  value = std::clamp(value, 0.0f, 1.0f);
  if (value == target_) return;
  target_ = value;
  if (receiver_) receiver_->ZQProgressBarValueChanged(value, uniqueName());
  // While paused the new target is merely stored; setPaused(false) schedules the catch-up.
  if (!paused_ && !scheduled_) scheduleProgress();
}

void ZQProgressBar::setValueInstantly(float value) {
  if (!configured_) return;
  target_ = shown_ = std::clamp(value, 0.0f, 1.0f);
  // With decay the update has to keep running to lower the target; without it nothing is left to
  // catch up.
  if (decay_ == 0) unscheduleProgress();
  applyBatchScale();
}

void ZQProgressBar::setPaused(bool paused) {
  paused_ = paused;
  if (!configured_) return;
  if (paused) {
    unscheduleProgress();
  } else {
    scheduleProgress();
  }
}

void ZQProgressBar::scheduleProgress() {
  schedule(schedule_selector(ZQProgressBar::progressUpdate), 0);
  scheduled_ = true;
}

void ZQProgressBar::unscheduleProgress() {
  unschedule(schedule_selector(ZQProgressBar::progressUpdate));
  scheduled_ = false;
}

void ZQProgressBar::progressUpdate(float) {
  if (style_ <= ZQProgressBarRightToLeft) {
    updateTowardsTarget();
  } else if (style_ == ZQProgressBarBottomToTop) {
    updateBottomToTop();
  }
  // Other codes: nothing happens, and the update stays scheduled.
}

// Moves one step per call, and the last step lands exactly on the target instead of swinging
// around it: from 0 to 1 at speed 0.3 the values are 0.3, 0.6, 0.9, 1.
void ZQProgressBar::updateTowardsTarget() {
  if (shown_ != target_) {
    if (std::fabs(shown_ - target_) <= progressSpeed_) {
      shown_ = target_;
    } else {
      shown_ += shown_ < target_ ? progressSpeed_ : -progressSpeed_;
    }
    applyBatchScale();
    return;
  }
  if (decay_ == 0) {
    unscheduleProgress();
    return;
  }
  // Target 0.12 with decay 0.05 goes to 0.07, then 0.02, and stays there because 0.02 is not above
  // 0.05.
  if (target_ > decay_) {
    target_ -= decay_;
    if (receiver_) receiver_->ZQProgressBarValueChanged(target_, uniqueName());
  }
}

void ZQProgressBar::updateBottomToTop() {
  // Must come before the assignment, which overwrites the old value the flash alternates with.
  if (effectStyle_ == kEffectFlash) flashBetween(shown_, target_);
  shown_ = target_;
  unscheduleProgress();
}

void ZQProgressBar::flashBetween(float oldValue, float newValue) {
  stopAllActions();
  std::vector<engine::FiniteTimeAction*> steps;
  // Even steps show the new value and odd ones the old, so the step count must be odd to end on
  // the new value.
  for (int i = 0; i < kFlashSteps; ++i) {
    // Each step carries its value as text and reads it back when it runs.
    const std::string text = ZQString::stringWithFormat("%f", i % 2 == 0 ? newValue : oldValue);
    steps.push_back(engine::DelayTime::create(kFlashStepSeconds));
    steps.push_back(engine::CallFunc::create(
        [this, text] { shown_ = std::strtof(text.c_str(), nullptr); }));
  }
  runAction(engine::Sequence::create(steps));
}

void ZQProgressBar::applyBatchScale() {
  if (inBatch_) setScaleX(shown_ * baseScaleX_);
}

engine::Size ZQProgressBar::getContentSize() const {
  const engine::Size& size = Node::getContentSize();
  return engine::Size(size.width * baseScaleX_, size.height * baseScaleY_);
}

void ZQProgressBar::setPosition(const engine::Vec2& position) {
  LevelSprite::setPosition(position);
  if (configured_) clip_ = ZQClipRect::forNode(*this);
}

engine::ScissorRect ZQProgressBar::drawingScissor() const {
  float width = clip_.width;
  float height = clip_.height;
  if (style_ == ZQProgressBarLeftToRight) {
    if (shown_ <= 0) {
      width = 0;
    } else if (shown_ < 1) {
      // Width 200, offsets 10 and 20, shown 0.5: 170 x 0.5 + 10 = 95.
      width = (clip_.width - offsetLeft_ - offsetRight_) * shown_ + offsetLeft_;
    }
  } else if (style_ == ZQProgressBarBottomToTop) {
    if (shown_ <= 0) {
      height = 0;
    } else if (shown_ < 1) {
      height = clip_.height * shown_;
    }
  }
  return clip_.scissor(width, height);
}

void ZQProgressBar::logNotImplemented() const {
  if (style_ == ZQProgressBarMiddleToBothSides) {
    ZQ_ASSERT_FAILED("ZQProgressBarMiddleToBothSides not yet implemented");
  } else if (style_ == ZQProgressBarRightToLeft) {
    ZQ_ASSERT_FAILED("ZQProgressBarRightToLeft not yet implemented");
  }
}

void ZQProgressBar::visit(engine::Renderer& renderer, const engine::AffineTransform& parentWorld) {
  if (!isVisible()) return;
  if (!configured_ || inBatch_) {
    LevelSprite::visit(renderer, parentWorld);
    return;
  }
  logNotImplemented();
  // Measured here as well as in setPosition, because a moving parent shifts the bar without
  // calling the bar's own setPosition.
  clip_ = ZQClipRect::forNode(*this);
  renderer.pushScissor(drawingScissor());
  LevelSprite::visit(renderer, parentWorld);
  renderer.popScissor();
}

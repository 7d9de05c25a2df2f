/*
 * Counts seconds towards an end and shows them as a share of the maximum, by scissor or, in a
 * batch, by x-scale. run and stop keep the scheduling of timerUpdate in step with the flag behind
 * isRunning, so starts and stops go through them. timerUpdate advances the time, refreshes the
 * scale and reports at the end. visit builds the scissor from the same seconds, so a stand-alone
 * timer needs no extra step after a change.
 */
#include "ZQFramework.x5/ZQProgressTimer.h"

#include <algorithm>

#include "ZQFramework.x5/LHAbstractClass.h"
#include "ZQFramework.x5/LHProgressTimer.h"
#include "ZQFramework.x5/ZQAssert.h"
#include "ZQFramework.x5/ZQWidgetSupport.h"
#include "engine/director.h"
#include "engine/log.h"

leveldoc::LevelSprite* ZQProgressTimer::spriteWithDescription(
    const leveldoc::SpriteDescription& d) {
  return ZQWidgetSupport::makeWidget<ZQProgressTimer>(d);
}

leveldoc::LevelSprite* ZQProgressTimer::batchSpriteWithDescription(
    const leveldoc::SpriteDescription& d, engine::SpriteBatchNode*) {
  return ZQWidgetSupport::makeWidget<ZQProgressTimer>(d);
}

void ZQProgressTimer::postInit() {
  baseScaleX_ = getScaleX();
  baseScaleY_ = getScaleY();
  auto* record = ZQWidgetSupport::recordOf<LHProgressTimer>(*this, "LHProgressTimer");
  if (record == nullptr) {
    ZQ_ASSERT_FAILED("ZQProgressTimer needs its LHProgressTimer record");
    return;
  }
  const float contentScale = engine::Director::sharedDirector()->getContentScaleFactor();
  maxSeconds_ = record->maxSeconds;
  style_ = LHAbstractClass::codeFromNumber(record->style);
  increase_ = record->increase;
  offsetLeft_ = record->offsetLeft * contentScale;
  offsetRight_ = record->offsetRight * contentScale;
  if (maxSeconds_ <= 0) {
    engine::log("ZQProgressTimer '%s': MaxSeconds %g is not above 0; the timer shows full",
                uniqueName().c_str(), static_cast<double>(maxSeconds_));
  }
  configured_ = true;
  clip_ = ZQClipRect::forNode(*this);
  seconds_ = record->defaultValue;
  paused_ = false;
  if (getBatchNode() != nullptr) {
    inBatch_ = true;
    setAnchorPoint(engine::Vec2(0, 0.5f));
    setPositionX(getPositionX() - getContentSize().width * 0.5f);
    applyBatchScale();
  }
}

void ZQProgressTimer::setValue(float seconds) {
  if (!configured_) return;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow.
  seconds = std::clamp(seconds, 0.0f, std::max(0.0f, maxSeconds_));
  // Setting the current value starts nothing: a clock resting at 0 needs setPaused(false) or a
  // different value to run.
  if (seconds == seconds_) return;
  seconds_ = seconds;
  applyBatchScale();
  if (!paused_) run();
}

void ZQProgressTimer::setPaused(bool paused) {
  paused_ = paused;
  if (!configured_) return;
  if (paused) {
    stop();
  } else {
    run();
  }
}

void ZQProgressTimer::run() {
  schedule(schedule_selector(ZQProgressTimer::timerUpdate), 0);
  scheduled_ = true;
}

void ZQProgressTimer::stop() {
  unschedule(schedule_selector(ZQProgressTimer::timerUpdate));
  scheduled_ = false;
}

void ZQProgressTimer::timerUpdate(float dt) {
  if (increase_) {
    // Capped so that the clock ends exactly on the maximum: 11.99 + 0.02 with a maximum of 12
    // gives 12.
    seconds_ = std::min(seconds_ + dt, maxSeconds_);
  } else {
    seconds_ = std::max(seconds_ - dt, 0.0f);
  }
  applyBatchScale();
  const bool ended = increase_ ? seconds_ >= maxSeconds_ : seconds_ <= 0;
  if (!ended) return;
  // Stops before the report, so a receiver that calls setValue or setPaused(false) can restart the
  // clock; stopping afterwards would cancel that restart.
  stop();
  if (receiver_) receiver_->ZQProgressTimerValueChanged(seconds_, uniqueName());
}

float ZQProgressTimer::fraction() const { return maxSeconds_ > 0 ? seconds_ / maxSeconds_ : 1; }

void ZQProgressTimer::applyBatchScale() {
  if (inBatch_) setScaleX(fraction() * baseScaleX_);
}

void ZQProgressTimer::setPosition(const engine::Vec2& position) {
  LevelSprite::setPosition(position);
  if (configured_) clip_ = ZQClipRect::forNode(*this);
}

engine::ScissorRect ZQProgressTimer::drawingScissor() const {
  float width = clip_.width;
  if (seconds_ <= 0) {
    width = 0;
  } else if (seconds_ < maxSeconds_) {
    // Width 120, both offsets 10, 3 of 12 seconds: 100 x 0.25 + 10 = 35.
    width = (clip_.width - offsetLeft_ - offsetRight_) * fraction() + offsetLeft_;
  }
  return clip_.scissor(width, clip_.height);
}

void ZQProgressTimer::visit(engine::Renderer& renderer,
                            const engine::AffineTransform& parentWorld) {
  if (!isVisible()) return;
  if (!configured_ || inBatch_) {
    LevelSprite::visit(renderer, parentWorld);
    return;
  }
  clip_ = ZQClipRect::forNode(*this);
  // The pop below must match this push, or the clip would stay on for nodes drawn later.
  renderer.pushScissor(drawingScissor());
  LevelSprite::visit(renderer, parentWorld);
  renderer.popScissor();
}

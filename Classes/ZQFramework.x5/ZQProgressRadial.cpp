/*
 * Draws the widget's picture through a child progress node whose percentage follows a shown value.
 * setValue moves the target and schedules radialUpdate, which steps the shown value and
 * unschedules itself on the frame after the two meet. setValueInstantly skips the stepping and
 * cancels it. The values are tracked even when there is no progress node.
 */
#include "ZQFramework.x5/ZQProgressRadial.h"

#include <algorithm>
#include <cmath>

#include "ZQFramework.x5/LHAbstractClass.h"
#include "ZQFramework.x5/LHProgressRadial.h"
#include "ZQFramework.x5/ZQWidgetSupport.h"
#include "engine/log.h"

leveldoc::LevelSprite* ZQProgressRadial::spriteWithDescription(
    const leveldoc::SpriteDescription& d) {
  return ZQWidgetSupport::makeWidget<ZQProgressRadial>(d);
}

leveldoc::LevelSprite* ZQProgressRadial::batchSpriteWithDescription(
    const leveldoc::SpriteDescription& d, engine::SpriteBatchNode*) {
  return ZQWidgetSupport::makeWidget<ZQProgressRadial>(d);
}

void ZQProgressRadial::postInit() {
  receiver_ = nullptr;
  auto* record = ZQWidgetSupport::recordOf<LHProgressRadial>(*this, "LHProgressRadial");
  if (record == nullptr) return;
  // Hides the sprite's own picture, which would otherwise show in full behind the sweep.
  setOpacity(0);
  picture_ = engine::Sprite::createWithSpriteFrame(displayFrame());
  progress_ = picture_ ? engine::ProgressTimer::create(picture_) : nullptr;
  if (progress_ != nullptr) {
    const engine::Size size = getContentSize();
    progress_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    progress_->setPosition(size.width / 2, size.height / 2);
    progress_->setMidpoint(engine::Vec2(record->anchorPointX, record->anchorPointY));
    addChild(progress_);
    // A refused child has no parent to own it, so both pointers are cleared; the null checks on
    // progress_ keep the value methods working.
    if (progress_->getParent() != this) {
      engine::log("ZQProgressRadial '%s': the sprite cannot hold its sweep (in a sprite batch?)",
                  uniqueName().c_str());
      progress_ = nullptr;
      picture_ = nullptr;
    }
  }
  progressSpeed_ = record->progressSpeed;
  style_ = LHAbstractClass::codeFromNumber(record->style);
  configured_ = true;
  setValue(record->defaultValue);
  shown_ = target_;
  // Sets the sweep whatever the style and cancels the update that setValue may just have
  // scheduled.
  setValueInstantly(target_);
}

void ZQProgressRadial::setValue(float value) {
  if (!configured_) return;
  value = std::clamp(value, 0.0f, 1.0f);
  if (value == target_) return;
  target_ = value;
  if (receiver_) receiver_->ZQProgressRadialValueChanged(value, uniqueName());
  schedule(schedule_selector(ZQProgressRadial::radialUpdate), 0);
}

void ZQProgressRadial::setValueInstantly(float value) {
  if (!configured_) return;
  target_ = shown_ = std::clamp(value, 0.0f, 1.0f);
  if (progress_) progress_->setPercentage(shown_ * 100);
  unschedule(schedule_selector(ZQProgressRadial::radialUpdate));
}

void ZQProgressRadial::radialUpdate(float) {
  if (shown_ == target_) {
    unschedule(schedule_selector(ZQProgressRadial::radialUpdate));
    return;
  }
  // Lands on the target exactly, which the equality test above needs to end the update: from 0 to
  // 0.05 at speed 0.02 the values are 0.02, 0.04, 0.05.
  if (std::fabs(shown_ - target_) <= progressSpeed_) {
    shown_ = target_;
  } else {
    shown_ += shown_ < target_ ? progressSpeed_ : -progressSpeed_;
  }
  if (style_ == 0) showPercentage();
}

void ZQProgressRadial::showPercentage() {
  if (progress_) progress_->setPercentage(shown_ * 100);
}

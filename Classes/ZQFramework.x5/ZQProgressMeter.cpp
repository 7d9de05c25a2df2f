/*
 * Maps a value to a needle angle and turns the sprite to it, at once or through a bouncing action.
 * Until postInit has found its record both setters return early. They stop running actions before
 * turning the needle, so an earlier turn cannot pull it away afterwards.
 */
#include "ZQFramework.x5/ZQProgressMeter.h"

#include <algorithm>

#include "ZQFramework.x5/LHAbstractClass.h"
#include "ZQFramework.x5/LHProgressMeter.h"
#include "ZQFramework.x5/ZQWidgetSupport.h"
#include "engine/actions.h"

leveldoc::LevelSprite* ZQProgressMeter::spriteWithDescription(
    const leveldoc::SpriteDescription& d) {
  return ZQWidgetSupport::makeWidget<ZQProgressMeter>(d);
}

leveldoc::LevelSprite* ZQProgressMeter::batchSpriteWithDescription(
    const leveldoc::SpriteDescription& d, engine::SpriteBatchNode*) {
  return ZQWidgetSupport::makeWidget<ZQProgressMeter>(d);
}

void ZQProgressMeter::postInit() {
  auto* record = ZQWidgetSupport::recordOf<LHProgressMeter>(*this, "LHProgressMeter");
  if (record == nullptr) return;
  setAnchorPoint(engine::Vec2(record->anchorPointX, record->anchorPointY));
  minimumDegree_ = record->minimumDegree;
  maximumDegree_ = record->maximumDegree;
  progressSpeed_ = record->progressSpeed;
  style_ = LHAbstractClass::codeFromNumber(record->style);
  configured_ = true;
  setValue(record->defaultValue);
  // Needed because setValue returns early for a default of 0, which equals the initial value_, and
  // would leave the needle unturned. It also cuts short the eased turn that style 1 would start
  // with.
  setValueInstantly(value_);
}

// From -90 to 90 degrees, 0.25 gives -90 + 180 x 0.25 = -45.
float ZQProgressMeter::angle(float value) const {
  return minimumDegree_ + (maximumDegree_ - minimumDegree_) * value;
}

void ZQProgressMeter::setValue(float value) {
  if (!configured_) return;
  value = std::clamp(value, 0.0f, 1.0f);
  if (value == value_) return;
  value_ = value;
  if (style_ == 0) {
    stopAllActions();
    setRotation(angle(value));
  } else if (style_ == 1) {
    stopAllActions();
    runAction(engine::EaseBounceOut::create(engine::RotateTo::create(progressSpeed_, angle(value))));
  }
  if (receiver_) receiver_->ZQProgressMeterValueChanged(value, uniqueName());
}

void ZQProgressMeter::setValueInstantly(float value) {
  if (!configured_) return;
  value_ = value;
  stopAllActions();
  setRotation(angle(value));
}

/*
 * Maps a value between 0 and 1 to a knob's x between two stops, and back. postInit copies the
 * settings from the record and starts the search for the knob, which ends once the touch callbacks
 * are registered on it. From then on setValue and stepValue change value_ first and move the knob
 * to match, while a drag moves the knob first and value_ is read back on release. Both ways share
 * leftStop and rightStop, computed on each call from the bar's current position and width.
 */
#include "ZQFramework.x5/ZQSlideBar.h"

#include <algorithm>

#include "ZQFramework.x5/LHAbstractClass.h"
#include "ZQFramework.x5/LHSlideBar.h"
#include "ZQFramework.x5/ZQAssert.h"
#include "ZQFramework.x5/ZQWidgetSupport.h"
#include "engine/log.h"
#include "leveldoc/level_loader.h"

leveldoc::LevelSprite* ZQSlideBar::spriteWithDescription(const leveldoc::SpriteDescription& d) {
  return ZQWidgetSupport::makeWidget<ZQSlideBar>(d);
}

leveldoc::LevelSprite* ZQSlideBar::batchSpriteWithDescription(const leveldoc::SpriteDescription& d,
                                                              engine::SpriteBatchNode*) {
  return ZQWidgetSupport::makeWidget<ZQSlideBar>(d);
}

ZQSlideBar::~ZQSlideBar() {
  if (knob_) knob_->removeTouchObservers();
}

void ZQSlideBar::postInit() {
  receiver_ = nullptr;
  knob_ = nullptr;
  auto* record = ZQWidgetSupport::recordOf<LHSlideBar>(*this, "LHSlideBar");
  // Returning here leaves configured_ false and schedules no search, so setValue and stepValue do
  // nothing afterwards.
  if (record == nullptr) {
    ZQ_ASSERT_FAILED("ZQSlideBar needs its LHSlideBar record");
    return;
  }
  knobName_ = record->btnUniqueName;
  buttonOffsetLeft_ = record->btnOffsetLeft;
  buttonOffsetRight_ = record->btnOffsetRight;
  direction_ = LHAbstractClass::codeFromNumber(record->direction);
  value_ = std::clamp(record->defaultValue, 0.0f, 1.0f);
  configured_ = true;
  schedule(schedule_selector(ZQSlideBar::setupSlideBar), 0);
}

void ZQSlideBar::setupSlideBar(float) {
  leveldoc::LevelSprite* knob = loader() ? loader()->spriteWithUniqueName(knobName_) : nullptr;
  if (knob == nullptr) return;  // looked for again next frame
  // Stopped before registering, so the observers go onto the knob only once.
  unschedule(schedule_selector(ZQSlideBar::setupSlideBar));
  knob_ = knob;
  knob->registerTouchBeganObserver(this, touch_selector(ZQSlideBar::knobTouchBegan));
  knob->registerTouchMovedObserver(this, touch_selector(ZQSlideBar::knobTouchMoved));
  knob->registerTouchEndedObserver(this, touch_selector(ZQSlideBar::knobTouchEnded));
  // Applies the default, or a value set while knob_ was still null.
  placeKnobByValue();
}

float ZQSlideBar::leftStop() const {
  return getPositionX() - getContentSize().width / 2 + buttonOffsetLeft_;
}

float ZQSlideBar::rightStop() const {
  return getPositionX() + getContentSize().width / 2 + buttonOffsetRight_;
}

void ZQSlideBar::setValue(float value) {
  if (!configured_) return;
  value_ = std::clamp(value, 0.0f, 1.0f);
  placeKnobByValue();
}

void ZQSlideBar::stepValue(float delta) {
  if (!configured_ || !isVisible()) return;
  // setValue clamps, so a step of 0.1 from 0.95 reports 1.
  setValue(value_ + delta);
  if (receiver_) receiver_->ZQSlideBarValueChanged(value_, uniqueName());
}

void ZQSlideBar::setVisible(bool visible) {
  LevelSprite::setVisible(visible);
  if (knob_) knob_->setVisible(visible);
}

void ZQSlideBar::placeKnobByValue() {
  if (!knob_) return;
  knob_->setVisible(isVisible());
  const float span = rightStop() - leftStop();
  // With stops at 70 and 250 the span is 180: value 0.25 puts the knob at 115 here, or at 205 in
  // direction 1.
  if (direction_ == 0) knob_->setPositionX(leftStop() + span * value_);
  if (direction_ == 1) knob_->setPositionX(rightStop() - span * value_);
}

// Claiming the touch is all the knob needs on touch-down; the bar acts on moves and the release.
void ZQSlideBar::knobTouchBegan(const leveldoc::TouchInfo&) {}

void ZQSlideBar::placeKnobAtTouch(const leveldoc::TouchInfo& touch) {
  knob_->setVisible(isVisible());
  // The stops are in the bar's parent's space; the touch is in world space.
  const engine::Node* parent = getParent();
  const float x = parent ? parent->convertToNodeSpace(touch.location).x : touch.location.x;
  // std::clamp needs its upper bound to be no lower than its lower one; std::max ensures that when
  // the offsets cross the stops.
  knob_->setPositionX(std::clamp(x, leftStop(), std::max(leftStop(), rightStop())));
}

void ZQSlideBar::knobTouchMoved(const leveldoc::TouchInfo& touch) {
  if (!isVisible()) return;
  placeKnobAtTouch(touch);
}

void ZQSlideBar::knobTouchEnded(const leveldoc::TouchInfo& touch) {
  if (!isVisible()) return;
  placeKnobAtTouch(touch);
  const float span = rightStop() - leftStop();
  // Guards the division below against a zero or negative span.
  if (span <= 0) {
    engine::log("ZQSlideBar '%s': its stops leave the knob no room; value kept",
                uniqueName().c_str());
    return;
  }
  // Inverse of placeKnobByValue: with stops at 70 and 250, a knob at 115 gives 45 / 180 = 0.25,
  // turned into 0.75 for direction 1.
  value_ = (knob_->getPositionX() - leftStop()) / span;
  if (direction_ == 1) value_ = 1 - value_;
  if (receiver_) receiver_->ZQSlideBarValueChanged(value_, uniqueName());
}

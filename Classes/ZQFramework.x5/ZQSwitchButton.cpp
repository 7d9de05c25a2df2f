/*
 * Makes an on/off switch from two sprites: this one shows while on, and an optional off sprite
 * shows while off. postInit reads the record and schedules setupButton, which waits for the
 * loader, finds the off sprite and registers the same touch handler on both. Touches then flip
 * status_ through setStatus, play the sound and tell the receiver. The off sprite's observers
 * point back to this object, so forgetOffSprite removes them before the reference is dropped.
 */
#include "ZQFramework.x5/ZQSwitchButton.h"

#include "ZQFramework.x5/LHSwitchButton.h"
#include "ZQFramework.x5/ZQAssert.h"
#include "ZQFramework.x5/ZQMusicBox.h"
#include "engine/log.h"
#include "leveldoc/level_loader.h"

ZQSwitchButton* ZQSwitchButton::make(const leveldoc::SpriteDescription& d) {
  auto* button = new ZQSwitchButton();
  if (!button->initWithDescription(d)) {
    button->release();
    return nullptr;
  }
  button->autorelease();
  return button;
}

leveldoc::LevelSprite* ZQSwitchButton::spriteWithDescription(
    const leveldoc::SpriteDescription& d) {
  return make(d);
}

leveldoc::LevelSprite* ZQSwitchButton::batchSpriteWithDescription(
    const leveldoc::SpriteDescription& d, engine::SpriteBatchNode* /*batch*/) {
  return make(d);  // the loader adds it to the batch
}

ZQSwitchButton::~ZQSwitchButton() { forgetOffSprite(); }

void ZQSwitchButton::postInit() {
  // A receiver set before postInit is lost here, so setDelegate-style wiring has to follow it.
  receiver_ = nullptr;
  forgetOffSprite();
  auto* record = dynamic_cast<LHSwitchButton*>(this->record());
  if (record == nullptr) {
    engine::log("ZQSwitchButton: assign the class LHSwitchButton to the sprite %s in the level "
                "editor",
                uniqueName().c_str());
    ZQ_ASSERT_FAILED("ZQSwitchButton without an LHSwitchButton record");
    return;
  }
  offUniqueName_ = record->offUniqueName;
  sound_ = record->sfx;
  // Only stored for now; setupButton applies it. A setStatus call made in between replaces it and
  // is the one applied.
  status_ = record->defaultStatus;
  schedule(schedule_selector(ZQSwitchButton::setupButton));
}

void ZQSwitchButton::setupButton(float /*dt*/) {
  if (loader() == nullptr) return;
  // Unscheduled before the lookup, so the off sprite is searched for once, on the first tick that
  // has a loader, and is not retried.
  unschedule(schedule_selector(ZQSwitchButton::setupButton));
  if (!offUniqueName_.empty()) {
    offSprite_ = loader()->spriteWithUniqueName(offUniqueName_);
    if (!offSprite_) {
      engine::log("ZQSwitchButton %s: off sprite %s not found; the switch works without it",
                  uniqueName().c_str(), offUniqueName_.c_str());
    }
  }
  registerTouchBeganObserver(this, touch_selector(ZQSwitchButton::btnTouchBegin));
  // An off name equal to the switch's own name finds this same sprite, which already has its
  // observer.
  if (offSprite_ && offSprite_.get() != this) {
    offSprite_->registerTouchBeganObserver(this, touch_selector(ZQSwitchButton::btnTouchBegin));
  }
  setStatus(status_);
}

// Changes the state without sound or report; those belong to btnTouchBegin, so a status set by
// code is silent.
void ZQSwitchButton::setStatus(bool status) {
  status_ = status;
  setVisible(status);
  if (offSprite_) offSprite_->setVisible(!status);
}

void ZQSwitchButton::btnTouchBegin(const leveldoc::TouchInfo& touch) {
  // The switch and its off sprite both observe touches; after a flip the other one shows and
  // would be asked about the same touch next. One flip per touch.
  if (touch.touch != nullptr && touch.touch == lastTouch_.get()) return;
  // Remembered before the flip. Touch info without a touch object skips the check above, so each
  // such call flips the switch.
  lastTouch_ = touch.touch;
  const bool flipped = !status_;
  // The new state is in place before the receiver is called, so a receiver that looks at the
  // switch sees the value it is told.
  setStatus(flipped);
  if (!sound_.empty()) ZQMusicBox::sharedEngine()->playEffect(sound_);
  if (receiver_ != nullptr) receiver_->ZQSwitchButtonValueChanged(flipped, uniqueName());
}

// Harmless to repeat, since the reference is empty after the first call: postInit, cleanup and the
// destructor all use it.
void ZQSwitchButton::forgetOffSprite() {
  if (offSprite_ && offSprite_.get() != this) offSprite_->removeTouchObservers();
  offSprite_.reset();
}

// Lets go of the off sprite at clean-up already, without waiting for the destructor.
void ZQSwitchButton::cleanup() {
  forgetOffSprite();
  leveldoc::LevelSprite::cleanup();
}

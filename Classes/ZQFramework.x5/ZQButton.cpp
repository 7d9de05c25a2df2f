/*
 * Runs a level sprite as a push button with idle, pressed, clicked and disabled looks. postInit
 * copies the settings from the sprite's record and schedules setupButton, which waits for the
 * loader before it registers for touches. A touch then goes through btnTouchBegin and
 * btnTouchEnded to playClickedEffect, and buttonClicked tells the receiver, for animated effects
 * only once the animation has ended. One click lock is shared by all buttons, so while one
 * button's click is being played out the others ignore touches.
 */
#include "ZQFramework.x5/ZQButton.h"

#include "ZQFramework.x5/LHButton.h"
#include "ZQFramework.x5/ZQLayerLHPhysic.h"
#include "ZQFramework.x5/ZQMusicBox.h"
#include "engine/actions.h"
#include "engine/log.h"

// The flag and its holder are changed together. The holder is only compared with this, never
// dereferenced, and shows which button may free the lock.
bool ZQButton::clickLock_ = false;
ZQButton* ZQButton::lockHolder_ = nullptr;

namespace {

engine::FiniteTimeAction* scaleTo(float seconds, float x, float y) {
  return engine::ScaleTo::create(seconds, x, y);
}

// Plays there and back two times; the two moves should cancel out, or the sprite drifts with each
// round.
engine::FiniteTimeAction* twice(engine::FiniteTimeAction* there, engine::FiniteTimeAction* back) {
  return engine::Repeat::create(engine::Sequence::create(there, back, nullptr), 2);
}

}  // namespace

ZQButton* ZQButton::make(const leveldoc::SpriteDescription& d) {
  auto* button = new ZQButton();
  if (!button->initWithDescription(d)) {
    // Gives up the reference from new; on success autorelease takes that role, so a caller who
    // wants to keep the button must retain it.
    button->release();
    return nullptr;
  }
  button->autorelease();
  return button;
}

leveldoc::LevelSprite* ZQButton::spriteWithDescription(const leveldoc::SpriteDescription& d) {
  return make(d);
}

leveldoc::LevelSprite* ZQButton::batchSpriteWithDescription(const leveldoc::SpriteDescription& d,
                                                            engine::SpriteBatchNode* /*batch*/) {
  // The loader adds the sprite to its batch itself.
  return make(d);
}

ZQButton::~ZQButton() {
  // Without this a button destroyed in mid-click would leave every other button locked.
  if (lockHolder_ == this) freeClickLock();
}

void ZQButton::cleanup() {
  // A clicked animation stopped by clean-up never reports: free the lock it holds.
  if (lockHolder_ == this) freeClickLock();
  leveldoc::LevelSprite::cleanup();
}

// --- Set-up --------------------------------------------------------------------------------------

void ZQButton::postInit() {
  receiver_ = nullptr;
  // All scale effects are computed from these two values, not from the current scale, so repeated
  // presses do not add up. They must be read before any effect runs.
  baseScaleX_ = getScaleX();
  baseScaleY_ = getScaleY();
  // The cast gives null both for a missing record and for a record of another class.
  auto* record = dynamic_cast<LHButton*>(this->record());
  enabled_ = true;
  setSwallowsTouches(true);
  if (record == nullptr) {
    engine::log("ZQButton: assign the class LHButton to the sprite %s in the level editor",
                uniqueName().c_str());
    engine::log("Or setup parameters and call initUserInfo");
    // Nothing is scheduled on this path, so the button hears no touches until initUserInfo is
    // called.
    return;
  }
  enableEffect_ = LHAbstractClass::codeFromNumber(record->enableEffect);
  downUniqueName_ = record->downUniqueName;
  downEffect_ = LHAbstractClass::codeFromNumber(record->downEffect);
  disableUniqueName_ = record->disableUniqueName;
  disableEffect_ = LHAbstractClass::codeFromNumber(record->disableEffect);
  clickedEffect_ = LHAbstractClass::codeFromNumber(record->clickedEffect);
  sound_ = record->sfx;
  schedule(schedule_selector(ZQButton::setupButton));
}

void ZQButton::initUserInfo() { schedule(schedule_selector(ZQButton::setupButton)); }

void ZQButton::setupButton(float /*dt*/) {
  // The scheduled call comes again on later ticks until the loader is there.
  if (loader() == nullptr) return;
  // Stops the polling, so that the observers are registered once per scheduling.
  unschedule(schedule_selector(ZQButton::setupButton));
  registerTouchBeganObserver(this, touch_selector(ZQButton::btnTouchBegin));
  registerTouchEndedObserver(this, touch_selector(ZQButton::btnTouchEnded));
  hideNamed(downUniqueName_);
  hideNamed(disableUniqueName_);
}

leveldoc::LevelSprite* ZQButton::namedSprite(const std::string& name) const {
  // An empty name means that no such sprite is configured; callers take null as a cue to fall back
  // on the colour or scale effect.
  if (name.empty() || loader() == nullptr) return nullptr;
  return loader()->spriteWithUniqueName(name);
}

void ZQButton::hideNamed(const std::string& name) const {
  if (leveldoc::LevelSprite* sprite = namedSprite(name)) sprite->setVisible(false);
}

// --- Enabling ------------------------------------------------------------------------------------

void ZQButton::setEnabled(bool enabled) {
  enabled_ = enabled;
  setSwallowsTouches(enabled);
  if (enabled) {
    // Undoes whatever disabling may have done, the hiding as well as the grey tint.
    if (disableEffect_ != kDisableNone) {
      setVisible(true);
      setColor(kWhite);
    } else if (!disableUniqueName_.empty()) {
      // Disabling hid the button behind its disabled sprite: bring it back with its effect 0
      // too, or it would stay hidden (and untouchable) for good.
      setVisible(true);
    }
    hideNamed(downUniqueName_);
    hideNamed(disableUniqueName_);
    // Clears an idle loop that is still running; otherwise enabling an enabled button would stack
    // a second one on it.
    stopAllActions();
    startIdleAnimation();
    return;
  }
  // A running idle animation goes on while disabled.
  hideNamed(downUniqueName_);
  // The hidden effect wins over a disabled sprite, and the sprite wins over the grey tint, so a
  // button with both a disabled sprite and the grey effect is swapped, not tinted.
  if (disableEffect_ == kDisableHidden) {
    setVisible(false);
  } else if (leveldoc::LevelSprite* disabled = namedSprite(disableUniqueName_)) {
    setVisible(false);
    disabled->setVisible(true);
  } else if (disableEffect_ == kDisableGrey) {
    setColor(kGreyTint);
  }
}

void ZQButton::startIdleAnimation() {
  using namespace engine;
  if (enableEffect_ == kEnableBreathing) {
    // The targets are absolute, so the loop finds its way from any starting scale, for instance
    // one left by a press.
    runAction(RepeatForever::create(Sequence::create(
        scaleTo(0.8f, 1.03f * baseScaleX_, 0.97f * baseScaleY_),
        scaleTo(0.8f, 0.97f * baseScaleX_, 1.05f * baseScaleY_), nullptr)));
  } else if (enableEffect_ == kEnableHopping) {
    // Up 15 and down 15 cancel out, so each full hop of 1.3 seconds ends where it began.
    runAction(RepeatForever::create(Sequence::create(
        EaseSineOut::create(MoveBy::create(0.3f, Vec2(0, 15))),
        EaseBounceOut::create(MoveBy::create(1.0f, Vec2(0, -15))), nullptr)));
  }
}

void ZQButton::enableAllZQButtons(leveldoc::LevelLoader* loader) {
  if (loader == nullptr) return;
  for (leveldoc::LevelSprite* sprite : loader->spritesWithTag(ZQLayerLHPhysic::kTagButton)) {
    // Sets the flag alone: unlike setEnabled, it leaves the look, the touch swallowing and the
    // idle animation as they are.
    if (auto* button = dynamic_cast<ZQButton*>(sprite)) button->enabled_ = true;
  }
}

void ZQButton::disableAllZQButtons(leveldoc::LevelLoader* loader) {
  if (loader == nullptr) return;
  for (leveldoc::LevelSprite* sprite : loader->spritesWithTag(ZQLayerLHPhysic::kTagButton)) {
    // Likewise only the flag, so the buttons refuse touches without looking disabled.
    if (auto* button = dynamic_cast<ZQButton*>(sprite)) button->enabled_ = false;
  }
}

// --- Touches -------------------------------------------------------------------------------------

bool ZQButton::isOpenForTouches() const {
  // A touch counts only if this button is enabled, no click is in progress on any button, and the
  // layer accepts input for this receiver.
  return enabled_ && !clickLock_ && ZQLayerLHPhysic::guiEnabledForButtonReceiver(receiver_);
}

void ZQButton::btnTouchBegin(const leveldoc::TouchInfo& /*touch*/) {
  if (!isOpenForTouches() || !isVisible()) return;
  pressed_ = true;
  // The idle loop would otherwise keep changing the scale or position during the press.
  if (enableEffect_ != kEnableNone) stopAllActions();
  // A down sprite replaces the down effect: the button hides, the other sprite shows, and neither
  // tint nor shrinking is applied.
  if (leveldoc::LevelSprite* down = namedSprite(downUniqueName_)) {
    setVisible(false);
    down->setVisible(true);
    return;
  }
  if (downEffect_ == kDownGrey) {
    setColor(kGreyTint);
  } else if (downEffect_ == kDownShrink) {
    runAction(engine::ScaleTo::create(0.1f, 0.9f * baseScaleX_, 0.9f * baseScaleY_));
  }
}

void ZQButton::btnTouchEnded(const leveldoc::TouchInfo& touch) {
  if (touch.cancelled) {
    // No click for a finger that went away, but the button must not stay hidden behind its
    // down sprite: an invisible button could never be pressed again.
    if (pressed_) cancelPress();
    return;
  }
  leveldoc::LevelSprite* down = namedSprite(downUniqueName_);
  // During a press the button may be hidden behind its down sprite, so a visible down sprite
  // counts as the button being visible.
  const bool visible = isVisible() || (down != nullptr && down->isVisible());
  if (!isOpenForTouches() || !visible) return;
  pressed_ = false;
  // Taken before the sound and the animation, so that a second tap cannot start another click
  // meanwhile.
  takeClickLock();
  if (!sound_.empty()) ZQMusicBox::sharedEngine()->playEffect(sound_);
  // Has to come before the clicked effect, which animates this sprite and would not be seen while
  // the down sprite stands in for it; it would also wipe out the grey tint if it ran later.
  restoreLookAfterPress();
  if (enableEffect_ != kEnableNone) stopAllActions();
  playClickedEffect();
}

void ZQButton::cancelPress() {
  pressed_ = false;
  restoreLookAfterPress();
  if (downEffect_ == kDownShrink) {
    // An unfinished shrink would overwrite the scale restored below.
    stopAllActions();
    setScaleX(baseScaleX_);
    setScaleY(baseScaleY_);
  }
}

void ZQButton::restoreLookAfterPress() {
  if (leveldoc::LevelSprite* down = namedSprite(downUniqueName_)) {
    down->setVisible(false);
    setVisible(true);
  } else if (downEffect_ != kDownNone) {
    setVisible(true);
    setColor(kWhite);
  }
}

void ZQButton::playClickedEffect() {
  using namespace engine;
  // Placed last in each sequence, so the receiver hears of the click after the animation.
  FiniteTimeAction* report = CallFunc::create(this, callfunc_selector(ZQButton::buttonClicked));
  const float bx = baseScaleX_, by = baseScaleY_;
  switch (clickedEffect_) {
    case kClickedNone:
      buttonClicked();
      return;
    case kClickedGrey:
      setColor(kGreyTint);
      buttonClicked();
      return;
    case kClickedJelly:
      // Two squash-and-stretch rounds, the second weaker, each ending at the base scale; together
      // they last 0.35 seconds.
      runAction(Sequence::create(scaleTo(0.05f, 1.2f * bx, 0.8f * by),
                                 scaleTo(0.1f, 0.8f * bx, 1.2f * by), scaleTo(0.025f, bx, by),
                                 scaleTo(0.05f, 1.1f * bx, 0.9f * by),
                                 scaleTo(0.1f, 0.9f * bx, 1.1f * by), scaleTo(0.025f, bx, by),
                                 report, nullptr));
      return;
    case kClickedBlink:
      // Three fades out and in take 0.6 seconds and end fully opaque.
      runAction(Sequence::create(
          Repeat::create(Sequence::create(FadeOut::create(0.1f), FadeIn::create(0.1f), nullptr),
                         3),
          report, nullptr));
      return;
    case kClickedBob:
      // The offsets run -3, 3, -3, 3, -3 and back to 0, in one second.
      runAction(Sequence::create(MoveBy::create(0.1f, Vec2(0, -3)),
                                 twice(MoveBy::create(0.2f, Vec2(0, 6)),
                                       MoveBy::create(0.2f, Vec2(0, -6))),
                                 MoveBy::create(0.1f, Vec2(0, 3)), report, nullptr));
      return;
    case kClickedWiggle:
      // The angle, starting from 0, runs -5, 5, -5, 5, -5, then returns to 0.
      runAction(Sequence::create(RotateBy::create(0.1f, -5),
                                 twice(RotateBy::create(0.2f, 10), RotateBy::create(0.2f, -10)),
                                 RotateTo::create(0.1f, 0), report, nullptr));
      return;
    case kClickedRebound:
      // Springs back from the current scale, such as the 0.9 of a shrinking press, to the base
      // scale.
      runAction(Sequence::create(EaseElasticOut::create(ScaleTo::create(0.3f, bx, by)), report,
                                 nullptr));
      return;
    default:
      engine::log("ZQButton: undefined button clicked effect.");
      // No report will follow for an unknown code, so the lock is freed here; the receiver is not
      // told of the click.
      freeClickLock();
      return;
  }
}

void ZQButton::buttonClicked() {
  // The receiver may remove this button (and so release it) while it hears the click.
  engine::RefPtr<ZQButton> keepAlive(this);
  if (receiver_ != nullptr) receiver_->ZQButtonClickedForUniqueName(uniqueName());
  // If clean-up during the receiver's call freed the lock and another button has taken it since,
  // that button keeps it.
  if (lockHolder_ == this || lockHolder_ == nullptr) freeClickLock();
}

void ZQButton::takeClickLock() {
  clickLock_ = true;
  lockHolder_ = this;
}

void ZQButton::freeClickLock() {
  clickLock_ = false;
  lockHolder_ = nullptr;
}

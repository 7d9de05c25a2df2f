#include "ZQFramework.x5/ZQDialog.h"

#include "ZQFramework.x5/ZQRemoveFromParentAndCleanUp.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/touch_dispatcher.h"

ZQDialog::~ZQDialog() { unregisterTouches(); }

bool ZQDialog::_initWithTarget(engine::Ref* target, engine::SelCallFuncO selector) {
  if (!LayerNoAd::init()) return false;
  target_ = target;
  selector_ = selector;
  if (ZQLayerLHPhysic* opener = targetLayer()) opener->gameWillPause();
  setTouchEnabled(true);
  // Registered now, before the widgets of the dialog's document (which register when they enter
  // the scene): at equal priority they are asked first, the dialog after them, and everything
  // registered before the dialog (the screen below) never hears of a touch the dialog claims.
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
  touchRegistered_ = true;
  backgroundLayer_ = nullptr;
  backgroundSprite_ = nullptr;
  setupDialog();
  return true;
}

ZQLayerLHPhysic* ZQDialog::targetLayer() const {
  if (target_ == nullptr) return nullptr;
  auto* layer = dynamic_cast<ZQLayerLHPhysic*>(target_);
  if (layer == nullptr) engine::log("ZQDialog %s: its target is not a level layer", levelName().c_str());
  return layer;
}

void ZQDialog::setupDialog() {}

bool ZQDialog::keyPressed(engine::KeyCode key) {
  LayerNoAd::keyPressed(key);
  return true;
}

void ZQDialog::keyBackClicked() {
  const std::string back = backButtonName();
  if (back.empty() || !isGUIEnabled() || isCovered()) return;
  if (!pressButtonByKey(back)) engine::log("ZQDialog %s: no \"%s\" for the Back key", levelName().c_str(), back.c_str());
}

bool ZQDialog::isCovered() const {
  for (engine::Node* child : getChildren()) {
    if (dynamic_cast<ZQDialog*>(child) != nullptr) return true;
  }
  return false;
}

ZQDialog* ZQDialog::openerDialog() const { return dynamic_cast<ZQDialog*>(getParent()); }

void ZQDialog::hidePeekingParts() {
  if (peekingPartsHidden_) return;  // a dialog already lies over this one
  peekingPartsHidden_ = true;
  for (const std::string& name : peekingPartNames()) {
    leveldoc::LevelSprite* part = levelLoader() ? levelLoader()->spriteWithUniqueName(name) : nullptr;
    if (part == nullptr) {
      engine::log("ZQDialog %s: no part \"%s\" to hide under a dialog", levelName().c_str(), name.c_str());
      continue;
    }
    // What the dialog hides itself (a bar that is closed, an arrow at the end) stays hidden.
    if (!part->isVisible()) continue;
    part->setVisible(false);
    partsHiddenByCover_.push_back(name);
  }
}

void ZQDialog::showPeekingParts() {
  for (const std::string& name : partsHiddenByCover_) {
    if (leveldoc::LevelSprite* part = levelLoader() ? levelLoader()->spriteWithUniqueName(name) : nullptr) {
      part->setVisible(true);
    }
  }
  partsHiddenByCover_.clear();
  peekingPartsHidden_ = false;
}

bool ZQDialog::isTouchForMe(engine::Vec2 /*point*/) { return true; }

bool ZQDialog::touchBegan(engine::Touch* /*touch*/) { return true; }
void ZQDialog::touchMoved(engine::Touch* /*touch*/) {}
void ZQDialog::touchEnded(engine::Touch* /*touch*/) {}
void ZQDialog::touchCancelled(engine::Touch* /*touch*/) {}
void ZQDialog::registerWithTouchDispatcher() {}

void ZQDialog::unregisterTouches() {
  if (!touchRegistered_) return;
  engine::Director::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
  touchRegistered_ = false;
}

// --- Opening -------------------------------------------------------------------------------------

void ZQDialog::playStyleIn(int style) {
  using namespace engine;
  Node* parent = getParent();
  if (parent == nullptr) {
    engine::log("Add Dialog %s to it's parent before calling playStyleIn", levelName().c_str());
  }
  ZQguiDisable();
  if (ZQDialog* opener = openerDialog()) opener->hidePeekingParts();
  leveldoc::LevelSprite* bg = levelLoader() ? levelLoader()->spriteWithUniqueName("bg") : nullptr;
  if (bg != nullptr && parent != nullptr && bg->getParent() != nullptr) {
    // The background stays where it is while the dialog slides or zooms, and fades in by itself.
    backgroundLayer_ = Layer::create();
    parent->addChild(backgroundLayer_, getZOrder() - 1);
    const uint8_t opacity = bg->getOpacity();
    bg->setOpacity(0);
    RefPtr<Sprite> keep(bg);
    bg->removeFromParentAndCleanup(false);
    backgroundLayer_->addChild(bg);
    backgroundSprite_ = bg;
    bg->runAction(FadeTo::create(kStyleSeconds, opacity));
  }
  const Size screen = ZQUtilMgr->screenSize;
  const Vec2 p = getPosition();
  Vec2 start = p;
  switch (style) {
    case ZQDialogStyleInFromBottom: start = Vec2(p.x, p.y - screen.height); break;
    case ZQDialogStyleInFromTop: start = Vec2(p.x, p.y + screen.height); break;
    case ZQDialogStyleInFromLeft: start = Vec2(p.x - screen.width, p.y); break;
    case ZQDialogStyleInFromRight: start = Vec2(p.x + screen.width, p.y); break;
    default: break;
  }
  if (style >= ZQDialogStyleInFromBottom && style <= ZQDialogStyleInFromRight) {
    setPosition(start);
    runAction(EaseBackOut::create(MoveTo::create(kStyleSeconds, p)));
  } else if (style == ZQDialogStyleInZoom) {
    const float sx = getScaleX(), sy = getScaleY();
    setScale(0);
    runAction(EaseBackOut::create(ScaleTo::create(kStyleSeconds, sx, sy)));
  }
  scheduleOnce(schedule_selector(ZQDialog::enableGuiAfterStyleIn), kStyleSeconds);
}

void ZQDialog::enableGuiAfterStyleIn(float /*dt*/) { ZQguiEnable(); }

// --- Closing -------------------------------------------------------------------------------------

engine::ActionInterval* ZQDialog::styleOutAction(int styleOut) const {
  using namespace engine;
  const Size screen = ZQUtilMgr->screenSize;
  const Vec2 p = getPosition();
  switch (styleOut) {
    case ZQDialogStyleOutToTop:
      return MoveTo::create(kStyleSeconds, Vec2(p.x, p.y + screen.height));
    case ZQDialogStyleOutToBottom:
      return MoveTo::create(kStyleOutToBottomSeconds, Vec2(p.x, p.y - screen.height));
    case ZQDialogStyleOutToLeft:
      return MoveTo::create(kStyleSeconds, Vec2(p.x - screen.width, p.y));
    case ZQDialogStyleOutToRight:
      return MoveTo::create(kStyleSeconds, Vec2(p.x + screen.width, p.y));
    case ZQDialogStyleOutZoom:
      return ScaleTo::create(kStyleSeconds, 0);
    default:
      return nullptr;
  }
}

void ZQDialog::closeDialogWithZQButton(ZQRefString* name, int styleOut, float delay) {
  using namespace engine;
  ZQguiDisable();
  // An opening that has not finished must not switch the GUI back on while closing.
  unschedule(schedule_selector(ZQDialog::enableGuiAfterStyleIn));
  if (backgroundLayer_ != nullptr) {
    if (backgroundSprite_ != nullptr) backgroundSprite_->runAction(FadeTo::create(kStyleSeconds, 0));
    backgroundLayer_->runAction(Sequence::create(DelayTime::create(kStyleSeconds),
                                                 ZQRemoveFromParentAndCleanUp::action(), nullptr));
  }
  const std::string text = name ? name->getString() : std::string();
  ActionInterval* out = styleOutAction(styleOut);
  if (out == nullptr && styleOut != ZQDialogStyleOutNone) {
    // Not closing at all would leave the opener paused under a dialog that swallows every touch.
    engine::log("ZQDialog %s: undefined style out %d; closed without animation",
                levelName().c_str(), styleOut);
  }
  if (out == nullptr) {
    closeDialogWithZQButton(ZQRefString::create(text));
  } else {
    // The name travels with the sequence (its lambda keeps the text) until the completion step.
    runAction(Sequence::create(DelayTime::create(delay), EaseBackIn::create(out),
                               CallFunc::create([this, text]() {
                                 closeDialogWithZQButton(ZQRefString::create(text));
                               }),
                               nullptr));
  }
  // The layer removes itself after its fade.
  backgroundLayer_ = nullptr;
  backgroundSprite_ = nullptr;
}

void ZQDialog::closeDialogWithZQButton(ZQRefString* name, int styleOut) {
  closeDialogWithZQButton(name, styleOut, 0);
}

void ZQDialog::closeDialogWithZQButton(ZQRefString* name) {
  ZQguiDisable();
  engine::RefPtr<ZQDialog> keepAlive(this);
  if (target_ != nullptr && selector_ != nullptr) (target_->*selector_)(name);
  unschedule(schedule_selector(ZQDialog::removeDialog));
  scheduleOnce(schedule_selector(ZQDialog::removeDialog), 0);
}

void ZQDialog::removeDialog(float /*dt*/) {
  // Removal releases the dialog: let it live to the end of the frame, as this call runs in it.
  retain();
  autorelease();
  unregisterTouches();
  if (ZQLayerLHPhysic* opener = targetLayer()) opener->gameWillResume();
  if (backgroundLayer_ != nullptr) {
    backgroundLayer_->removeFromParentAndCleanup(true);
    backgroundLayer_ = nullptr;
    backgroundSprite_ = nullptr;
  }
  if (levelLoader() != nullptr) levelLoader()->removeAllPhysics();
  ZQDialog* opener = openerDialog();
  removeFromParentAndCleanup(true);
  if (opener != nullptr && !opener->isCovered()) opener->showPeekingParts();
}

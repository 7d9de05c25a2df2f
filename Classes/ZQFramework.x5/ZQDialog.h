// The base of every dialog: a level layer with its own document, put over a screen (or another
// dialog) by its opener.
//
// The contract with the opener:
//   - open: Dialog::initWithTarget(opener, selector) (the opener is paused: its gameWillPause
//     runs and its buttons go dead), opener->addChild(dialog, 200), dialog->playStyleIn(style);
//   - while the dialog is up it claims and swallows every touch that its own widgets do not
//     (the dialog registers before its widgets at the same priority 0, and the dispatcher asks
//     the last registered first, so the widgets come before the dialog and the screen after it);
//   - close: one of the dialog's buttons calls closeDialogWithZQButton(name, styleOut, delay):
//     GUI off, background fades, after `delay` the out-animation, then the selector is called on
//     the target with a ZQRefString holding the button's unique name, and on the next frame the
//     dialog removes itself and resumes the opener (gameWillResume).
//
// A dialog opened over another dialog hides the opener's peekingPartNames() when its
// in-animation starts; they show again when the last dialog over the opener is removed.
//
// Timeline of a close with style out 2 (to the bottom, 0.6 s) and delay d: GUI off at once;
// background faded out and removed after 0.5 s; the dialog keeps its look for d seconds, slides
// for 0.6 s, then the selector runs; one frame later the dialog is gone and the opener resumed.
//
// In styles (back-out easing, 0.5 s): 0 none, 1 from one screen height below, 2 from above, 3 from
// one screen width left, 4 from the right, 5 zoom from scale 0; values above 5 act as 0. The GUI
// is off for the first 0.5 s in every style. Out styles (back-in easing): 0 none (at once, the
// delay ignored), 1 up by a screen height over 0.5 s, 2 down over 0.6 s, 3 left over 0.5 s, 4
// right over 0.5 s, 5 scale to 0 over 0.5 s. Screen sizes come from ZQUtil's screenSize.
#pragma once

#include <string>
#include <vector>

#include "ZQFramework.x5/LayerNoAd.h"
#include "ZQFramework.x5/ZQRefString.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine/ref.h"

namespace engine {
class ActionInterval;
}

enum ZQDialogStyleIn {
  ZQDialogStyleInNone = 0,
  ZQDialogStyleInFromBottom = 1,
  ZQDialogStyleInFromTop = 2,
  ZQDialogStyleInFromLeft = 3,
  ZQDialogStyleInFromRight = 4,
  ZQDialogStyleInZoom = 5,
};

enum ZQDialogStyleOut {
  ZQDialogStyleOutNone = 0,
  ZQDialogStyleOutToTop = 1,
  ZQDialogStyleOutToBottom = 2,
  ZQDialogStyleOutToLeft = 3,
  ZQDialogStyleOutToRight = 4,
  ZQDialogStyleOutZoom = 5,
};

class ZQDialog : public LayerNoAd {
 public:
  // Seconds of the background fades, of the in-animations and of the GUI pause after opening.
  static constexpr float kStyleSeconds = 0.5f;
  static constexpr float kStyleOutToBottomSeconds = 0.6f;
  // The z-order the screens add their dialogs at.
  static constexpr int kDialogZOrder = 200;

  // What each dialog class's initWithTarget does: allocates a Dialog, runs _initWithTarget and
  // hands it back auto-released (null when initialisation failed). `target` must be a level layer
  // (or null); it is not retained: it owns the dialog through the node tree.
  template <class Dialog>
  static Dialog* createWithTarget(engine::Ref* target, engine::SelCallFuncO selector);

  ~ZQDialog() override;

  virtual bool _initWithTarget(engine::Ref* target, engine::SelCallFuncO selector);
  // Nothing in the base: each dialog runs the four loading steps with its document here.
  virtual void setupDialog();
  virtual void playStyleIn(int style);
  virtual void closeDialogWithZQButton(ZQRefString* name);
  virtual void closeDialogWithZQButton(ZQRefString* name, int styleOut);
  virtual void closeDialogWithZQButton(ZQRefString* name, int styleOut, float delay);
  // True for every point.
  virtual bool isTouchForMe(engine::Vec2 point);

  // Claims every touch; the rest of the touch does nothing.
  bool touchBegan(engine::Touch* touch) override;
  void touchMoved(engine::Touch* touch) override;
  void touchEnded(engine::Touch* touch) override;
  void touchCancelled(engine::Touch* touch) override;
  // Does nothing: the dialog registers itself in _initWithTarget.
  void registerWithTouchDispatcher() override;
  // Keys move the dialog's focus (the level layer's); a dialog takes every key, so the screen
  // under it never hears one.
  bool keyPressed(engine::KeyCode key) override;
  // The Back key (Escape on a desktop) presses the dialog's way back, backButtonName(), as a tap
  // would - so only while its buttons are live - when no other dialog lies over this one (the
  // Back key reaches every screen and dialog; one opened from this one is its child).
  void keyBackClicked() override;
  // The button of the document that the Back key presses; "" (the default): the Back key does
  // nothing in this dialog.
  virtual std::string backButtonName() const { return ""; }
  // Whether a dialog lies over this one.
  bool isCovered() const;
  // The sprites of the document that would peek out around the frame of a dialog opened over
  // this one (a title tab and its text, a strip above the panel); none by default. Those shown
  // hide while any dialog lies over this one and show again when the last one has gone.
  virtual std::vector<std::string> peekingPartNames() const { return {}; }

  engine::Ref* target() const { return target_; }
  // The layer holding the background picture while it shows (owned by the dialog's parent).
  engine::Layer* backgroundLayer() const { return backgroundLayer_; }

 protected:
  ZQDialog() = default;

 private:
  void enableGuiAfterStyleIn(float dt);
  void removeDialog(float dt);
  void unregisterTouches();
  void hidePeekingParts();
  void showPeekingParts();
  ZQDialog* openerDialog() const;
  ZQLayerLHPhysic* targetLayer() const;
  engine::ActionInterval* styleOutAction(int styleOut) const;

  engine::Ref* target_ = nullptr;  // non-owning: the opener, the dialog's owner
  engine::SelCallFuncO selector_ = nullptr;
  engine::Layer* backgroundLayer_ = nullptr;  // non-owning: a child of the dialog's parent
  engine::Sprite* backgroundSprite_ = nullptr;  // non-owning: the "bg" sprite in that layer
  bool touchRegistered_ = false;
  bool peekingPartsHidden_ = false;
  std::vector<std::string> partsHiddenByCover_;  // the peeking parts that were shown
};

template <class Dialog>
Dialog* ZQDialog::createWithTarget(engine::Ref* target, engine::SelCallFuncO selector) {
  auto* dialog = new Dialog();
  if (!dialog->_initWithTarget(target, selector)) {
    dialog->release();
    return nullptr;
  }
  dialog->autorelease();
  return dialog;
}

// The yes/no question (document "yn"): the text of the label "message" is set with setMessage;
// "btnYes" is the yes answer and any other button of the document the no answer. Only the first
// answer counts: it closes the dialog (sliding down, 0.6 s) and reports the button's unique name
// to the opener's callback as a ZQRefString; later touches, even during the slide, do nothing.
//
// Opening, e.g. to confirm a new game:
//   auto* d = YNDialog::initWithTarget(this, callfuncO_selector(GameBoard::reconfirmNewGame));
//   d->setMessage("Are you sure to\nstart a new game?");
//   addChild(d, ZQDialog::kDialogZOrder);  d->playStyleIn(ZQDialogStyleInZoom);
#pragma once

#include <string>

#include "ZQFramework.x5/ZQDialog.h"

class YNDialog : public ZQDialog {
 public:
  static constexpr const char* kLevelName = "yn";
  static constexpr const char* kYesButton = "btnYes";
  static constexpr const char* kNoButton = "btnNo";

  static YNDialog* initWithTarget(engine::Ref* target, engine::SelCallFuncO callback);
  // The question asked over `opener`, which also gets the answer: made with `callback`, the
  // message set, added to `opener` at the dialogs' z-order and shown with `styleIn`. Null
  // (logged) when the dialog cannot be made.
  static YNDialog* ask(engine::Node* opener, engine::SelCallFuncO callback,
                       const std::string& message, int styleIn);

  // True when the answer an opener's callback received is "btnYes".
  static bool isYes(engine::Ref* answer);

  void setupDialog() override;
  void ZQButtonClickedForUniqueName(std::string uniqueName) override;
  // Escape (the Back key) answers no.
  std::string backButtonName() const override { return kNoButton; }
  // Sets the text of "message" (logged when the document has no such label).
  void setMessage(const std::string& text);

  bool isAnswered() const { return answered_; }

 protected:
  friend class ZQDialog;
  YNDialog() = default;

 private:
  bool answered_ = false;  // the one-shot flag: set once a button has been taken
};

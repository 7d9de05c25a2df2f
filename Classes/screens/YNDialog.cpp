/*
 * Creates the yes/no dialog, shows it over its opener and turns the first button click into the
 * answer handed to the close. The label is looked up through the level loader, so a message can
 * only be set once setupDialog has loaded the document. An opener's callback gives the answer it
 * received to isYes.
 */
#include "screens/YNDialog.h"

#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "engine/log.h"
#include "screens/TallScreenLayout.h"

YNDialog* YNDialog::initWithTarget(engine::Ref* target, engine::SelCallFuncO callback) {
  return ZQDialog::createWithTarget<YNDialog>(target, callback);
}

YNDialog* YNDialog::ask(engine::Node* opener, engine::SelCallFuncO callback,
                        const std::string& message, int styleIn) {
  YNDialog* dialog = initWithTarget(opener, callback);
  if (dialog == nullptr) {
    engine::log("YNDialog: the question \"%s\" could not be asked", message.c_str());
    return nullptr;
  }
  dialog->setMessage(message);
  opener->addChild(dialog, kDialogZOrder);
  dialog->playStyleIn(styleIn);
  return dialog;
}

bool YNDialog::isYes(engine::Ref* answer) {
  // The cast gives null for a null answer and for an object of another type, so both count as no.
  auto* text = dynamic_cast<ZQRefString*>(answer);
  return text != nullptr && text->getString() == kYesButton;
}

void YNDialog::setupDialog() {
  loadLevel(kLevelName);
  TallScreenLayout::centreDocument(*this);
  answered_ = false;
}

void YNDialog::ZQButtonClickedForUniqueName(std::string uniqueName) {
  if (answered_) return;
  // Set before the close begins, so a click that arrives while it runs already returns above.
  answered_ = true;
  closeDialogWithZQButton(ZQRefString::create(uniqueName), ZQDialogStyleOutToBottom);
}

void YNDialog::setMessage(const std::string& text) {
  auto* label = levelLoader() ? dynamic_cast<ZQLabelBMFont*>(
                                    levelLoader()->spriteWithUniqueName("message"))
                              : nullptr;
  if (!label) {
    engine::log("YNDialog::setMessage: no label \"message\" in \"%s\"; the question stays unset",
                levelName().c_str());
    return;
  }
  label->setString(text);
}

#include "screens/YNDialog.h"

#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "engine/log.h"
#include "screens/TallScreenLayout.h"

YNDialog* YNDialog::initWithTarget(engine::Ref* target, engine::SelCallFuncO callback) {
  return ZQDialog::createWithTarget<YNDialog>(target, callback);
}

void YNDialog::setupDialog() {
  loadLevel(kLevelName);
  TallScreenLayout::centreDocument(*this);
  answered_ = false;
}

void YNDialog::ZQButtonClickedForUniqueName(std::string uniqueName) {
  if (answered_) return;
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

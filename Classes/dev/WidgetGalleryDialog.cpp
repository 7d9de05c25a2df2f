#include "dev/WidgetGalleryDialog.h"

WidgetGalleryDialog* WidgetGalleryDialog::initWithTarget(engine::Ref* target,
                                                         engine::SelCallFuncO callback) {
  return ZQDialog::createWithTarget<WidgetGalleryDialog>(target, callback);
}

void WidgetGalleryDialog::setupDialog() {
  loadLevel(kLevelName);
  closing_ = false;
}

void WidgetGalleryDialog::ZQButtonClickedForUniqueName(std::string uniqueName) {
  if (closing_) return;
  closing_ = true;
  const int styleOut = uniqueName == kYesButton ? ZQDialogStyleOutToBottom : ZQDialogStyleOutZoom;
  closeDialogWithZQButton(ZQRefString::create(uniqueName), styleOut);
}

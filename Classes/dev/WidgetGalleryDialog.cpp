/*
 * Loads the dialog's document, shifts its panel on tall screens and turns the first button click
 * into a close whose style depends on the answer.
 */
#include "dev/WidgetGalleryDialog.h"

#include <vector>

#include "ZQFramework.x5/ZQUtil.h"

WidgetGalleryDialog* WidgetGalleryDialog::initWithTarget(engine::Ref* target,
                                                         engine::SelCallFuncO callback) {
  return ZQDialog::createWithTarget<WidgetGalleryDialog>(target, callback);
}

void WidgetGalleryDialog::setupDialog() {
  loadLevel(kLevelName);
  // Cleared on every setup, so a dialog set up again accepts an answer.
  closing_ = false;
  if (!ZQUtilMgr->isAspectSixteenNine || levelLoader() == nullptr) return;
  // The dimming "bg" covers the tall screen already; the panel and its buttons move to its middle.
  std::vector<std::string> names;
  for (leveldoc::LevelSprite* sprite : levelLoader()->allSprites()) {
    if (sprite->uniqueName() != "bg") names.push_back(sprite->uniqueName());
  }
  moveUpLHSpritesForAspectSixteenNine(&names);
}

void WidgetGalleryDialog::ZQButtonClickedForUniqueName(std::string uniqueName) {
  if (closing_) return;
  closing_ = true;
  // Any button other than YES counts as a NO here.
  const int styleOut = uniqueName == kYesButton ? ZQDialogStyleOutToBottom : ZQDialogStyleOutZoom;
  // The name is wrapped in an object because the opener's callback takes an object argument.
  closeDialogWithZQButton(ZQRefString::create(uniqueName), styleOut);
}

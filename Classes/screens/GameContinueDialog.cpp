#include "screens/GameContinueDialog.h"

#include "ZQFramework.x5/ZQMusicBox.h"
#include "screens/TallScreenLayout.h"

GameContinueDialog* GameContinueDialog::initWithTarget(engine::Ref* target,
                                                       engine::SelCallFuncO callback) {
  return ZQDialog::createWithTarget<GameContinueDialog>(target, callback);
}

void GameContinueDialog::setupDialog() {
  loadLevel(kLevelName);
  TallScreenLayout::centreDocument(*this);
  ZQMusicBox::sharedEngine()->playEffect(kSound);
}

void GameContinueDialog::ZQButtonClickedForUniqueName(std::string uniqueName) {
  // The base turns the GUI off at once, so no second button can be taken while sliding out.
  closeDialogWithZQButton(ZQRefString::create(uniqueName), ZQDialogStyleOutToLeft);
  ZQMusicBox::sharedEngine()->playEffect(kSound);
}

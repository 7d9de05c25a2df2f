// The continue dialog (document "ng"): opened by the board scene when it starts while a saved
// game exists. "dl_btnContinue" continues the saved game, "dl_btnNewGame" asks to start anew;
// every button of the document closes the dialog (sliding out to the left) and reports its own
// unique name to the opener's callback as a ZQRefString.
//
// Opening, by the board:
//   auto* d = GameContinueDialog::initWithTarget(this, callfuncO_selector(GameBoard::gameContinueClicked));
//   addChild(d, ZQDialog::kDialogZOrder);  d->playStyleIn(ZQDialogStyleInFromRight);
#pragma once

#include <string>

#include "ZQFramework.x5/ZQDialog.h"

class GameContinueDialog : public ZQDialog {
 public:
  static constexpr const char* kLevelName = "ng";
  static constexpr const char* kSound = "stDialog1.mp3";

  // Auto-released, set up; null when the dialog base could not be initialised.
  static GameContinueDialog* initWithTarget(engine::Ref* target, engine::SelCallFuncO callback);

  void setupDialog() override;
  void ZQButtonClickedForUniqueName(std::string uniqueName) override;

 protected:
  friend class ZQDialog;  // createWithTarget constructs it
  GameContinueDialog() = default;
};

// The widget gallery's dialog (document "widgets_dialog"): a question with NO and YES. The first
// answer closes it, YES sliding down (0.6 s), NO zooming out (0.5 s), and reports the button's
// unique name to the opener's callback; later touches do nothing.
#pragma once

#include <string>

#include "ZQFramework.x5/ZQDialog.h"

class WidgetGalleryDialog : public ZQDialog {
 public:
  static constexpr const char* kLevelName = "widgets_dialog";
  static constexpr const char* kYesButton = "dlg_yes";
  static constexpr const char* kNoButton = "dlg_no";

  static WidgetGalleryDialog* initWithTarget(engine::Ref* target, engine::SelCallFuncO callback);

  void setupDialog() override;
  void ZQButtonClickedForUniqueName(std::string uniqueName) override;

 protected:
  friend class ZQDialog;
  WidgetGalleryDialog() = default;

 private:
  bool closing_ = false;  // set by the first answer
};

// The property record of ZQButton (class "LHButton" in level documents). Fields in their
// declared order, which is also the order in which they are parsed; see LHAbstractClass.h for the
// parsing rules.
#pragma once

#include <string>

#include "ZQFramework.x5/LHAbstractClass.h"

class LHButton : public LHAbstractClass {
 public:
  std::string className() const override { return "LHButton"; }
  void setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary) override;

  // "DownEffect": code of the look while pressed (0 none, 2 grey tint, 7 shrink)
  float downEffect = 0;
  // "EnableEffect": code of the idle animation while enabled (0 none, 1 breathing, 2 hopping)
  float enableEffect = 0;
  // "DisableUniqueName": sprite shown in place of the button while disabled; empty for none
  std::string disableUniqueName;
  // "ClickedEffect": animation played on release before the click is reported (0, 2, 3, 4, 5, 6, 8)
  float clickedEffect = 0;
  // "SFX": sound effect played when a click is released; empty for none
  std::string sfx;
  // "DisableEffect": code of the disabled look (0 none, 1 hidden, 2 grey tint)
  float disableEffect = 0;
  // "DownUniqueName": sprite shown in place of the button while pressed; empty for none
  std::string downUniqueName;
};

// The property record of ZQSlideBar (class "LHSlideBar" in level documents). Fields in their
// declared order, which is also the order in which they are parsed; see LHAbstractClass.h for the
// parsing rules.
#pragma once

#include <string>

#include "ZQFramework.x5/LHAbstractClass.h"

class LHSlideBar : public LHAbstractClass {
 public:
  std::string className() const override { return "LHSlideBar"; }
  void setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary) override;

  // "BtnUniqueName": unique name of the knob sprite
  std::string btnUniqueName;
  // "Direction": 0: value 0 at the left end; 1: value 0 at the right end
  float direction = 0;
  // "BtnOffsetLeft": points from the bar's left edge to the knob's left stop
  float btnOffsetLeft = 0;
  // "BtnOffsetRight": points added to the bar's right edge for the knob's right stop
  float btnOffsetRight = 0;
  // "DefaultValue": initial value, 0..1
  float defaultValue = 0;
};

// The property record of ZQProgressBar (class "LHProgressBar" in level documents). Fields in their
// declared order, which is also the order in which they are parsed; see LHAbstractClass.h for the
// parsing rules.
#pragma once

#include <string>

#include "ZQFramework.x5/LHAbstractClass.h"

class LHProgressBar : public LHAbstractClass {
 public:
  std::string className() const override { return "LHProgressBar"; }
  void setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary) override;

  // "DefaultValue": initial value, clamped to 0..1
  float defaultValue = 0;
  // "Style": fill direction: 0 left to right, 3 bottom to top (1 and 2 draw the bar full)
  float style = 0;
  // "EffectParam": kept; the bar does not use it
  float effectParam = 0;
  // "OffsetLeft": unfilled margin at the start, points before the content scale
  float offsetLeft = 0;
  // "OffsetRight": unfilled margin at the end, likewise
  float offsetRight = 0;
  // "DecaySpeed": percent of the full bar taken off per caught-up frame; 0 for none
  float decaySpeed = 0;
  // "EffectStyle": 1: with style 3, flash between the old and new value
  float effectStyle = 0;
  // "ProgressSpeed": largest change of the shown value per frame
  float progressSpeed = 0;
};

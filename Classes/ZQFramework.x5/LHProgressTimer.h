// The property record of ZQProgressTimer (class "LHProgressTimer" in level documents). Fields in
// their declared order, which is also the order in which they are parsed; see LHAbstractClass.h for
// the parsing rules.
#pragma once

#include <string>

#include "ZQFramework.x5/LHAbstractClass.h"

class LHProgressTimer : public LHAbstractClass {
 public:
  std::string className() const override { return "LHProgressTimer"; }
  void setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary) override;

  // "OffsetLeft": unfilled margin at the start, points before the content scale
  float offsetLeft = 0;
  // "MaxSeconds": full-scale time in seconds
  float maxSeconds = 0;
  // "Increase": true: counts up to MaxSeconds; false: counts down to 0
  bool increase = false;
  // "OffsetRight": unfilled margin at the end
  float offsetRight = 0;
  // "Style": kept; nothing depends on it
  float style = 0;
  // "DefaultValue": initial time in seconds
  float defaultValue = 0;
};

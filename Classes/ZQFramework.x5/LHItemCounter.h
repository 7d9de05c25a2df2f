// The property record of ZQItemCounter (class "LHItemCounter" in level documents). Fields in their
// declared order, which is also the order in which they are parsed; see LHAbstractClass.h for the
// parsing rules.
#pragma once

#include <string>

#include "ZQFramework.x5/LHAbstractClass.h"

class LHItemCounter : public LHAbstractClass {
 public:
  std::string className() const override { return "LHItemCounter"; }
  void setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary) override;

  // "Offset": gap in points between neighbouring item pictures
  float offset = 0;
  // "SFX": sound effect played when the count changes
  std::string sfx;
  // "Alignment": 0: items laid out to the right of the first; 2: to the left
  float alignment = 0;
  // "MaxValue": number of item pictures (whole number, at most 10)
  float maxValue = 0;
  // "DefaultValue": initial count (whole number)
  float defaultValue = 0;
};

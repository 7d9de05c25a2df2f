// The property record of ZQProgressMeter (class "LHProgressMeter" in level documents). Fields in
// their declared order, which is also the order in which they are parsed; see LHAbstractClass.h for
// the parsing rules.
#pragma once

#include <string>

#include "ZQFramework.x5/LHAbstractClass.h"

class LHProgressMeter : public LHAbstractClass {
 public:
  std::string className() const override { return "LHProgressMeter"; }
  void setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary) override;

  // "AnchorPointX": x of the needle's pivot, as a fraction of its size
  float anchorPointX = 0;
  // "DefaultValue": initial value, 0..1
  float defaultValue = 0;
  // "AnchorPointY": y of the needle's pivot
  float anchorPointY = 0;
  // "MaximumDegree": rotation in degrees at value 1
  float maximumDegree = 0;
  // "Style": 0 rotate at once, 1 rotate with a bounce
  float style = 0;
  // "MinimumDegree": rotation in degrees at value 0
  float minimumDegree = 0;
  // "ProgressSpeed": duration in seconds of the bouncing rotation
  float progressSpeed = 0;
};

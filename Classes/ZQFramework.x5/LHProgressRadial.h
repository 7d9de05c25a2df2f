// The property record of ZQProgressRadial (class "LHProgressRadial" in level documents). Fields in
// their declared order, which is also the order in which they are parsed; see LHAbstractClass.h for
// the parsing rules.
#pragma once

#include <string>

#include "ZQFramework.x5/LHAbstractClass.h"

class LHProgressRadial : public LHAbstractClass {
 public:
  std::string className() const override { return "LHProgressRadial"; }
  void setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary) override;

  // "ProgressSpeed": largest change of the shown value per frame
  float progressSpeed = 0;
  // "AnchorPointX": x of the sweep's centre, as a fraction of the picture
  float anchorPointX = 0;
  // "AnchorPointY": y of the sweep's centre
  float anchorPointY = 0;
  // "Style": 0: the sweep follows the value; other codes leave it unchanged
  float style = 0;
  // "DefaultValue": initial value, 0..1
  float defaultValue = 0;
};

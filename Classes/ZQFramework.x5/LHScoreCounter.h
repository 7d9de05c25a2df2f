// The property record of ZQScoreCounter (class "LHScoreCounter" in level documents). Fields in
// their declared order, which is also the order in which they are parsed; see LHAbstractClass.h for
// the parsing rules.
#pragma once

#include <string>

#include "ZQFramework.x5/LHAbstractClass.h"

class LHScoreCounter : public LHAbstractClass {
 public:
  std::string className() const override { return "LHScoreCounter"; }
  void setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary) override;

  // "Alignment": 0 left, 1 centre, 2 right
  float alignment = 0;
  // "DefaultValue": initial value (whole number)
  float defaultValue = 0;
  // "Scale": kept; the widget does not use it
  float scale = 0;
  // "Style": rolling style (0 plain, 1 enlarged while rolling, 2 jumping digits)
  float style = 0;
  // "SFX": sound effect played on every rolling step; empty for none
  std::string sfx;
  // "FntFile": bitmap-font file of the digits
  std::string fntFile;
  // "Localized": true: digits grouped by the localized number format
  bool localized = false;
};

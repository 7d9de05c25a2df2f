// The property record of ZQSwitchButton (class "LHSwitchButton" in level documents). Fields in
// their declared order, which is also the order in which they are parsed; see LHAbstractClass.h for
// the parsing rules.
#pragma once

#include <string>

#include "ZQFramework.x5/LHAbstractClass.h"

class LHSwitchButton : public LHAbstractClass {
 public:
  std::string className() const override { return "LHSwitchButton"; }
  void setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary) override;

  // "SFX": sound effect played on every toggle
  std::string sfx;
  // "DefaultStatus": initial state (true: on)
  bool defaultStatus = false;
  // "OffUniqueName": unique name of the sprite shown while the switch is off
  std::string offUniqueName;
};

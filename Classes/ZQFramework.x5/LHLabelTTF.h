// The property record of ZQLabelTTF (class "LHLabelTTF" in level documents). Fields in their
// declared order, which is also the order in which they are parsed; see LHAbstractClass.h for the
// parsing rules.
#pragma once

#include <string>

#include "ZQFramework.x5/LHAbstractClass.h"

class LHLabelTTF : public LHAbstractClass {
 public:
  std::string className() const override { return "LHLabelTTF"; }
  void setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary) override;

  // "DefaultText": initial text
  std::string defaultText;
  // "FntSize": font size in design points, before _ZQFontSizeTTF
  float fntSize = 0;
  // "Alignment": 0 left, 1 centre, 2 right
  float alignment = 0;
  // "FntName": TrueType font name or file
  std::string fntName;
};

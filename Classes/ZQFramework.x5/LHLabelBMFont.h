// The property record of ZQLabelBMFont (class "LHLabelBMFont" in level documents). Fields in their
// declared order, which is also the order in which they are parsed; see LHAbstractClass.h for the
// parsing rules.
#pragma once

#include <string>

#include "ZQFramework.x5/LHAbstractClass.h"

class LHLabelBMFont : public LHAbstractClass {
 public:
  std::string className() const override { return "LHLabelBMFont"; }
  void setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary) override;

  // "FntFile": bitmap-font file of the label
  std::string fntFile;
  // "DefaultText": initial text
  std::string defaultText;
  // "Alignment": 0 left, 1 centre, 2 right
  float alignment = 0;
};

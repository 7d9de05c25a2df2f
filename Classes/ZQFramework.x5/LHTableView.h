// The property record of ZQTableView (class "LHTableView" in level documents). Fields in their
// declared order, which is also the order in which they are parsed; see LHAbstractClass.h for the
// parsing rules.
#pragma once

#include <string>

#include "ZQFramework.x5/LHAbstractClass.h"

class LHTableView : public LHAbstractClass {
 public:
  std::string className() const override { return "LHTableView"; }
  void setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary) override;

  // "Direction": 0 vertical, 1 horizontal, 2 both, 3 vertical with the first cell at the bottom
  float direction = 0;
};

// A record class without properties. No level document names it: the record factory never makes
// one; it exists for code that needs a record of no particular kind.
#pragma once

#include <string>

#include "ZQFramework.x5/LHAbstractClass.h"

class TemporaryDummyClass : public LHAbstractClass {
 public:
  std::string className() const override { return "TemporaryDummyClass"; }
  void setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary) override;
};

// The record factory: turns the custom class name of a level-document sprite into the property
// record of that class (the parsing rules are in LHAbstractClass.h).
//
// The names are compared in a fixed order: "LHProgressBar", "LHSlideBar", "LHLabelBMFont",
// "LHScoreCounter", "LHSwitchButton", "LHButton", "LHTableView", "LHProgressTimer", "LHLabelTTF",
// "LHProgressMeter", "LHProgressRadial", "LHItemCounter". Any other name gives no record, and the
// sprite is built without one.
#pragma once

#include <memory>
#include <string>

#include "ZQFramework.x5/LHAbstractClass.h"
#include "leveldoc/property_record.h"

class LHCustomClasses {
 public:
  // A new record of the named class with every field at its default; null for any other name.
  static std::unique_ptr<LHAbstractClass> customClassInstanceWithName(const std::string& className);
  // What the level layer hands to LevelLoader::setRecordFactory: makes the record, then fills it
  // with setPropertiesFromDictionary.
  static leveldoc::RecordFactory recordFactory();
};

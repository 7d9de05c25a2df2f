// The property record a level document attaches to a sprite that names a custom class.
//
// The runtime knows no record class: it hands the sprite's class name and property dictionary to
// the record factory the game sets on the loader, and keeps whatever record comes back with the
// sprite (the sprite owns it). The game's record classes derive from PropertyRecord and are read
// back with dynamic_cast from LevelSprite::record().
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "leveldoc/level_description.h"

namespace leveldoc {

class PropertyRecord {
 public:
  virtual ~PropertyRecord() = default;
};

// Makes the record for `className`, filled from `properties`; nullptr when the game knows no such
// class (the sprite is then built without a record).
using RecordFactory = std::function<std::unique_ptr<PropertyRecord>(
    const std::string& className, const PropertyDictionary& properties)>;

}  // namespace leveldoc

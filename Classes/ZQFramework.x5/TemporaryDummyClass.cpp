#include "ZQFramework.x5/TemporaryDummyClass.h"

void TemporaryDummyClass::setPropertiesFromDictionary(
    const leveldoc::PropertyDictionary& /*dictionary*/) {
  // No properties to read.
}

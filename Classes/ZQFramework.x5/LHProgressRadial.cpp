/*
 * Fills the radial's record from numeric entries alone; pivot fractions and start value are stored
 * without a range check here.
 */
#include "ZQFramework.x5/LHProgressRadial.h"

void LHProgressRadial::setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary) {
  readNumber(dictionary, "ProgressSpeed", progressSpeed);
  readNumber(dictionary, "AnchorPointX", anchorPointX);
  readNumber(dictionary, "AnchorPointY", anchorPointY);
  readNumber(dictionary, "Style", style);
  readNumber(dictionary, "DefaultValue", defaultValue);
}

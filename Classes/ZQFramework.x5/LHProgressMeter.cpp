/*
 * Fills the meter's record from numeric entries alone; the two degree limits are stored as given,
 * with no check here that the minimum is the smaller.
 */
#include "ZQFramework.x5/LHProgressMeter.h"

void LHProgressMeter::setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary) {
  readNumber(dictionary, "AnchorPointX", anchorPointX);
  readNumber(dictionary, "DefaultValue", defaultValue);
  readNumber(dictionary, "AnchorPointY", anchorPointY);
  readNumber(dictionary, "MaximumDegree", maximumDegree);
  readNumber(dictionary, "Style", style);
  readNumber(dictionary, "MinimumDegree", minimumDegree);
  readNumber(dictionary, "ProgressSpeed", progressSpeed);
}

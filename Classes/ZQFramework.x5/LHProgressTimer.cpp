/*
 * Fills the timer's record: the counting direction is read as a flag, times, margins and style
 * code as numbers.
 */
#include "ZQFramework.x5/LHProgressTimer.h"

void LHProgressTimer::setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary) {
  readNumber(dictionary, "OffsetLeft", offsetLeft);
  readNumber(dictionary, "MaxSeconds", maxSeconds);
  readFlag(dictionary, "Increase", increase);
  readNumber(dictionary, "OffsetRight", offsetRight);
  readNumber(dictionary, "Style", style);
  readNumber(dictionary, "DefaultValue", defaultValue);
}

/*
 * Fills the item counter's record, one keyed read per field; the sound is text, and even
 * whole-number counts land in floats.
 */
#include "ZQFramework.x5/LHItemCounter.h"

void LHItemCounter::setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary) {
  readNumber(dictionary, "Offset", offset);
  readText(dictionary, "SFX", sfx);
  readNumber(dictionary, "Alignment", alignment);
  readNumber(dictionary, "MaxValue", maxValue);
  readNumber(dictionary, "DefaultValue", defaultValue);
}

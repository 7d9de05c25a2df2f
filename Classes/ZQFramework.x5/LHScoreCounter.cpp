/*
 * Fills the score counter's record with numbers, texts and one flag; the whole-number start value
 * and the style code are held as floats.
 */
#include "ZQFramework.x5/LHScoreCounter.h"

void LHScoreCounter::setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary) {
  readNumber(dictionary, "Alignment", alignment);
  readNumber(dictionary, "DefaultValue", defaultValue);
  readNumber(dictionary, "Scale", scale);
  readNumber(dictionary, "Style", style);
  readText(dictionary, "SFX", sfx);
  readText(dictionary, "FntFile", fntFile);
  readFlag(dictionary, "Localized", localized);
}

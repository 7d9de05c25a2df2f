/*
 * Fills the progress bar's record from numeric entries alone; the style and effect codes are read
 * the same way as the margins and speeds, and stay floats here.
 */
#include "ZQFramework.x5/LHProgressBar.h"

void LHProgressBar::setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary) {
  readNumber(dictionary, "DefaultValue", defaultValue);
  readNumber(dictionary, "Style", style);
  readNumber(dictionary, "EffectParam", effectParam);
  readNumber(dictionary, "OffsetLeft", offsetLeft);
  readNumber(dictionary, "OffsetRight", offsetRight);
  readNumber(dictionary, "DecaySpeed", decaySpeed);
  readNumber(dictionary, "EffectStyle", effectStyle);
  readNumber(dictionary, "ProgressSpeed", progressSpeed);
}

/*
 * Fills the slide bar's record; the knob is recorded only by its unique name, so no sprite is
 * looked up here.
 */
#include "ZQFramework.x5/LHSlideBar.h"

void LHSlideBar::setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary) {
  readText(dictionary, "BtnUniqueName", btnUniqueName);
  readNumber(dictionary, "Direction", direction);
  readNumber(dictionary, "BtnOffsetLeft", btnOffsetLeft);
  readNumber(dictionary, "BtnOffsetRight", btnOffsetRight);
  readNumber(dictionary, "DefaultValue", defaultValue);
}

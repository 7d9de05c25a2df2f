/*
 * Fills the switch's record; the off picture is kept as a name, not a sprite.
 */
#include "ZQFramework.x5/LHSwitchButton.h"

void LHSwitchButton::setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary) {
  readText(dictionary, "SFX", sfx);
  readFlag(dictionary, "DefaultStatus", defaultStatus);
  readText(dictionary, "OffUniqueName", offUniqueName);
}

/*
 * Fills the button's fields from the document's texts; an absent key keeps the field's earlier
 * value, so reusing a record can mix two dictionaries.
 */
#include "ZQFramework.x5/LHButton.h"

void LHButton::setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary) {
  readNumber(dictionary, "DownEffect", downEffect);
  readNumber(dictionary, "EnableEffect", enableEffect);
  readText(dictionary, "DisableUniqueName", disableUniqueName);
  readNumber(dictionary, "ClickedEffect", clickedEffect);
  readText(dictionary, "SFX", sfx);
  readNumber(dictionary, "DisableEffect", disableEffect);
  readText(dictionary, "DownUniqueName", downUniqueName);
}

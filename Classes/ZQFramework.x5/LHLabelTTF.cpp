/*
 * Fills the label's record: text and font name as strings, size and alignment code as floats.
 */
#include "ZQFramework.x5/LHLabelTTF.h"

void LHLabelTTF::setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary) {
  readText(dictionary, "DefaultText", defaultText);
  readNumber(dictionary, "FntSize", fntSize);
  readNumber(dictionary, "Alignment", alignment);
  readText(dictionary, "FntName", fntName);
}

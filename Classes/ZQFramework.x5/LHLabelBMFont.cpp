/*
 * Fills the label's record: font file and text as strings, the alignment code as a float.
 */
#include "ZQFramework.x5/LHLabelBMFont.h"

void LHLabelBMFont::setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary) {
  readText(dictionary, "FntFile", fntFile);
  readText(dictionary, "DefaultText", defaultText);
  readNumber(dictionary, "Alignment", alignment);
}

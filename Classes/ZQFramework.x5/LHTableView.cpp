/*
 * Fills the table view's record, whose single entry is a direction code.
 */
#include "ZQFramework.x5/LHTableView.h"

void LHTableView::setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary) {
  readNumber(dictionary, "Direction", direction);
}

/*
 * Maps the class names found in level documents to new, typed property records. The factory handed
 * to the level runtime looks the name up in a fixed table, makes the record and has it parse its
 * properties before ownership passes to the caller. A new record class needs a table entry here,
 * or its name yields no record.
 */
#include "ZQFramework.x5/LHCustomClasses.h"

#include "ZQFramework.x5/LHButton.h"
#include "ZQFramework.x5/LHItemCounter.h"
#include "ZQFramework.x5/LHLabelBMFont.h"
#include "ZQFramework.x5/LHLabelTTF.h"
#include "ZQFramework.x5/LHProgressBar.h"
#include "ZQFramework.x5/LHProgressMeter.h"
#include "ZQFramework.x5/LHProgressRadial.h"
#include "ZQFramework.x5/LHProgressTimer.h"
#include "ZQFramework.x5/LHScoreCounter.h"
#include "ZQFramework.x5/LHSlideBar.h"
#include "ZQFramework.x5/LHSwitchButton.h"
#include "ZQFramework.x5/LHTableView.h"

namespace {

// Returns the base pointer for every Record, so that all instances share the one function type
// that Entry stores.
template <class Record>
std::unique_ptr<LHAbstractClass> make() {
  return std::make_unique<Record>();
}

struct Entry {
  const char* name;
  std::unique_ptr<LHAbstractClass> (*make)();
};

// In the order the names are compared.
const Entry kRecordClasses[] = {
    {"LHProgressBar", &make<LHProgressBar>},       {"LHSlideBar", &make<LHSlideBar>},
    {"LHLabelBMFont", &make<LHLabelBMFont>},       {"LHScoreCounter", &make<LHScoreCounter>},
    {"LHSwitchButton", &make<LHSwitchButton>},     {"LHButton", &make<LHButton>},
    {"LHTableView", &make<LHTableView>},           {"LHProgressTimer", &make<LHProgressTimer>},
    {"LHLabelTTF", &make<LHLabelTTF>},             {"LHProgressMeter", &make<LHProgressMeter>},
    {"LHProgressRadial", &make<LHProgressRadial>}, {"LHItemCounter", &make<LHItemCounter>},
};

}  // namespace

std::unique_ptr<LHAbstractClass> LHCustomClasses::customClassInstanceWithName(
    const std::string& className) {
  for (const Entry& entry : kRecordClasses) {
    if (className == entry.name) return entry.make();
  }
  // An unknown name is not logged here; the caller sees only null.
  return nullptr;
}

leveldoc::RecordFactory LHCustomClasses::recordFactory() {
  return [](const std::string& className, const leveldoc::PropertyDictionary& properties)
             -> std::unique_ptr<leveldoc::PropertyRecord> {
    std::unique_ptr<LHAbstractClass> record = customClassInstanceWithName(className);
    // The virtual call reaches the concrete class's parser; a null record is passed on unparsed.
    if (record) record->setPropertiesFromDictionary(properties);
    return record;
  };
}

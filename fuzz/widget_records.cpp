// Fuzzes the property records of the widgets: the first line names a record class (any other
// text exercises all twelve), every further line is "key=value", and each record parses the
// dictionary; every value also goes through the number rule and both code conversions. Must
// never crash, hang or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "ZQFramework.x5/LHAbstractClass.h"
#include "ZQFramework.x5/LHCustomClasses.h"

namespace {

const char* const kRecordClasses[] = {
    "LHProgressBar",  "LHSlideBar",  "LHLabelBMFont",   "LHScoreCounter",
    "LHSwitchButton", "LHButton",    "LHTableView",     "LHProgressTimer",
    "LHLabelTTF",     "LHProgressMeter", "LHProgressRadial", "LHItemCounter"};

void parseWith(const std::string& className, const leveldoc::PropertyDictionary& dictionary) {
  std::unique_ptr<LHAbstractClass> record = LHCustomClasses::customClassInstanceWithName(className);
  if (!record) return;
  record->setPropertiesFromDictionary(dictionary);
  (void)record->className();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t end = text.find('\n');
  const std::string className = text.substr(0, end);
  leveldoc::PropertyDictionary dictionary;
  while (end != std::string::npos) {
    const std::size_t start = end + 1;
    end = text.find('\n', start);
    const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string value = line.substr(equals + 1);
    dictionary[line.substr(0, equals)] = value;
    const float number = LHAbstractClass::numberFromText(value, "fuzz", "value");
    (void)LHAbstractClass::codeFromNumber(number);
    (void)LHAbstractClass::wholeFromNumber(number);
    (void)LHAbstractClass::flagFromText(value);
  }
  if (LHCustomClasses::customClassInstanceWithName(className)) {
    parseWith(className, dictionary);
  } else {
    for (const char* name : kRecordClasses) parseWith(name, dictionary);
  }
  return 0;
}

/*
 * Turns the property texts of level documents into typed fields for the record classes. A derived
 * record calls the read helpers from its setPropertiesFromDictionary; each looks up its key and,
 * if found, converts the text and overwrites the field. Conversion does not fail outward: bad
 * input is logged and replaced by 0 or a saturated value. The code helpers later turn such floats
 * into integers without an out-of-range cast.
 */
#include "ZQFramework.x5/LHAbstractClass.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "engine/log.h"
#include "engine/number_text.h"

void LHAbstractClass::setPropertiesFromDictionary(
    const leveldoc::PropertyDictionary& /*dictionary*/) {
  // The base has no properties.
}

float LHAbstractClass::numberFromText(const std::string& text, const std::string& owner,
                                      const std::string& key) {
  if (text.empty()) return 0;
  // Leading blanks and one '+' are allowed, as a C reader of decimal numbers allows them; only
  // the decimal notation counts (no hexadecimal, no "inf" or "nan": nothing a level editor writes).
  std::size_t start = 0;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  // A '+' followed by '-' stays in place, so "+-5" is not read as -5.
  if (start < text.size() && text[start] == '+' && start + 1 < text.size() &&
      text[start + 1] != '-') {
    ++start;
  }
  const char* first = text.data() + start;
  const char* last = text.data() + text.size();
  double value = 0;
  auto [end, error] = engine::parseDecimal(first, last, value);
  // The second test catches "inf" and "nan" texts that parse without error.
  if (end == first || (error == std::errc() && !std::isfinite(value))) {
    engine::log("%s: property \"%s\" is not a number: \"%s\"; 0 used", owner.c_str(), key.c_str(),
                text.c_str());
    return 0;
  }
  if (error == std::errc::result_out_of_range) {
    // from_chars leaves the value alone: a negative exponent means too small (0), anything
    // else too large (saturated by the sign).
    const std::string digits(first, end);
    // For example, "1e-400" gives 0, while "-1e400" gives minus the largest float.
    const std::size_t e = digits.find_first_of("eE");
    const bool tiny = e != std::string::npos && e + 1 < digits.size() && digits[e + 1] == '-';
    const double largest = std::numeric_limits<float>::max();
    value = tiny ? 0.0 : (*first == '-' ? -largest : largest);
    engine::log("%s: property \"%s\" is out of range: \"%s\"; %g used", owner.c_str(),
                key.c_str(), text.c_str(), value);
  } else if (end != last) {
    engine::log("%s: property \"%s\" has text after its number: \"%s\"; %g used", owner.c_str(),
                key.c_str(), text.c_str(), value);
  }
  // A text such as "1e39" fits a double but not a float, so it is clamped before the cast.
  if (value > std::numeric_limits<float>::max()) return std::numeric_limits<float>::max();
  if (value < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::max();
  return static_cast<float>(value);
}

// The match is exact: "False", "0.0" and " 0" all count as true.
bool LHAbstractClass::flagFromText(const std::string& text) {
  return !(text.empty() || text == "0" || text == "false");
}

unsigned LHAbstractClass::codeFromNumber(float number) {
  if (!(number > 0)) return 0;  // negative and not-a-number
  // As a float, the largest 32-bit unsigned value rounds up to 4294967296, so the test needs >= to
  // keep that value from the cast.
  if (number >= static_cast<float>(std::numeric_limits<unsigned>::max())) {
    return std::numeric_limits<unsigned>::max();
  }
  return static_cast<unsigned>(number);  // truncates toward zero
}

long LHAbstractClass::wholeFromNumber(float number) {
  // Not-a-number fails both range tests below and would reach the cast, whose result is then
  // undefined.
  if (std::isnan(number)) return 0;
  if (number >= static_cast<float>(std::numeric_limits<long>::max())) {
    return std::numeric_limits<long>::max();
  }
  if (number <= static_cast<float>(std::numeric_limits<long>::min())) {
    return std::numeric_limits<long>::min();
  }
  return static_cast<long>(number);  // truncates toward zero
}

// The result points into the dictionary and is valid only while that entry exists.
const std::string* LHAbstractClass::find(const leveldoc::PropertyDictionary& dictionary,
                                         const char* key) const {
  auto found = dictionary.find(key);
  if (found == dictionary.end()) {
    engine::log("%s: property \"%s\" missing; default used", className().c_str(), key);
    return nullptr;
  }
  return &found->second;
}

void LHAbstractClass::readNumber(const leveldoc::PropertyDictionary& dictionary, const char* key,
                                 float& field) const {
  if (const std::string* text = find(dictionary, key)) field = numberFromText(*text, className(), key);
}

void LHAbstractClass::readFlag(const leveldoc::PropertyDictionary& dictionary, const char* key,
                               bool& field) const {
  if (const std::string* text = find(dictionary, key)) field = flagFromText(*text);
}

void LHAbstractClass::readText(const leveldoc::PropertyDictionary& dictionary, const char* key,
                               std::string& field) const {
  if (const std::string* text = find(dictionary, key)) field = *text;
}

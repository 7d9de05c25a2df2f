// The base of the property records that level documents attach to widget sprites.
//
// A sprite of a level document may name a custom class ("LHButton") and carry a dictionary of
// text properties. The record factory (LHCustomClasses) makes the record of that class, the record
// parses the texts into typed fields, and the runtime keeps it with the sprite (LevelSprite owns
// it; read it back with dynamic_cast from LevelSprite::record()). Widgets copy the fields into
// their own once, in their post-initialisation. Records hold no references to other objects.
//
// Parsing rules, shared by every record class (keys are case-sensitive):
//   number  a 32-bit float from the leading decimal number of the text ("3.9abc" gives 3.9; the
//           rest is logged); empty text gives 0; text without a leading number gives 0 (logged).
//   flag    empty text, "0" and "false" give false; any other text gives true.
//   text    the value as it stands.
// A key missing from the dictionary leaves its field at the default (0, false, empty) and is
// logged: documents written by the editor carry every key of their class.
//
// Codes: a number used as an effect, style, alignment or direction code is truncated toward zero
// into an unsigned code (negative values give 0): codeFromNumber. Counts and counter values are
// truncated toward zero into signed whole numbers: wholeFromNumber.
#pragma once

#include <string>

#include "leveldoc/level_description.h"
#include "leveldoc/property_record.h"

class LHAbstractClass : public leveldoc::PropertyRecord {
 public:
  ~LHAbstractClass() override = default;
  // The record's class name as level documents write it; empty for the base.
  virtual std::string className() const { return std::string(); }
  // Parses the dictionary into the fields, in the fields' declared order. The base does nothing.
  virtual void setPropertiesFromDictionary(const leveldoc::PropertyDictionary& dictionary);

  // --- The parsing rules, for the record classes (and anyone else reading property texts) --------
  // `owner` names the record class in messages.
  static float numberFromText(const std::string& text, const std::string& owner,
                              const std::string& key);
  static bool flagFromText(const std::string& text);

  // --- Codes ------------------------------------------------------------------------------------
  // Truncation toward zero; negative and not-a-number give 0; values past the range saturate.
  static unsigned codeFromNumber(float number);
  static long wholeFromNumber(float number);

 protected:
  // Each reads `key` of `dictionary` into `field` by the rules above; a missing key leaves the
  // field alone (and is logged with this record's class name).
  void readNumber(const leveldoc::PropertyDictionary& dictionary, const char* key,
                  float& field) const;
  void readFlag(const leveldoc::PropertyDictionary& dictionary, const char* key,
                bool& field) const;
  void readText(const leveldoc::PropertyDictionary& dictionary, const char* key,
                std::string& field) const;

 private:
  const std::string* find(const leveldoc::PropertyDictionary& dictionary, const char* key) const;
};

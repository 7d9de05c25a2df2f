// Typed, logged access to the members of one JSON object of a document. Every problem (a missing
// required key, a value of the wrong type, a value out of range, an unknown key) is logged with the
// document's file name and the piece being read, and the caller gets the documented default or
// nothing. Never throws and never aborts on any input.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <json/json.h>

#include "engine/color.h"
#include "engine/geometry.h"

namespace leveldoc {

// Parses a whole document: JSON syntax, then "format" and "version". Logs and returns nothing when
// the text is not a JSON object of that format and a version this runtime reads.
std::optional<Json::Value> parseDocumentJson(const std::string& text, const std::string& file,
                                             const char* expectedFormat, int supportedVersion);

// How messages name the type of a value: "text", "a number", "an object" ...
const char* jsonTypeName(const Json::Value& value);

// The deepest nesting the readers of documents and answers take: ours nest about a dozen levels,
// and a bounded depth keeps a hostile file from exhausting the stack of the recursive reader.
constexpr int kJsonDepthLimit = 64;

// The member `key` of `owner`, or null when `owner` is not an object or lacks it (const access,
// which inserts nothing).
const Json::Value* jsonMember(const Json::Value& owner, const char* key);

// The first error of a jsoncpp report (which spans several lines), on one line.
std::string jsonFirstError(const std::string& errors);

class JsonFields {
 public:
  // `object` must outlive this reader. `where` names the piece for messages ("sprite 'mm_play'").
  JsonFields(const Json::Value& object, const std::string& file, std::string where);

  // Logs every member that is neither in `known` nor starts with '_'.
  void warnUnknownKeys(std::initializer_list<std::string_view> known) const;

  bool has(const char* key) const;

  // Required values: log and return nothing when missing or of the wrong type.
  std::optional<std::string> requiredText(const char* key) const;
  std::optional<int> requiredWhole(const char* key, int min, int max) const;

  // Optional values: absent gives the default silently; wrong type logs and gives the default;
  // out of range logs and clamps.
  std::string text(const char* key, const std::string& fallback) const;
  float number(const char* key, float fallback) const;
  float number(const char* key, float fallback, float min, float max) const;
  int whole(const char* key, int fallback, int min, int max) const;
  bool flag(const char* key, bool fallback) const;
  engine::Vec2 vec2(const char* key, engine::Vec2 fallback) const;
  engine::Color3B color(const char* key, engine::Color3B fallback) const;

  // Optional values without a default: absent or wrong (logged) gives nothing.
  std::optional<float> optionalNumber(const char* key, float min, float max) const;
  std::optional<engine::Vec2> optionalVec2(const char* key) const;

  // Arrays and objects: nothing when absent (logged if `required`) or of the wrong type (logged).
  const Json::Value* array(const char* key, bool required) const;
  const Json::Value* object(const char* key, bool required) const;

  // Logs "<file>: <where>: <message>".
  void problem(const std::string& message) const;

  const std::string& file() const { return file_; }
  const std::string& where() const { return where_; }

  // Reads a [x, y] pair of finite numbers; logs through `fields` and returns nothing otherwise.
  static std::optional<engine::Vec2> toVec2(const Json::Value& value, const JsonFields& fields,
                                            const std::string& what);
  // A finite number that fits a float, or nothing.
  static std::optional<float> toFloat(const Json::Value& value);

 private:
  const Json::Value* member(const char* key) const;

  const Json::Value& object_;
  const std::string& file_;
  std::string where_;
};

// "'name'" when the name is known, else "#index": how messages name a piece.
std::string pieceName(const char* kind, const Json::Value& object, int index);

}  // namespace leveldoc

/*
 * Turns JSON text into a checked root value, then reads typed values out of its objects.
 * parseDocumentJson accepts or rejects a document as a whole. After that a JsonFields wraps one
 * object at a time, and a bad value costs only itself, since the reader logs it and carries on.
 * Keyed reads go through member, which uses jsonMember, and their numbers pass through toFloat
 * before any cast. The readers hold references and hand out pointers into the parsed tree, so the
 * root must stay alive and unchanged while they are in use.
 */
#include "leveldoc/json_fields.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>

#include "engine/log.h"

namespace leveldoc {

const char* jsonTypeName(const Json::Value& value) {
  switch (value.type()) {
    case Json::nullValue: return "null";
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue: return "a number";
    case Json::stringValue: return "text";
    case Json::booleanValue: return "a bool";
    case Json::arrayValue: return "an array";
    case Json::objectValue: return "an object";
  }
  return "unknown";
}

std::string jsonFirstError(const std::string& errors) {
  std::string first = errors.substr(0, errors.find("\n* "));
  if (first.rfind("* ", 0) == 0) first.erase(0, 2);
  std::string flat;
  for (char c : first) {
    if (c == '\n') c = ' ';
    // Drops leading spaces and collapses runs, so a line break followed by an indent leaves one
    // space.
    if (c == ' ' && (flat.empty() || flat.back() == ' ')) continue;
    flat += c;
  }
  while (!flat.empty() && flat.back() == ' ') flat.pop_back();
  return flat;
}

std::optional<Json::Value> parseDocumentJson(const std::string& text, const std::string& file,
                                             const char* expectedFormat, int supportedVersion) {
  Json::CharReaderBuilder builder;
  builder["collectComments"] = false;
  // Without this a repeated key would silently replace the earlier value. With it the whole
  // document is refused.
  builder["rejectDupKeys"] = true;
  // Text after the closing brace of the root is an error too, so two documents run together do not
  // pass as the first one.
  builder["failIfExtra"] = true;
  builder["allowSpecialFloats"] = false;
  builder["stackLimit"] = kJsonDepthLimit;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  bool parsed = false;
  try {
    // jsoncpp reports an exceeded depth limit by throwing; everything else comes back in errors.
    parsed = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
  } catch (const std::exception& e) {
    errors = e.what();
  }
  if (!parsed) {
    // One line per message: jsoncpp's report spans several.
    for (char& c : errors) {
      if (c == '\n') c = ' ';
    }
    while (!errors.empty() && errors.back() == ' ') errors.pop_back();
    engine::log("%s: not valid JSON: %s", file.c_str(), errors.c_str());
    return std::nullopt;
  }
  if (!root.isObject()) {
    engine::log("%s: the document is %s, not a JSON object", file.c_str(), jsonTypeName(root));
    return std::nullopt;
  }
  const Json::Value& object = root;  // const access: a missing member is not inserted
  const Json::Value& format = object["format"];
  if (!format.isString() || format.asString() != expectedFormat) {
    engine::log("%s: \"format\" must be \"%s\"", file.c_str(), expectedFormat);
    return std::nullopt;
  }
  const Json::Value& version = object["version"];
  // isInt tests the value, not the spelling: 1.0 passes as 1, while 1.5 and "1" do not. It must
  // come first, because asInt throws on a value it cannot convert.
  if (!version.isInt() || version.asInt() < 1) {
    engine::log("%s: \"version\" must be a whole number from 1", file.c_str());
    return std::nullopt;
  }
  // Versions from 1 up to supportedVersion pass, so a caller that supports more than one must tell
  // them apart itself.
  if (version.asInt() > supportedVersion) {
    engine::log("%s: version %d is newer than this runtime reads (%d)", file.c_str(),
                version.asInt(), supportedVersion);
    return std::nullopt;
  }
  return root;
}

// Only `where` is stored by value. `file` is kept as a reference just like `object`, so passing a
// temporary string would leave file_ dangling.
JsonFields::JsonFields(const Json::Value& object, const std::string& file, std::string where)
    : object_(object), file_(file), where_(std::move(where)) {}

void JsonFields::warnUnknownKeys(std::initializer_list<std::string_view> known) const {
  // getMemberNames throws on arrays and scalars, so anything but an object is left alone here.
  if (!object_.isObject()) return;
  for (const std::string& key : object_.getMemberNames()) {
    if (!key.empty() && key[0] == '_') continue;
    if (std::find(known.begin(), known.end(), key) == known.end()) {
      problem("unknown key \"" + key + "\" ignored");
    }
  }
}

// A member written as null is still found: the result is a pointer to a null value, not nullptr.
// The optional readers therefore treat "key": null as a wrong type and log it, while a missing key
// silently gives the default. The guard is needed because find throws on arrays and scalars.
const Json::Value* jsonMember(const Json::Value& owner, const char* key) {
  if (!owner.isObject()) return nullptr;
  return owner.find(key, key + std::char_traits<char>::length(key));
}

const Json::Value* JsonFields::member(const char* key) const { return jsonMember(object_, key); }

bool JsonFields::has(const char* key) const { return member(key) != nullptr; }

void JsonFields::problem(const std::string& message) const {
  // The message is passed as an argument, never as the format, because it can contain keys taken
  // from the document, and a '%' in one must not be interpreted.
  engine::log("%s: %s: %s", file_.c_str(), where_.c_str(), message.c_str());
}

std::optional<float> JsonFields::toFloat(const Json::Value& value) {
  // isDouble is also true for JSON integers, so 3 and 3.0 are both accepted; bools and numeric
  // text are not.
  if (!value.isDouble()) return std::nullopt;
  double d = value.asDouble();
  // The range is tested before the cast because converting a double beyond float's range is
  // undefined. 1e300 gives nothing rather than infinity.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

std::optional<engine::Vec2> JsonFields::toVec2(const Json::Value& value, const JsonFields& fields,
                                               const std::string& what) {
  if (!value.isArray() || value.size() != 2) {
    fields.problem(what + " must be an array of two numbers, not " + jsonTypeName(value));
    return std::nullopt;
  }
  // Both elements are converted before either is judged, so a pair such as [3, "x"] gives one
  // message and no half-filled vector.
  std::optional<float> x = toFloat(value[0]);
  std::optional<float> y = toFloat(value[1]);
  if (!x || !y) {
    fields.problem(what + " must hold two finite numbers");
    return std::nullopt;
  }
  return engine::Vec2{*x, *y};
}

std::optional<std::string> JsonFields::requiredText(const char* key) const {
  const Json::Value* value = member(key);
  if (value == nullptr) {
    problem(std::string("\"") + key + "\" is missing");
    return std::nullopt;
  }
  if (!value->isString()) {
    problem(std::string("\"") + key + "\" must be text, not " + jsonTypeName(*value));
    return std::nullopt;
  }
  return value->asString();
}

std::optional<int> JsonFields::requiredWhole(const char* key, int min, int max) const {
  if (member(key) == nullptr) {
    problem(std::string("\"") + key + "\" is missing");
    return std::nullopt;
  }
  const Json::Value& value = *member(key);
  std::optional<float> f = toFloat(value);
  // toFloat only filters here and has to run first, since asDouble throws on text or arrays. The
  // checks and the result use the double, because a float cannot hold every whole number above
  // 2^24: 16777217 would turn into 16777216.
  if (!f || std::trunc(value.asDouble()) != value.asDouble() || value.asDouble() < min ||
      value.asDouble() > max) {
    std::ostringstream out;
    out << "\"" << key << "\" must be a whole number from " << min << " to " << max;
    problem(out.str());
    return std::nullopt;
  }
  return static_cast<int>(value.asDouble());
}

std::string JsonFields::text(const char* key, const std::string& fallback) const {
  const Json::Value* value = member(key);
  if (value == nullptr) return fallback;
  if (!value->isString()) {
    problem(std::string("\"") + key + "\" must be text, not " + jsonTypeName(*value));
    return fallback;
  }
  return value->asString();
}

std::optional<float> JsonFields::optionalNumber(const char* key, float min, float max) const {
  const Json::Value* value = member(key);
  if (value == nullptr) return std::nullopt;
  std::optional<float> f = toFloat(*value);
  if (!f) {
    problem(std::string("\"") + key + "\" must be a finite number, not " + jsonTypeName(*value));
    return std::nullopt;
  }
  if (*f < min || *f > max) {
    std::ostringstream out;
    out << "\"" << key << "\" " << *f << " is outside " << min << ".." << max;
    problem(out.str());
    return std::nullopt;
  }
  return f;
}

float JsonFields::number(const char* key, float fallback) const {
  // The limits are the widest toFloat lets through, so this overload never logs a range problem.
  return number(key, fallback, -std::numeric_limits<float>::max(),
                std::numeric_limits<float>::max());
}

float JsonFields::number(const char* key, float fallback, float min, float max) const {
  // The fallback is returned as given, without being checked against min and max.
  return optionalNumber(key, min, max).value_or(fallback);
}

int JsonFields::whole(const char* key, int fallback, int min, int max) const {
  const Json::Value* value = member(key);
  if (value == nullptr) return fallback;
  std::optional<float> f = toFloat(*value);
  if (!f) {
    problem(std::string("\"") + key + "\" must be a whole number, not " + jsonTypeName(*value));
    return fallback;
  }
  double d = value->asDouble();
  // The fraction goes before the range is checked. With max 10, a value of 10.5 becomes 10 and
  // logs only the fraction; 12.5 becomes 12, then is clamped to 10 with a second message.
  if (std::trunc(d) != d) {
    problem(std::string("\"") + key + "\" must be a whole number; the fraction is dropped");
    d = std::trunc(d);
  }
  if (d < min || d > max) {
    std::ostringstream out;
    out << "\"" << key << "\" " << d << " is outside " << min << ".." << max << "; clamped";
    problem(out.str());
    // Clamping in double keeps the final cast within int, even for a value like 1e20.
    d = std::clamp(d, static_cast<double>(min), static_cast<double>(max));
  }
  return static_cast<int>(d);
}

bool JsonFields::flag(const char* key, bool fallback) const {
  const Json::Value* value = member(key);
  if (value == nullptr) return fallback;
  // Numbers do not stand in for bools: 0 and 1 are logged and give the fallback.
  if (!value->isBool()) {
    problem(std::string("\"") + key + "\" must be true or false, not " + jsonTypeName(*value));
    return fallback;
  }
  return value->asBool();
}

std::optional<engine::Vec2> JsonFields::optionalVec2(const char* key) const {
  const Json::Value* value = member(key);
  if (value == nullptr) return std::nullopt;
  return toVec2(*value, *this, std::string("\"") + key + "\"");
}

engine::Vec2 JsonFields::vec2(const char* key, engine::Vec2 fallback) const {
  return optionalVec2(key).value_or(fallback);
}

engine::Color3B JsonFields::color(const char* key, engine::Color3B fallback) const {
  const Json::Value* value = member(key);
  if (value == nullptr) return fallback;
  if (!value->isArray() || value->size() != 3) {
    problem(std::string("\"") + key + "\" must be an array [r, g, b], not " + jsonTypeName(*value));
    return fallback;
  }
  std::uint8_t channels[3];
  for (Json::ArrayIndex i = 0; i < 3; ++i) {
    std::optional<float> c = toFloat((*value)[i]);
    // One unreadable channel rejects the whole colour, whereas one that is merely out of range is
    // clamped and the rest kept.
    if (!c) {
      problem(std::string("\"") + key + "\" must hold three numbers 0..255");
      return fallback;
    }
    if (*c < 0 || *c > 255) {
      problem(std::string("\"") + key + "\" channel outside 0..255; clamped");
    }
    // Clamping precedes the cast because an out-of-range float to uint8 conversion is undefined.
    // The cast truncates: 300 gives 255, -3 gives 0 and 127.9 gives 127.
    channels[i] = static_cast<std::uint8_t>(std::clamp(*c, 0.0f, 255.0f));
  }
  return engine::Color3B{channels[0], channels[1], channels[2]};
}

const Json::Value* JsonFields::array(const char* key, bool required) const {
  const Json::Value* value = member(key);
  if (value == nullptr) {
    if (required) problem(std::string("\"") + key + "\" is missing");
    return nullptr;
  }
  if (!value->isArray()) {
    problem(std::string("\"") + key + "\" must be an array, not " + jsonTypeName(*value));
    return nullptr;
  }
  // An empty array counts as present and is returned, so a caller that needs elements must check
  // the size.
  return value;
}

const Json::Value* JsonFields::object(const char* key, bool required) const {
  const Json::Value* value = member(key);
  if (value == nullptr) {
    if (required) problem(std::string("\"") + key + "\" is missing");
    return nullptr;
  }
  if (!value->isObject()) {
    problem(std::string("\"") + key + "\" must be an object, not " + jsonTypeName(*value));
    return nullptr;
  }
  return value;
}

std::string pieceName(const char* kind, const Json::Value& object, int index) {
  if (object.isObject()) {
    // `object` is const, so a missing name reads as a null value and falls through to the index,
    // as does an empty or non-text name.
    const Json::Value& name = object["name"];
    if (name.isString() && !name.asString().empty()) {
      return std::string(kind) + " '" + name.asString() + "'";
    }
  }
  return std::string(kind) + " #" + std::to_string(index);
}

}  // namespace leveldoc

#include "social/SocialDocuments.h"

#include <cinttypes>
#include <cstdio>
#include <memory>

#include <json/reader.h>

#include "engine/log.h"
#include "engine/utf8.h"
#include "leveldoc/json_fields.h"

namespace {

// A member read as text the way jsoncpp converts scalars (numbers in decimal, null as ""), or
// `fallback` when absent. An object or array is no text: logged, and `fallback`.
std::string textOf(const Json::Value& owner, const char* key, const char* fallback,
                   const char* what, int index) {
  const Json::Value* value = leveldoc::jsonMember(owner, key);
  if (!value) return fallback;
  if (value->isConvertibleTo(Json::stringValue)) return value->asString();
  engine::log("SocialDocuments: %s entry %d: \"%s\" is not a text; read as \"%s\"", what, index,
              key, fallback);
  return fallback;
}

// A name to be shown: read as text, and cut with an ellipsis past ZQFBUtil::kMaxNameCodePoints,
// so a name of any size from the network costs a line of the leaderboard.
std::string nameOf(const Json::Value& owner, const char* key, const char* fallback, const char* what,
                   int index) {
  std::string name = textOf(owner, key, fallback, what, index);
  std::string shown = engine::ellipsize(name, ZQFBUtil::kMaxNameCodePoints);
  if (shown.size() != name.size()) {
    engine::log("SocialDocuments: %s entry %d: \"%s\" of %zu bytes is cut to %zu code points", what,
                index, key, name.size(), ZQFBUtil::kMaxNameCodePoints);
  }
  return shown;
}

// The object member `key` of `owner`; a member of another kind is logged and reads as absent.
const Json::Value& objectOf(const Json::Value& owner, const char* key, const char* what,
                            int index) {
  static const Json::Value kAbsent;
  const Json::Value* value = leveldoc::jsonMember(owner, key);
  if (!value) return kAbsent;
  if (!value->isObject()) {
    engine::log("SocialDocuments: %s entry %d: \"%s\" is not an object", what, index, key);
    return kAbsent;
  }
  return *value;
}

bool isObjectElement(const Json::Value& element, const char* what, int index) {
  if (element.isObject()) return true;
  engine::log("SocialDocuments: %s entry %d is not an object; skipped", what, index);
  return false;
}

// What an error answer says ({"error": "expired"} or {"error": {"message": "..."}}), as
// " (error: ...)", or nothing.
std::string errorOf(const Json::Value& root) {
  const Json::Value* error = leveldoc::jsonMember(root, "error");
  const Json::Value* message = error ? leveldoc::jsonMember(*error, "message") : nullptr;
  const Json::Value* text = message ? message : error;
  if (!text || !text->isString()) return "";
  return " (error: " + engine::ellipsize(text->asString(), 200) + ")";
}

}  // namespace

std::optional<Json::Value> SocialDocuments::dataArray(const std::string& text, const char* what) {
  if (text.empty()) {
    engine::log("SocialDocuments: the %s document is empty", what);
    return std::nullopt;
  }
  // The reader's defaults (comments allowed and collected), with its nesting limit: past it the
  // reader throws, which is the one exception jsoncpp raises while parsing.
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  bool parsed = false;
  try {
    parsed = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
  } catch (const Json::Exception& error) {
    errors = error.what();
  }
  if (!parsed) {
    engine::log("SocialDocuments: the %s document is not valid JSON: %s", what,
                leveldoc::jsonFirstError(errors).c_str());
    return std::nullopt;
  }
  if (!root.isObject()) {
    engine::log("SocialDocuments: the %s document is not a JSON object", what);
    return std::nullopt;
  }
  const Json::Value* data = leveldoc::jsonMember(root, "data");
  if (!data || !data->isArray()) {
    // An answer all the same (the network's error answers look so): it carries no entries.
    engine::log("SocialDocuments: the %s document has no \"data\" array%s; read as no entries",
                what, errorOf(root).c_str());
    return Json::Value(Json::arrayValue);
  }
  return *data;
}

std::optional<STRUCT_LEADERBOARD_ENTRY> SocialDocuments::scoreEntry(const Json::Value& element,
                                                                    int index) {
  constexpr const char* kWhat = "scores";
  if (!isObjectElement(element, kWhat, index)) return std::nullopt;
  const Json::Value& user = objectOf(element, "user", kWhat, index);
  STRUCT_LEADERBOARD_ENTRY entry;
  entry.name = nameOf(user, "name", "unknown", kWhat, index);
  entry.uid = textOf(user, "id", "0", kWhat, index);
  const Json::Value* score = leveldoc::jsonMember(element, "score");
  if (score && score->isConvertibleTo(Json::intValue)) {
    entry.score = score->asInt();
  } else if (score) {
    engine::log("SocialDocuments: scores entry %d: \"score\" is not a 32-bit number; read as 0",
                index);
  }
  return entry;
}

std::optional<STRUCT_LEADERBOARD_ENTRY> SocialDocuments::friendEntry(const Json::Value& element,
                                                                     int index) {
  constexpr const char* kWhat = "friend list";
  if (!isObjectElement(element, kWhat, index)) return std::nullopt;
  STRUCT_LEADERBOARD_ENTRY entry;
  entry.name = nameOf(element, "name", "", kWhat, index);
  const Json::Value* uid = leveldoc::jsonMember(element, "uid");
  std::int64_t id = 0;  // absent or null reads as 0, as the reader converts null
  if (uid && !uid->isNull()) {
    if (!uid->isInt64()) {
      engine::log("SocialDocuments: friend list entry %d: \"uid\" is not a 64-bit whole number; "
                  "skipped", index);
      return std::nullopt;
    }
    id = uid->asInt64();
  }
  char decimal[24];
  std::snprintf(decimal, sizeof decimal, "%" PRId64, id);
  entry.uid = decimal;
  entry.score = 0;
  return entry;
}

std::optional<STRUCT_REQUEST_ENTRY> SocialDocuments::requestEntry(const Json::Value& element,
                                                                  int index) {
  constexpr const char* kWhat = "requests";
  if (!isObjectElement(element, kWhat, index)) return std::nullopt;
  const Json::Value& from = objectOf(element, "from", kWhat, index);
  STRUCT_REQUEST_ENTRY entry;
  entry.requestId = textOf(element, "id", "", kWhat, index);
  entry.fromName = nameOf(from, "name", "unknown", kWhat, index);
  entry.fromUID = textOf(from, "id", "0", kWhat, index);
  const Json::Value* word = leveldoc::jsonMember(element, "data");
  entry.type = REQUEST_TYPE_NONE;
  if (word && word->isString()) {
    const std::string text = word->asString();
    if (text == "ask") entry.type = REQUEST_TYPE_ASK;
    if (text == "coins") entry.type = REQUEST_TYPE_COINS;
  }
  return entry;
}

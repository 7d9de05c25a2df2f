// Reading the three JSON documents the Java side hands over: the friends' scores, the friend list
// and the pending requests. Each is an object whose "data" array holds one object per entry:
//
//   scores    {"data": [{"user": {"name": "Ann", "id": "11"}, "score": 900}, ...]}
//   friends   {"data": [{"name": "Bob", "uid": 13}, ...]}            (uid a number)
//   requests  {"data": [{"id": "r1", "from": {"name": "Ann", "id": "11"}, "data": "ask"}, ...]}
//
// The documents come from the network, so nothing in them is trusted: a member of the wrong kind
// reads as its default and is logged, an element that is not an object is skipped and logged, and
// a document too deeply nested or not JSON at all is refused. Nothing here throws.
#pragma once

#include <optional>
#include <string>

#include <json/value.h>

#include "social/ZQFBUtil.h"

class SocialDocuments {
 public:
  // The "data" array of a document, or nullopt (logged, naming `what`) when the text is empty, not
  // JSON or not an object. An object without a "data" array (an error answer) carries no
  // entries: an empty array (logged, with its "error" text when it has one).
  static std::optional<Json::Value> dataArray(const std::string& text, const char* what);

  // One scores element: name = user.name ("unknown" when absent), uid = user.id as text ("0" when
  // absent), score = score as an int. nullopt (logged) when the element is not an object.
  static std::optional<STRUCT_LEADERBOARD_ENTRY> scoreEntry(const Json::Value& element, int index);
  // One friend-list element: name, and uid read as a 64-bit integer written in decimal; score 0.
  // nullopt (logged) when the element is not an object or its uid is not a whole number.
  static std::optional<STRUCT_LEADERBOARD_ENTRY> friendEntry(const Json::Value& element, int index);
  // One requests element: id, from.name ("unknown"), from.id ("0") and the data word: "ask" and
  // "coins" give their types, anything else REQUEST_TYPE_NONE. nullopt (logged) for a non-object.
  static std::optional<STRUCT_REQUEST_ENTRY> requestEntry(const Json::Value& element, int index);
};

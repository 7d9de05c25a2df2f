/*
 * Plays the social network for the game from a JSON file. load reads the file within a size bound,
 * and parse checks it and fills in the player, the friends and the requests. The game's calls are
 * then told apart by method name: callBool and callString answer at once, while callVoid changes
 * the state or queues an answer that afterFrame delivers in a later frame through ZQFBUtil. The
 * documents are built anew at each callString, so they show the state at that moment, not the one
 * when the answer was asked for.
 */
#include "desktop/social_circle.h"

#include <json/json.h>

#include <algorithm>
#include <charconv>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/log.h"
#include "leveldoc/json_fields.h"
#include "social/ZQFBUtil.h"

namespace host {
namespace {

// A member's id: a JSON string or a whole number; nothing else.
bool readId(const Json::Value* value, std::string& id) {
  if (value == nullptr) return false;
  if (value->isString()) {
    id = value->asString();
  } else if (value->isIntegral()) {
    // Non-negative numbers take the unsigned way, so ids above the signed 64-bit range keep their
    // digits; negative ones need the signed way. 12 becomes "12" and -3 becomes "-3".
    id = value->isUInt64() ? std::to_string(value->asUInt64()) : std::to_string(value->asInt64());
  } else {
    return false;
  }
  // Empty text is refused only after `id` has been overwritten, so a caller must not use `id` once
  // this returns false.
  return !id.empty();
}

// An optional text member: absent leaves `text` as it is; anything but text is an error.
bool readText(const Json::Value& object, const char* key, const std::string& where,
              std::string& text, std::string& error) {
  const Json::Value* value = leveldoc::jsonMember(object, key);
  if (value == nullptr) return true;
  if (!value->isString()) {
    error = where + ": \"" + key + "\" must be text, not " + leveldoc::jsonTypeName(*value);
    return false;
  }
  text = value->asString();
  return true;
}

bool readMember(const Json::Value* value, const std::string& where, SocialCircle::Member& member,
                std::string& error) {
  if (value == nullptr || !value->isObject() || !readId(leveldoc::jsonMember(*value, "id"), member.id)) {
    error = where + ": needs an \"id\" (text or whole number)";
    return false;
  }
  // The id stands in for the name first; readText leaves it there when the file gives no name.
  member.name = member.id;
  if (!readText(*value, "name", where, member.name, error)) return false;
  if (const Json::Value* score = leveldoc::jsonMember(*value, "score")) {
    // isInt also checks the range, so asInt below cannot throw on a number too large for an int.
    // Without a "score" the member's score stays unset, which scoresDocument takes as never
    // posted.
    if (!score->isInt()) {
      error = where + ": \"score\" is not a whole number";
      return false;
    }
    member.score = score->asInt();
  }
  return true;
}

// The friend list carries a friend's id as a number, as the network does, when it is a decimal
// number that fits 64 bits; any other id goes as text, which the game refuses as that friend's uid.
Json::Value friendUid(const std::string& id) {
  Json::Int64 number = 0;
  const char* end = id.data() + id.size();
  const auto [stop, ec] = std::from_chars(id.data(), end, number);
  // The whole text must be used up by the number: "123" goes as the number 123, while "12a" (stops
  // at the a), "-5" (signed) and "9223372036854775808" (one above the largest Int64) stay text.
  const bool decimal = !id.empty() && id[0] != '-' && ec == std::errc() && stop == end;
  return decimal ? Json::Value(number) : Json::Value(id);
}

std::string write(const Json::Value& document) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  return Json::writeString(builder, document);
}

// Strict JSON (RFC 8259): no comments, no trailing commas, nothing after the value, no
// repeated key, no byte-order mark.
std::optional<Json::Value> parseStrictJson(const std::string& text, const std::string& name,
                                           std::string& error) {
  // Searching backwards from position 0 can match only at the very start, so this is a prefix test
  // that does not scan the text.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
    error = name + ": not JSON: it starts with a byte-order mark (U+FEFF); save it as UTF-8 "
                   "without one";
    return std::nullopt;
  }
  Json::CharReaderBuilder builder;
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  // Must come after strictMode, which replaces the settings with its own, the stack limit among
  // them.
  builder["stackLimit"] = leveldoc::kJsonDepthLimit;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string parseError;
  bool parsed = false;
  try {
    // jsoncpp throws when the nesting is deeper than its limit; everything else comes back here.
    parsed = reader->parse(text.data(), text.data() + text.size(), &root, &parseError);
  } catch (const std::exception& e) {
    parseError = e.what();
  }
  if (!parsed) {
    error = name + ": not JSON: " + leveldoc::jsonFirstError(parseError);
    return std::nullopt;
  }
  return root;
}

}  // namespace

std::optional<SocialCircle> SocialCircle::load(const std::string& path, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = path + ": is a folder, not a circle file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  // Read with a bound rather than trusting the size: the path may name a pipe or a device.
  std::string text(SocialCircle::kMaxFileBytes + 1, '\0');
  // Asks for one byte more than the limit: if that byte arrives, the file is too large, and the
  // rest need not be read. A shorter file ends the read with the stream's eof and fail bits set,
  // which is normal here, so only bad() counts as an error; gcount then tells how much of the
  // buffer is real text.
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > SocialCircle::kMaxFileBytes) {
    error = path + ": larger than " + std::to_string(SocialCircle::kMaxFileBytes) +
            " bytes; a circle file is far smaller";
    return std::nullopt;
  }
  return parse(text, path, error);
}

std::optional<SocialCircle> SocialCircle::parse(const std::string& text, const std::string& name,
                                                std::string& error) {
  // The order below matters: the player and the friends must be in place before the requests,
  // whose senders are looked up among them. The first error ends the work, and the half-filled
  // circle is dropped with it.
  std::optional<Json::Value> parsed = parseStrictJson(text, name, error);
  if (!parsed) return std::nullopt;
  const Json::Value& root = *parsed;
  if (!root.isObject()) {
    error = name + ": the circle is not a JSON object";
    return std::nullopt;
  }
  SocialCircle circle;
  if (const Json::Value* session = leveldoc::jsonMember(root, "session")) {
    if (!session->isBool()) {
      error = name + ": \"session\" must be true or false, not " +
              leveldoc::jsonTypeName(*session);
      return std::nullopt;
    }
    circle.session_ = session->asBool();
  }
  if (!readMember(leveldoc::jsonMember(root, "player"), name + ": \"player\"", circle.player_, error)) {
    return std::nullopt;
  }
  const Json::Value* friends = leveldoc::jsonMember(root, "friends");
  // A null list is taken like an absent one: its size is 0, so the loop below does not run.
  if (friends != nullptr && !friends->isNull() && !friends->isArray()) {
    error = name + ": \"friends\" is not a list";
    return std::nullopt;
  }
  for (Json::ArrayIndex i = 0; friends != nullptr && i < friends->size(); ++i) {
    Member member;
    if (!readMember(&(*friends)[i], name + ": friend " + std::to_string(i + 1), member, error)) {
      return std::nullopt;
    }
    circle.friends_.push_back(member);
  }
  const Json::Value* requests = leveldoc::jsonMember(root, "requests");
  if (requests != nullptr && !requests->isNull() && !requests->isArray()) {
    error = name + ": \"requests\" is not a list";
    return std::nullopt;
  }
  for (Json::ArrayIndex i = 0; requests != nullptr && i < requests->size(); ++i) {
    const Json::Value& r = (*requests)[i];
    const std::string where = name + ": request " + std::to_string(i + 1);
    Request request;
    if (!r.isObject() || !readId(leveldoc::jsonMember(r, "from"), request.from) ||
        !circle.member(request.from)) {
      error = where + ": \"from\" names no friend of the circle";
      return std::nullopt;
    }
    // The default id comes from the position in the list, "req1" for the first, so that
    // facebook_deleteRequest can name a request for which the file gives no id.
    request.id = "req" + std::to_string(i + 1);
    if (const Json::Value* id = leveldoc::jsonMember(r, "id"); id != nullptr && !readId(id, request.id)) {
      error = where + ": \"id\" must be non-empty text or a whole number, not " +
              (id->isString() ? "empty text" : leveldoc::jsonTypeName(*id));
      return std::nullopt;
    }
    if (!readText(r, "type", where, request.type, error)) return std::nullopt;
    circle.requests_.push_back(request);
  }
  return circle;
}

const SocialCircle::Member* SocialCircle::member(const std::string& id) const {
  // The player is tried before the friends, and among friends with the same id the first in the
  // file wins. The pointer leads into this object, so it must not be kept longer than the circle
  // or across a change of friends_.
  if (id == player_.id) return &player_;
  auto it = std::find_if(friends_.begin(), friends_.end(),
                         [&](const Member& m) { return m.id == id; });
  return it == friends_.end() ? nullptr : &*it;
}

// --- Answers ----------------------------------------------------------------------------------

void SocialCircle::answerLater(Answer answer) {
  // Counted from the last frame afterFrame saw: asked for after frame 100, the answer is due at
  // 100 + kAnswerFrames and goes out in the first afterFrame that reaches that number.
  pending_.push_back({frame_ + kAnswerFrames, answer});
}

void SocialCircle::afterFrame(int64_t frame) {
  frame_ = frame;
  // An answer may ask for more (none do today), so the due ones are taken out first.
  std::vector<Pending> due;
  // The stable partition keeps the answers in the order they were asked for. With answers due at
  // 12, 12 and 15, frame 12 delivers the first two in turn and leaves the third. They leave
  // pending_ before delivery because a call back into callVoid may append to it, which would upset
  // a loop over it.
  auto firstLater = std::stable_partition(pending_.begin(), pending_.end(),
                                          [&](const Pending& p) { return p.due <= frame; });
  due.assign(pending_.begin(), firstLater);
  pending_.erase(pending_.begin(), firstLater);
  for (const Pending& p : due) deliver(p.answer);
}

void SocialCircle::deliver(Answer answer) {
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  switch (answer) {
    case Answer::kLogin:
      // Login makes no call to ZQFBUtil; the change shows in the next facebook_IsSessionValid. The
      // other answers only announce that data is ready, and the data itself is fetched through
      // callString.
      session_ = true;
      engine::log("social: %s is logged in", player_.name.c_str());
      break;
    case Answer::kScores:
      fb->fbOnLoadedScores();
      break;
    case Answer::kFriendList:
      fb->fbOnLoadedFriendLists();
      break;
    case Answer::kRequests:
      fb->fbOnLoadedRequests();
      break;
  }
}

// The network keeps a player's best posted score.
void SocialCircle::postScore(int score) {
  // With no score yet, any value is taken, even 0. After that only a higher one counts: with 500
  // kept, 400 changes nothing and 700 replaces it.
  if (!player_.score || *player_.score < score) player_.score = score;
}

std::string SocialCircle::scoresDocument() const {
  // Made an array from the start, so that a circle without scores gives an empty list instead of
  // null.
  Json::Value data(Json::arrayValue);
  const auto add = [&data](const Member& m) {
    if (!m.score) return;  // never posted: not among the scores
    Json::Value entry;
    entry["user"]["name"] = m.name;
    entry["user"]["id"] = m.id;
    entry["score"] = *m.score;
    data.append(entry);
  };
  // The player comes first, then the friends in file order; the list is not sorted by score.
  add(player_);
  for (const Member& m : friends_) add(m);
  Json::Value root;
  root["data"] = data;
  return write(root);
}

std::string SocialCircle::friendListDocument() const {
  Json::Value data(Json::arrayValue);
  for (const Member& m : friends_) {
    Json::Value entry;
    entry["name"] = m.name;
    entry["uid"] = friendUid(m.id);
    data.append(entry);
  }
  Json::Value root;
  root["data"] = data;
  return write(root);
}

std::string SocialCircle::requestsDocument() const {
  Json::Value data(Json::arrayValue);
  for (const Request& r : requests_) {
    Json::Value entry;
    entry["id"] = r.id;
    entry["from"]["id"] = r.from;
    // parse refused requests from unknown senders, so the name is normally found; the bare id is
    // only a fallback.
    entry["from"]["name"] = member(r.from) ? member(r.from)->name : r.from;
    entry["data"] = r.type;
    data.append(entry);
  }
  Json::Value root;
  root["data"] = data;
  return write(root);
}

// --- The game's calls -------------------------------------------------------------------------

bool SocialCircle::callBool(const char* method, const char*) {
  // Made a std::string so that == compares the characters, not the two pointers.
  if (std::string(method) == "facebook_IsSessionValid") return session_;
  engine::log("social: no answer for %s", method);
  return false;
}

std::string SocialCircle::callString(const char* method, const char*) {
  const std::string m = method;
  if (m == "facebook_getScoresResponse") return scoresDocument();
  if (m == "facebook_getFriendListsResponse") return friendListDocument();
  if (m == "facebook_getRequestsResponse") return requestsDocument();
  // Of the string answers only this one depends on the session; the documents above are given with
  // or without it.
  if (m == "facebook_getCurrentUserUID") return session_ ? player_.id : std::string();
  engine::log("social: no answer for %s", method);
  return std::string();
}

void SocialCircle::callVoid(const char* method, const char*, const int* ints, int intCount,
                            const char* const* texts, int textCount) {
  const std::string m = method;
  // Arguments that were not passed count as 0 or empty text, so nothing is read past the given
  // counts.
  const int a = intCount > 0 ? ints[0] : 0, b = intCount > 1 ? ints[1] : 0;
  const std::string text = textCount > 0 ? texts[0] : "";
  // Login must be tested before the session check in the next branch, or it could never open a
  // session. Until its answer is delivered session_ stays false, so other facebook_ calls made
  // right after it still do nothing.
  if (m == "facebook_login") {
    if (!session_) answerLater(Answer::kLogin);
  } else if (!session_ && m.rfind("facebook_", 0) == 0) {
    engine::log("social: %s without a session: nothing happens", method);
  } else if (m == "facebook_postScore") {
    engine::log("social: score %d posted", a);
    // Stored at once, so the scores document already holds the new score when the answer queued
    // below arrives. That answer is asked for only when the second number is 1.
    postScore(a);
    if (b == 1) answerLater(Answer::kScores);
  } else if (m == "facebook_showScores") {
    answerLater(Answer::kScores);
  } else if (m == "facebook_showFriendLists") {
    answerLater(Answer::kFriendList);
  } else if (m == "facebook_showRequests") {
    answerLater(Answer::kRequests);
  } else if (m == "facebook_sendRequest") {
    const char* type = a == 1 ? "ask" : a == 2 ? "coins" : "other";
    engine::log("social: request \"%s\" sent to %s", type, text.c_str());
    // Kept as type and receiver in one text: number 2 with the text "42" is stored as "coins 42".
    sent_.push_back(std::string(type) + " " + text);
  } else if (m == "facebook_deleteRequest") {
    // Moves every request with this id to the end. The log line has to come before the erase,
    // which invalidates `gone`, the sign of whether there was one.
    const auto gone = std::remove_if(requests_.begin(), requests_.end(),
                                     [&](const Request& r) { return r.id == text; });
    engine::log("social: request %s deleted%s", text.c_str(),
                gone == requests_.end() ? " (there was none)" : "");
    requests_.erase(gone, requests_.end());
  } else if (m == "facebook_postToWall") {
    engine::log("social: wall post of score %d at level %d", a, b);
  } else {
    engine::log("social: %s (nothing to do on the desktop)", method);
  }
}

}  // namespace host

/*
 * Plays the part of the phone's social network from a JSON description. parse builds the circle,
 * and the game then drives it through callBool, callString and callVoid. A fetch made through
 * callVoid only queues an answer; afterFrame later delivers it as a callback without data, and the
 * game reads the text through callString. Those documents are built from the current members and
 * requests at the moment of the call, so posted scores and deleted requests show up at once.
 */
#include "desktop/social_circle.h"

#include <json/json.h>

#include <algorithm>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/log.h"
#include "social/ZQFBUtil.h"

namespace host {
namespace {

// A member's id: a JSON string or a whole number; nothing else.
bool readId(const Json::Value& value, std::string& id) {
  if (value.isString()) {
    id = value.asString();
  } else if (value.isIntegral()) {
    // Unsigned is tried first so that ids above the signed 64-bit maximum keep their value;
    // negative ones take the signed path.
    id = value.isUInt64() ? std::to_string(value.asUInt64()) : std::to_string(value.asInt64());
  } else {
    return false;
  }
  return !id.empty();
}

bool readMember(const Json::Value& value, const std::string& where, SocialCircle::Member& member,
                std::string& error) {
  if (!value.isObject() || !readId(value["id"], member.id)) {
    error = where + ": needs an \"id\" (text or whole number)";
    return false;
  }
  // A member without a name is shown under its id.
  member.name = value.get("name", member.id).asString();
  if (value.isMember("score")) {
    // isInt also checks the range, so a number too large for an int is refused here and asInt
    // below cannot fail.
    if (!value["score"].isInt()) {
      error = where + ": \"score\" is not a whole number";
      return false;
    }
    member.score = value["score"].asInt();
  }
  return true;
}

// With an empty indentation the writer puts the whole document on one line.
std::string write(const Json::Value& document) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  return Json::writeString(builder, document);
}

}  // namespace

std::optional<SocialCircle> SocialCircle::load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), path, error);
}

std::optional<SocialCircle> SocialCircle::parse(const std::string& text, const std::string& name,
                                                std::string& error) {
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string parseError;
  bool parsed = false;
  try {
    // jsoncpp throws when the nesting is deeper than its limit; everything else comes back here.
    parsed = reader->parse(text.data(), text.data() + text.size(), &root, &parseError);
  } catch (const std::exception& e) {
    // Turns the exception into the same error path as an ordinary syntax error, so the caller gets
    // a message and no circle.
    parseError = e.what();
  }
  if (!parsed) {
    error = name + ": not JSON: " + parseError;
    return std::nullopt;
  }
  if (!root.isObject()) {
    error = name + ": the circle is not a JSON object";
    return std::nullopt;
  }
  SocialCircle circle;
  // The session is closed unless the file says otherwise, so the game has to log in first.
  circle.session_ = root.get("session", false).asBool();
  if (!readMember(root["player"], name + ": \"player\"", circle.player_, error)) return std::nullopt;
  const Json::Value& friends = root["friends"];
  // A missing list reads as null, whose size is 0, so it counts as an empty one; any other type is
  // an error.
  if (!friends.isNull() && !friends.isArray()) {
    error = name + ": \"friends\" is not a list";
    return std::nullopt;
  }
  for (Json::ArrayIndex i = 0; i < friends.size(); ++i) {
    Member member;
    if (!readMember(friends[i], name + ": friend " + std::to_string(i + 1), member, error)) {
      return std::nullopt;
    }
    circle.friends_.push_back(member);
  }
  const Json::Value& requests = root["requests"];
  if (!requests.isNull() && !requests.isArray()) {
    error = name + ": \"requests\" is not a list";
    return std::nullopt;
  }
  // Must come after the friends are read, because each sender is looked up among the members
  // gathered so far.
  for (Json::ArrayIndex i = 0; i < requests.size(); ++i) {
    const Json::Value& r = requests[i];
    const std::string where = name + ": request " + std::to_string(i + 1);
    Request request;
    if (!r.isObject() || !readId(r["from"], request.from) || !circle.member(request.from)) {
      error = where + ": \"from\" names no friend of the circle";
      return std::nullopt;
    }
    // A request without an id is named by its position, \"req1\" for the first, so that it can
    // still be deleted by id.
    request.id = r.get("id", "req" + std::to_string(i + 1)).asString();
    request.type = r.get("type", "").asString();
    circle.requests_.push_back(request);
  }
  return circle;
}

// The player is checked before the friends, and the first friend with the id wins. The pointer
// refers into this object, so it lasts only while friends_ is unchanged.
const SocialCircle::Member* SocialCircle::member(const std::string& id) const {
  if (id == player_.id) return &player_;
  auto it = std::find_if(friends_.begin(), friends_.end(),
                         [&](const Member& m) { return m.id == id; });
  return it == friends_.end() ? nullptr : &*it;
}

// --- Answers ----------------------------------------------------------------------------------

void SocialCircle::answerLater(Answer answer) {
  // Counts from the last finished frame: a call made after afterFrame(29) is due at 41 and
  // delivered by afterFrame(41).
  pending_.push_back({frame_ + kAnswerFrames, answer});
}

void SocialCircle::afterFrame(int64_t frame) {
  frame_ = frame;
  // An answer may ask for more (none do today), so the due ones are taken out first.
  std::vector<Pending> due;
  // The stable partition keeps the order of the calls, so answers due in the same frame are
  // delivered in the order they were asked for. Testing for due <= frame also catches answers
  // whose exact frame number was skipped.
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
      // Login has no callback here; the change is visible through facebook_IsSessionValid.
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
  // The first score is taken whatever its value. After 300, a post of 200 changes nothing and one
  // of 450 replaces it.
  if (!player_.score || *player_.score < score) player_.score = score;
}

// Lists the player first and then the friends in file order, without sorting by score. Starting
// from an array value makes an empty result \"data\":[] and not null.
std::string SocialCircle::scoresDocument() const {
  Json::Value data(Json::arrayValue);
  const auto add = [&data](const Member& m) {
    if (!m.score) return;  // never posted: not among the scores
    Json::Value entry;
    entry["user"]["name"] = m.name;
    entry["user"]["id"] = m.id;
    entry["score"] = *m.score;
    data.append(entry);
  };
  add(player_);
  for (const Member& m : friends_) add(m);
  Json::Value root;
  root["data"] = data;
  return write(root);
}

// Holds the friends only, not the player, and includes those who never posted a score. The id goes
// under \"uid\" here, while the other two documents use \"id\".
std::string SocialCircle::friendListDocument() const {
  Json::Value data(Json::arrayValue);
  for (const Member& m : friends_) {
    Json::Value entry;
    entry["name"] = m.name;
    // The network sends friend ids as numbers; an id that is not one goes as it is.
    const bool numeric = !m.id.empty() && m.id.size() < 20 &&
                         std::all_of(m.id.begin(), m.id.end(), [](char c) { return c >= '0' && c <= '9'; });
    entry["uid"] = numeric ? Json::Value(static_cast<Json::Int64>(std::stoll(m.id))) : Json::Value(m.id);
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
    // The request stores only the sender's id, so the name is looked up each time the document is
    // built.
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
  // The one yes-or-no question answered here; any other is logged and gets false.
  if (std::string(method) == "facebook_IsSessionValid") return session_;
  engine::log("social: no answer for %s", method);
  return false;
}

std::string SocialCircle::callString(const char* method, const char*) {
  const std::string m = method;
  if (m == "facebook_getScoresResponse") return scoresDocument();
  if (m == "facebook_getFriendListsResponse") return friendListDocument();
  if (m == "facebook_getRequestsResponse") return requestsDocument();
  // The only string that depends on the session: empty until login. The three documents are
  // returned with or without one.
  if (m == "facebook_getCurrentUserUID") return session_ ? player_.id : std::string();
  engine::log("social: no answer for %s", method);
  return std::string();
}

void SocialCircle::callVoid(const char* method, const char*, const int* ints, int intCount,
                            const char* const* texts, int textCount) {
  const std::string m = method;
  // Arguments the call did not pass become 0 or empty text, so the branches below can use them
  // without checking the counts.
  const int a = intCount > 0 ? ints[0] : 0, b = intCount > 1 ? ints[1] : 0;
  const std::string text = textCount > 0 ? texts[0] : "";
  // Has to stand before the session check, which would otherwise block the very call that opens a
  // session. With a session already open nothing is queued.
  if (m == "facebook_login") {
    if (!session_) answerLater(Answer::kLogin);
  } else if (!session_ && m.rfind("facebook_", 0) == 0) {
    engine::log("social: %s without a session: nothing happens", method);
  } else if (m == "facebook_postScore") {
    engine::log("social: score %d posted", a);
    // The score is stored at once, so the answer queued below, when the second number is 1,
    // already includes it.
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
    // Kept as type and recipients in one string: 2 with text 1000003 gives \"coins 1000003\". It
    // goes to sent_ only and does not appear among the pending requests.
    sent_.push_back(std::string(type) + " " + text);
  } else if (m == "facebook_deleteRequest") {
    // remove_if moves the kept requests to the front and returns the new end, so an unchanged end
    // means nothing matched. That comparison has to be made before the erase below, which
    // invalidates the iterator. Every request with this id goes, not just the first.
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

// A social circle for the desktop host (--social FILE): the player's friends, their scores and
// their pending requests, described in a JSON file (docs/social-circle.md), answering the game's
// calls to its Java host as the phone's activity would, so that the leaderboard and the coin gifts
// can be used and seen without a phone.
//
// The game's calls arrive through the same entry points as on a phone (it is installed as the
// JavaHost). Fetches are answered a few frames later, as a network would: afterFrame() runs the
// social model's callbacks (fbOnLoadedScores, fbOnLoadedRequests, fbOnLoadedFriendLists) on the
// engine thread once an answer is due. What the game sends (requests, deletions, posts, score
// posts) is logged, and a deleted request is gone from later fetches. The file itself is never
// written: every run starts from it again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "social/JavaHost.h"

namespace host {

class SocialCircle : public JavaHost {
 public:
  // Frames from a fetch to its answer (0.2 s at 60 frames a second).
  static constexpr int kAnswerFrames = 12;
  // The largest circle file read (1 MiB); a larger one is refused. A circle lists a few friends: a
  // file far larger is not one, and its documents would hold up the engine thread at every load.
  static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

  struct Member {
    std::string id;
    std::string name;
    std::optional<int> score;  // none: never posted, so only in the friend list
  };
  struct Request {
    std::string id;
    std::string from;  // the sender's id: one of the friends
    std::string type;  // "ask", "coins" or any other word the network may send
  };

  // Reads a circle file: strict JSON of at most kMaxFileBytes, every value of its documented type.
  // On failure returns nothing and sets `error` to "FILE: what is wrong"; never throws.
  static std::optional<SocialCircle> load(const std::string& path, std::string& error);
  // The same from the file's text (`name` is used in messages).
  static std::optional<SocialCircle> parse(const std::string& text, const std::string& name,
                                           std::string& error);

  // Runs the answers that are due after frame `frame`.
  void afterFrame(int64_t frame);

  // --- JavaHost ---------------------------------------------------------------------------------
  bool callBool(const char* method, const char* signature) override;
  void callVoid(const char* method, const char* signature, const int* ints, int intCount,
                const char* const* texts, int textCount) override;
  std::string callString(const char* method, const char* signature) override;

  // The answers as the game reads them.
  std::string scoresDocument() const;
  std::string friendListDocument() const;
  std::string requestsDocument() const;

  bool sessionOpen() const { return session_; }
  const std::vector<Request>& requests() const { return requests_; }
  // The requests the game sent, as "ask 1000002,1000003" or "coins 1000003", oldest first.
  const std::vector<std::string>& sent() const { return sent_; }

 private:
  enum class Answer { kLogin, kScores, kFriendList, kRequests };
  struct Pending {
    int64_t due;
    Answer answer;
  };
  void answerLater(Answer answer);
  void deliver(Answer answer);
  void postScore(int score);
  const Member* member(const std::string& id) const;

  bool session_ = false;
  Member player_;
  std::vector<Member> friends_;
  std::vector<Request> requests_;
  std::vector<Pending> pending_;
  std::vector<std::string> sent_;
  int64_t frame_ = 0;  // the last frame seen by afterFrame
};

}  // namespace host

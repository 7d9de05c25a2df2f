// The game's model of the player's social circle: the session, score and wall posting, friends'
// scores and pending requests in fixed tables that the screens poll, the rules of coin gifts, and
// the friends' pictures. It reaches the Java side only through the entry points of JavaBridge.h,
// so without a Java host (the desktop build) it sees no session and every call does nothing.
//
// A fetch: the screen starts it here, the Java side answers by calling fbOnLoadedScores (or
// fbOnLoadedRequests) on the engine thread, the answer is parsed into the tables and the flag
// (m_isScoresLoaded, m_isRequestsLoaded) is raised last; the screen polls the flag. An answer
// that is an object without entries (an error answer such as {"error": "expired"}) is an empty
// table and raises the flag; an empty text or one that is not a JSON object changes nothing and
// raises no flag. The tables keep their last contents between fetches. After every scores load a PictureDownloader fetches the friends' pictures into the
// writable folder (a load of the same friends while their pictures are still coming waits for the
// download under way); FB_GetProfilePicture shows them.
//
// Gifts: a friend's "coins" request may be accepted once per 6 hours per friend (the time of the
// last acceptance under "FBA" + uid), a friend may be asked again 6 hours after the last ask
// ("FBS" + uid); times come from Player::now(), the game's one clock.
#pragma once

#include <cstddef>
#include <string>

#include "engine/ref.h"

namespace engine {
class Node;
class Sprite;
}
class FBUtilDelegate;
class PictureDownloader;

enum REQUEST_TYPE : int {
  REQUEST_TYPE_NONE = 0,   // any other request
  REQUEST_TYPE_ASK = 1,    // the sender asks for coins ("ask")
  REQUEST_TYPE_COINS = 2,  // the sender gives coins ("coins")
};

struct STRUCT_LEADERBOARD_ENTRY {
  std::string name;
  std::string uid;  // decimal user id
  int score = 0;
};

struct STRUCT_REQUEST_ENTRY {
  std::string requestId;
  std::string fromUID;
  std::string fromName;
  REQUEST_TYPE type = REQUEST_TYPE_NONE;
};

class ZQFBUtil : public engine::Ref {
 public:
  static constexpr int kTableSize = 100;
  // A gift may be asked for or accepted again only after strictly more than this many seconds.
  static constexpr int kGiftPeriodSeconds = 21600;
  static constexpr const char* kAskTimePrefix = "FBS";
  static constexpr const char* kAcceptTimePrefix = "FBA";
  static constexpr const char* kUnknownPicture = "lb_unknown.png";
  // The network's small picture is this many pixels a side; the screens' picture windows are laid
  // out for it.
  static constexpr int kPicturePixels = 50;
  // Names are kept (and shown) cut to this many code points, the last of them an ellipsis.
  static constexpr std::size_t kMaxNameCodePoints = 24;

  static ZQFBUtil* sharedManager();
  ~ZQFBUtil() override;
  virtual bool init();

  // --- Session and posting -------------------------------------------------------------------
  bool FB_isLogined();
  // A social network is reachable at all: a host is installed (the phone's Java activity, the
  // desktop's --social circle). Without one, logging in, sharing and gifts cannot work.
  static bool hasNetwork();
  void FB_Login();
  // Marks the profile as posted (not saved here); the Java method gets the score first.
  void FB_PostToWall(long level, long score);
  void processSendScore(long score, bool thenFetch);
  void FB_SendScore(long score);
  void FB_SendAndGetScores(long score);
  void FB_GetScores();
  void FB_GetRequests();
  void FB_SendRequest(std::string uids, REQUEST_TYPE type);
  // Deletes on the network every received request from uid of the given type (duplicates
  // included), and drops them from the tables here: an ask answered is not answered again (its
  // coins sent twice) before the next fetch.
  void FB_DeleteRequests(std::string uid, REQUEST_TYPE type);
  bool isMySelf(std::string uid);

  // --- Answers of the Java side (engine thread) -----------------------------------------------
  // Reads the scores document into m_leaderboard (at most 100), adds the friends of the friend
  // list who posted no score with 0, sorts best first, raises m_isScoresLoaded and starts the
  // download of the friends' pictures. "data": [] empties the table and downloads nothing.
  void fbOnLoadedScores();
  // Reads the requests document into m_requestsAll (at most 100, as received) and m_requests
  // (of several requests of one type from one friend only the last), then raises the flag.
  void fbOnLoadedRequests();
  void fbOnLoadedFriendLists();

  // The scores load without its picture download: true when the table was replaced and pictures
  // are wanted. fbOnLoadedScores is this plus the download.
  bool FB_LoadScores(const std::string& document);
  // Appends the friends of the friend-list document not yet in the table, with score 0 (none
  // for an empty text or an answer without entries). False when the document is not a JSON
  // object: the load then keeps the earlier table and raises no flag.
  bool FB_RandomFriend();
  // Sorts, logs and raises m_isScoresLoaded.
  void FB_PostGetScores();
  void FB_PostGetRequests();

  // --- Tables (index i is the caller's to keep within the matching count) ---------------------
  std::string getLeaderboardEntryName(int i) const { return m_leaderboard[i].name; }
  std::string getLeaderboardEntryUID(int i) const { return m_leaderboard[i].uid; }
  int getLeaderboardEntryScore(int i) const { return m_leaderboard[i].score; }
  // The best score among the valid entries, 0 when there are none.
  int getLeaderboardEntryMaxScore() const;
  REQUEST_TYPE getRequestEntryType(int i) const { return m_requests[i].type; }
  std::string getRequestEntryFromName(int i) const { return m_requests[i].fromName; }
  std::string getRequestEntryFromUID(int i) const { return m_requests[i].fromUID; }

  // --- Gifts, by leaderboard index ------------------------------------------------------------
  void askGift(int i);
  // Sends coins and deletes the friend's asks, which are answered by it.
  void sendGift(int i);
  // Deletes the friend's coin requests, stamps "FBA" + uid and tells the delegate.
  void receiveGift(int i);
  void recordAskGiftTime(int i);
  bool isAllowToAsk(std::string uid);
  // A pending "ask" from uid: true. A pending "coins": true 6 hours after the last acceptance.
  // No request of that type from uid (or a type that is neither): false.
  bool isAllowToReceive(std::string uid, REQUEST_TYPE type);

  // --- Pictures -------------------------------------------------------------------------------
  // A new auto-released sprite of uid's downloaded picture ("<writable>/<uid>.jpg"), or of
  // "lb_unknown.png" when there is none, it cannot be read, or uid is not a plain decimal id.
  engine::Sprite* FB_GetProfilePicture(std::string uid);
  // Scales `picture` so that its longer side is `side` points: a picture of any size (the
  // placeholder is twice the network's) fills the window it is shown in, and no more.
  static void fitPicture(engine::Node* picture, float side);
  // The side, in points, of a window that shows the network's picture (kPicturePixels) at
  // `artScale` of the art's scale: a leaderboard row's (0.8) or a level-over card's (0.95).
  static float pictureSide(float artScale);
  // Downloads the pictures of the senders of m_requests, as a scores load does for the friends.
  void FB_DownloadReqImages();
  // Lets go of the picture download; its pictures are still fetched (PictureQueue::forget).
  void networkClose();

  PictureDownloader* m_pictureDownloader = nullptr;  // one reference held while downloading
  bool m_isScoresLoaded = false;
  bool m_isRequestsLoaded = false;
  bool m_isFriendListsLoaded = false;
  std::string m_currentUserUID;
  STRUCT_LEADERBOARD_ENTRY m_leaderboard[kTableSize];
  int m_LeaderboardCount = 0;
  STRUCT_REQUEST_ENTRY m_requests[kTableSize];
  int m_requestCount = 0;
  STRUCT_REQUEST_ENTRY m_requestsAll[kTableSize];
  int m_requestAllCount = 0;
  FBUtilDelegate* m_delegate = nullptr;  // not owned: the showing screen sets and clears it

 private:
  ZQFBUtil() = default;
  void downloadPictures(const std::string* uids, int count);
  bool isGiftPeriodOver(const std::string& prefix, const std::string& uid) const;
  void storeNow(const std::string& prefix, const std::string& uid);
};

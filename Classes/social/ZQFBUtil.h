// The game's model of the player's social circle: the session, score and wall posting, friends'
// scores and pending requests in fixed tables that the screens poll. It reaches the Java side only
// through the entry points of JavaBridge.h, so without a Java host (the desktop build) it sees no
// session and every call does nothing.
#pragma once

#include <string>

#include "engine/ref.h"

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

  static ZQFBUtil* sharedManager();
  ~ZQFBUtil() override;
  virtual bool init();

  // --- Session and posting -------------------------------------------------------------------
  bool FB_isLogined();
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
  // included); the tables here are left as they are.
  void FB_DeleteRequests(std::string uid, REQUEST_TYPE type);
  bool isMySelf(std::string uid);

  // --- Answers of the Java side (run on the engine thread) --------------------------------------
  // Each marks its answer as loaded; the showing screen polls the flags and calls its delegate
  // methods on itself.
  void fbOnLoadedScores();
  void fbOnLoadedRequests();
  void fbOnLoadedFriendLists();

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
};

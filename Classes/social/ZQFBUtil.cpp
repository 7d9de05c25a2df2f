#include "social/ZQFBUtil.h"

#include "profile/Player.h"
#include "social/JavaBridge.h"

namespace {
ZQFBUtil* gSharedFBUtil = nullptr;
}

ZQFBUtil* ZQFBUtil::sharedManager() {
  if (!gSharedFBUtil) {
    auto* util = new ZQFBUtil();
    if (!util->init()) {
      util->release();
      return nullptr;
    }
    gSharedFBUtil = util;
  }
  return gSharedFBUtil;
}

ZQFBUtil::~ZQFBUtil() {
  if (gSharedFBUtil == this) gSharedFBUtil = nullptr;
}

bool ZQFBUtil::init() {
  m_pictureDownloader = nullptr;
  m_isScoresLoaded = false;
  m_isRequestsLoaded = false;
  m_isFriendListsLoaded = false;
  m_currentUserUID.clear();
  m_LeaderboardCount = 0;
  m_requestCount = 0;
  m_requestAllCount = 0;
  m_delegate = nullptr;
  return true;
}

bool ZQFBUtil::FB_isLogined() { return facebook_IsSessionValidJNI(); }

void ZQFBUtil::FB_Login() { facebook_loginJNI(); }

void ZQFBUtil::FB_PostToWall(long level, long score) {
  Player::sharedPlayer()->isFacebookPosted = true;
  facebook_postToWallJNI(static_cast<int>(score), static_cast<int>(level));
}

void ZQFBUtil::processSendScore(long score, bool thenFetch) {
  facebook_postScoreJNI(static_cast<int>(score), thenFetch ? 1 : 0);
}

void ZQFBUtil::FB_SendScore(long score) { processSendScore(score, false); }

void ZQFBUtil::FB_SendAndGetScores(long score) {
  facebook_showFriendListsJNI();
  processSendScore(score, true);
}

void ZQFBUtil::FB_GetScores() {
  m_isScoresLoaded = false;
  facebook_showFriendListsJNI();
  facebook_showScoresJNI();
}

void ZQFBUtil::FB_GetRequests() {
  m_isRequestsLoaded = false;
  facebook_showRequestsJNI();
}

void ZQFBUtil::FB_SendRequest(std::string uids, REQUEST_TYPE type) {
  facebook_sendRequestJNI(uids.c_str(), type);
}

void ZQFBUtil::FB_DeleteRequests(std::string uid, REQUEST_TYPE type) {
  for (int i = 0; i < m_requestAllCount && i < kTableSize; ++i) {
    const STRUCT_REQUEST_ENTRY& request = m_requestsAll[i];
    if (request.fromUID == uid && request.type == type) {
      facebook_deleteRequestJNI(request.requestId.c_str());
    }
  }
}

bool ZQFBUtil::isMySelf(std::string uid) {
  m_currentUserUID = facebook_getCurrentUserUIDJNI();
  return m_currentUserUID == uid;
}

void ZQFBUtil::fbOnLoadedScores() { m_isScoresLoaded = true; }

void ZQFBUtil::fbOnLoadedRequests() { m_isRequestsLoaded = true; }

void ZQFBUtil::fbOnLoadedFriendLists() { m_isFriendListsLoaded = true; }

/*
 * Turns the answers held by the Java side into the leaderboard and request tables the screens
 * read, and keeps the gift timers and friend pictures that go with them. The FB_Get... calls only
 * ask; when an answer is ready, the matching fbOnLoaded... method fetches its text, parses it
 * through SocialDocuments, fills a table and raises a loaded flag. A friend list is merged in only
 * while scores are being loaded, so it is asked for ahead of them. Tables are fixed arrays with a
 * count beside them, and entries past the count mean nothing. One PictureDownloader at most is
 * held at a time.
 */
#include "social/ZQFBUtil.h"

#include "social/JavaHost.h"

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <utility>
#include <vector>

#include "ZQFramework.x5/ZQStorage.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/utf8.h"
#include "profile/Player.h"
#include "social/FBUtilDelegate.h"
#include "social/JavaBridge.h"
#include "social/PictureDownloader.h"
#include "social/SocialDocuments.h"

namespace {

// Keeps the reference that new gave sharedManager(). The destructor clears it, so a later
// sharedManager() builds a fresh object instead of returning a dead one.
ZQFBUtil* gSharedFBUtil = nullptr;

void logRequest(const STRUCT_REQUEST_ENTRY& r) {
  engine::log("Req_id %s Name %s ID %s Type %d", r.requestId.c_str(), r.fromName.c_str(),
              r.fromUID.c_str(), static_cast<int>(r.type));
}

// The answer as the Java side handed it over, its first kLoggedAnswerCodePoints at most: an answer
// of megabytes is not copied into the log whole.
constexpr std::size_t kLoggedAnswerCodePoints = 4096;
void logAnswer(const std::string& document) {
  engine::log("string from Java: %s", engine::ellipsize(document, kLoggedAnswerCodePoints).c_str());
}

// The writable folder without its trailing slash, as pictures are named "<folder>/<uid>.jpg".
std::string pictureFolder() {
  // "/data/files//" becomes "/data/files", while a lone "/" is kept, since an empty folder name
  // would be no folder at all.
  std::string folder = engine::FileUtils::sharedFileUtils()->getWritablePath();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

ZQFBUtil* ZQFBUtil::sharedManager() {
  if (!gSharedFBUtil) {
    auto* util = new ZQFBUtil();
    // The global is set only after init() succeeds, so a failed object is released without ever
    // being visible, and the next call tries again.
    if (!util->init()) {
      util->release();
      return nullptr;
    }
    gSharedFBUtil = util;
  }
  return gSharedFBUtil;
}

ZQFBUtil::~ZQFBUtil() {
  networkClose();
  if (gSharedFBUtil == this) gSharedFBUtil = nullptr;
}

// Puts the object back to its empty state, dropping any download still held. The delegate is
// cleared too, so it has to be set after this has run.
bool ZQFBUtil::init() {
  networkClose();
  m_isScoresLoaded = false;
  m_isRequestsLoaded = false;
  m_isFriendListsLoaded = false;
  m_currentUserUID.clear();
  for (STRUCT_LEADERBOARD_ENTRY& entry : m_leaderboard) entry = STRUCT_LEADERBOARD_ENTRY();
  for (STRUCT_REQUEST_ENTRY& entry : m_requests) entry = STRUCT_REQUEST_ENTRY();
  for (STRUCT_REQUEST_ENTRY& entry : m_requestsAll) entry = STRUCT_REQUEST_ENTRY();
  m_LeaderboardCount = 0;
  m_requestCount = 0;
  m_requestAllCount = 0;
  m_delegate = nullptr;
  return true;
}

bool ZQFBUtil::FB_isLogined() { return facebook_IsSessionValidJNI(); }

// Tells only whether a Java host is installed; no connection is tried.
bool ZQFBUtil::hasNetwork() { return JavaHost::installed() != nullptr; }

void ZQFBUtil::FB_Login() { facebook_loginJNI(); }

// The arguments change places on the way: this method takes the level first, the Java call takes
// the score first.
void ZQFBUtil::FB_PostToWall(long level, long score) {
  Player::sharedPlayer()->isFacebookPosted = true;
  facebook_postToWallJNI(static_cast<int>(score), static_cast<int>(level));
}

// With thenFetch the Java side is passed 1 instead of 0; both public senders go through here and
// differ only in that flag.
void ZQFBUtil::processSendScore(long score, bool thenFetch) {
  facebook_postScoreJNI(static_cast<int>(score), thenFetch ? 1 : 0);
}

void ZQFBUtil::FB_SendScore(long score) { processSendScore(score, false); }

// The friend list is requested first because FB_RandomFriend() takes whatever list is there when
// the scores are loaded. m_isScoresLoaded is not lowered here, unlike in FB_GetScores(), so an
// earlier table stays on offer meanwhile.
void ZQFBUtil::FB_SendAndGetScores(long score) {
  facebook_showFriendListsJNI();
  processSendScore(score, true);
}

void ZQFBUtil::FB_GetScores() {
  m_isScoresLoaded = false;
  facebook_showFriendListsJNI();
  facebook_showScoresJNI();
}

// The flag goes down before asking and comes up again only once a readable answer is in the
// tables, so a screen can wait on it.
void ZQFBUtil::FB_GetRequests() {
  m_isRequestsLoaded = false;
  facebook_showRequestsJNI();
}

void ZQFBUtil::FB_SendRequest(std::string uids, REQUEST_TYPE type) {
  facebook_sendRequestJNI(uids.c_str(), type);
}

// Removes the requests of one type from one sender, on the Java side and in both tables. The uid
// is a copy, so a caller may pass a table entry's own fromUID although the entries move below.
void ZQFBUtil::FB_DeleteRequests(std::string uid, REQUEST_TYPE type) {
  // Goes through m_requestsAll because it still holds the repeats that m_requests leaves out; each
  // has its own request id to delete. This must come before the tables are compacted, which loses
  // those ids.
  for (int i = 0; i < m_requestAllCount && i < kTableSize; ++i) {
    const STRUCT_REQUEST_ENTRY& request = m_requestsAll[i];
    if (request.fromUID == uid && request.type == type) {
      facebook_deleteRequestJNI(request.requestId.c_str());
    }
  }
  const auto gone = [&](const STRUCT_REQUEST_ENTRY& r) { return r.fromUID == uid && r.type == type; };
  // Compacts a table in place, keeping its order. With A-ask, B-ask, A-coins and A's asks removed,
  // B-ask moves to slot 0, A-coins to slot 1, slot 2 is blanked and the count becomes 2.
  auto keep = [&](STRUCT_REQUEST_ENTRY* table, int& count) {
    int kept = 0;
    for (int i = 0; i < count && i < kTableSize; ++i) {
      if (!gone(table[i])) table[kept++] = table[i];
    }
    for (int i = kept; i < count && i < kTableSize; ++i) table[i] = STRUCT_REQUEST_ENTRY();
    count = kept;
  };
  keep(m_requestsAll, m_requestAllCount);
  keep(m_requests, m_requestCount);
}

// Asks the Java side on each call and refreshes m_currentUserUID, so a change of account is
// noticed.
bool ZQFBUtil::isMySelf(std::string uid) {
  m_currentUserUID = facebook_getCurrentUserUIDJNI();
  return m_currentUserUID == uid;
}

// --- Scores -------------------------------------------------------------------------------------

void ZQFBUtil::fbOnLoadedScores() {
  engine::log("fbOnLoadedScores");
  const std::string document = facebook_getScoresResponseJNI();
  logAnswer(document);
  // False covers an unreadable answer and also a valid one with no entries; in neither case are
  // pictures requested.
  if (!FB_LoadScores(document)) return;
  std::string uids[kTableSize];
  for (int i = 0; i < m_LeaderboardCount; ++i) uids[i] = m_leaderboard[i].uid;
  downloadPictures(uids, m_LeaderboardCount);
}

// Returns true only when a new, sorted table is in place. An empty "data" array still counts as
// loaded: it empties the table and raises the flag, but returns false.
bool ZQFBUtil::FB_LoadScores(const std::string& document) {
  std::optional<Json::Value> data = SocialDocuments::dataArray(document, "scores");
  if (!data) return false;
  if (data->empty()) {
    m_LeaderboardCount = 0;
    m_isScoresLoaded = true;
    return false;
  }
  // Kept until the load is through: a friend list that cannot be read leaves the earlier table
  // (which a flag from an earlier fetch may still offer to the screens) as it was.
  std::vector<STRUCT_LEADERBOARD_ENTRY> earlier(m_leaderboard, m_leaderboard + kTableSize);
  const int earlierCount = m_LeaderboardCount;
  m_LeaderboardCount = 0;
  // Skipped elements take no slot, so i, the position in the document used for logging, can run
  // ahead of the count. Reading stops when the table is full.
  for (Json::ArrayIndex i = 0; i < data->size() && m_LeaderboardCount < kTableSize; ++i) {
    if (auto entry = SocialDocuments::scoreEntry((*data)[i], static_cast<int>(i))) {
      m_leaderboard[m_LeaderboardCount++] = std::move(*entry);
    }
  }
  if (!FB_RandomFriend()) {
    std::move(earlier.begin(), earlier.end(), m_leaderboard);
    m_LeaderboardCount = earlierCount;
    return false;
  }
  FB_PostGetScores();
  return true;
}

// Appends friends who are not in the table yet, each with score 0. With scores for 11 and 12 and a
// friend list of 12 and 13, only 13 is added. The search includes entries just appended, so a
// friend listed twice is added once.
bool ZQFBUtil::FB_RandomFriend() {
  const std::string document = facebook_getFriendListsResponseJNI();
  // No friend list yet (its answer has not arrived): the scores stand without the friends who
  // posted none. A list that came but cannot be read stops the load.
  if (document.empty()) return true;
  std::optional<Json::Value> data = SocialDocuments::dataArray(document, "friend list");
  if (!data) return false;
  for (Json::ArrayIndex i = 0; i < data->size() && m_LeaderboardCount < kTableSize; ++i) {
    std::optional<STRUCT_LEADERBOARD_ENTRY> friendEntry =
        SocialDocuments::friendEntry((*data)[i], static_cast<int>(i));
    if (!friendEntry) continue;
    bool listed = false;
    for (int j = 0; j < m_LeaderboardCount && !listed; ++j) {
      listed = m_leaderboard[j].uid == friendEntry->uid;
    }
    if (!listed) m_leaderboard[m_LeaderboardCount++] = std::move(*friendEntry);
  }
  return true;
}

// Sorts and logs the merged table; the flag is raised last, when the order is final.
void ZQFBUtil::FB_PostGetScores() {
  // Exchange sort, best first; equal scores are never swapped.
  for (int i = 0; i < m_LeaderboardCount; ++i) {
    for (int j = i + 1; j < m_LeaderboardCount; ++j) {
      if (m_leaderboard[i].score < m_leaderboard[j].score) {
        std::swap(m_leaderboard[i], m_leaderboard[j]);
      }
    }
  }
  engine::log("m_LeaderboardCount %d", m_LeaderboardCount);
  for (int i = 0; i < m_LeaderboardCount; ++i) {
    const STRUCT_LEADERBOARD_ENTRY& e = m_leaderboard[i];
    engine::log("Name %s ID %s Score %d", e.name.c_str(), e.uid.c_str(), e.score);
  }
  m_isScoresLoaded = true;
}

int ZQFBUtil::getLeaderboardEntryMaxScore() const {
  int best = 0;
  for (int i = 0; i < m_LeaderboardCount; ++i) {
    // Taking the first score unconditionally makes negative scores work: -5 and -3 give -3, not 0.
    // An empty table gives 0.
    if (i == 0 || m_leaderboard[i].score > best) best = m_leaderboard[i].score;
  }
  return best;
}

// --- Requests -----------------------------------------------------------------------------------

void ZQFBUtil::fbOnLoadedRequests() {
  engine::log("fbOnLoadedRequests");
  const std::string document = facebook_getRequestsResponseJNI();
  logAnswer(document);
  std::optional<Json::Value> data = SocialDocuments::dataArray(document, "requests");
  // An unreadable answer leaves both tables as they were.
  if (!data) return;
  if (data->empty()) {
    m_requestAllCount = 0;
    m_requestCount = 0;
    m_isRequestsLoaded = true;
    return;
  }
  m_requestAllCount = 0;
  for (Json::ArrayIndex i = 0; i < data->size() && m_requestAllCount < kTableSize; ++i) {
    if (auto entry = SocialDocuments::requestEntry((*data)[i], static_cast<int>(i))) {
      m_requestsAll[m_requestAllCount++] = std::move(*entry);
    }
  }
  engine::log("m_requestAllCount %d", m_requestAllCount);
  for (int i = 0; i < m_requestAllCount; ++i) logRequest(m_requestsAll[i]);
  FB_PostGetRequests();
}

void ZQFBUtil::FB_PostGetRequests() {
  // Of several requests of one type from one friend, only the last one received is kept.
  m_requestCount = 0;
  // From A-ask r1, B-ask r2, A-ask r3, entry r1 is dropped because r3 matches it later on, leaving
  // r2 and r3 in their received order.
  for (int i = 0; i < m_requestAllCount; ++i) {
    bool later = false;
    for (int j = i + 1; j < m_requestAllCount && !later; ++j) {
      later = m_requestsAll[j].fromUID == m_requestsAll[i].fromUID &&
              m_requestsAll[j].type == m_requestsAll[i].type;
    }
    if (!later) m_requests[m_requestCount++] = m_requestsAll[i];
  }
  engine::log("m_requestCount %d", m_requestCount);
  for (int i = 0; i < m_requestCount; ++i) logRequest(m_requests[i]);
  m_isRequestsLoaded = true;
}

// Only notes the arrival; the list itself is read by FB_RandomFriend() at the next load of scores.
void ZQFBUtil::fbOnLoadedFriendLists() { m_isFriendListsLoaded = true; }

// --- Gifts --------------------------------------------------------------------------------------

void ZQFBUtil::askGift(int i) { FB_SendRequest(m_leaderboard[i].uid, REQUEST_TYPE_ASK); }

// The coins answer the friend's ask, so those asks are deleted and isAllowToReceive() stops
// reporting them. Here and in the other gift methods, i is an index into the leaderboard and must
// be below m_LeaderboardCount.
void ZQFBUtil::sendGift(int i) {
  const std::string uid = m_leaderboard[i].uid;
  FB_SendRequest(uid, REQUEST_TYPE_COINS);
  FB_DeleteRequests(uid, REQUEST_TYPE_ASK);
}

void ZQFBUtil::receiveGift(int i) {
  const std::string uid = m_leaderboard[i].uid;
  FB_DeleteRequests(uid, REQUEST_TYPE_COINS);
  storeNow(kAcceptTimePrefix, uid);
  // Told last, so a delegate that queries isAllowToReceive() already sees the request gone and the
  // time stored.
  if (m_delegate) m_delegate->onReceiveSuccess();
}

// askGift() stores no time itself; without this call isAllowToAsk() would not learn of the ask.
void ZQFBUtil::recordAskGiftTime(int i) { storeNow(kAskTimePrefix, m_leaderboard[i].uid); }

bool ZQFBUtil::isAllowToAsk(std::string uid) { return isGiftPeriodOver(kAskTimePrefix, uid); }

// A pending ask is enough by itself, while pending coins also need the gift period since the last
// accepted gift to be over. Without a matching request the answer is false.
bool ZQFBUtil::isAllowToReceive(std::string uid, REQUEST_TYPE type) {
  for (int i = 0; i < m_requestCount; ++i) {
    const STRUCT_REQUEST_ENTRY& request = m_requests[i];
    if (request.fromUID != uid || request.type != type) continue;
    if (type == REQUEST_TYPE_ASK) return true;
    if (type == REQUEST_TYPE_COINS) return isGiftPeriodOver(kAcceptTimePrefix, uid);
  }
  return false;
}

void ZQFBUtil::storeNow(const std::string& prefix, const std::string& uid) {
  ZQStorage::sharedManager()->setIntForKey(static_cast<int>(Player::now()), uid, prefix);
}

bool ZQFBUtil::isGiftPeriodOver(const std::string& prefix, const std::string& uid) const {
  // Signed 32-bit seconds, as stored; the difference in 64 bits, so a damaged stamp cannot
  // overflow it.
  const std::int64_t now = static_cast<std::int32_t>(Player::now());
  const std::int64_t then = ZQStorage::sharedManager()->getIntForKey(uid, prefix);
  // Strictly greater: at exactly kGiftPeriodSeconds the period still runs. A stamp of -2000000000
  // against a now of 2000000000 gives 4000000000, which 32 bits could not hold.
  return now - then > kGiftPeriodSeconds;
}

// --- Pictures -----------------------------------------------------------------------------------

engine::Sprite* ZQFBUtil::FB_GetProfilePicture(std::string uid) {
  // Checked before the id becomes part of a path, so an id with slashes or dots cannot name
  // another file.
  if (!PictureDownloader::isPlainDecimalId(uid)) {
    engine::log("ZQFBUtil: \"%s\" is not a plain decimal user id; showing %s", uid.c_str(),
                kUnknownPicture);
    return engine::Sprite::create(kUnknownPicture);
  }
  const std::string path = pictureFolder() + "/" + uid + ".jpg";
  // Opened only to see whether it exists: a picture not downloaded yet gives the placeholder
  // silently, and only a file that fails to load is logged.
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    std::fclose(file);
    // Read afresh each time, never from the texture cache: a new download replaces the file
    // under the same name.
    if (engine::Texture* texture = engine::Texture::createWithImageFile(path)) {
      if (engine::Sprite* picture = engine::Sprite::createWithTexture(texture)) return picture;
    }
    engine::log("ZQFBUtil: the picture of %s cannot be shown; showing %s", uid.c_str(),
                kUnknownPicture);
  }
  return engine::Sprite::create(kUnknownPicture);
}

void ZQFBUtil::fitPicture(engine::Node* picture, float side) {
  const engine::Size size = picture->getContentSize();
  const float longest = std::max(size.width, size.height);
  // A 200 by 100 picture with side 50 is scaled by 0.25 to 50 by 25. One of zero size keeps its
  // scale, avoiding a division by zero.
  if (longest > 0) picture->setScale(side / longest);
}

float ZQFBUtil::pictureSide(float artScale) {
  return ZQUtilMgr->_ZQscaleRaw(artScale) * kPicturePixels /
         engine::Director::sharedDirector()->getContentScaleFactor();
}

void ZQFBUtil::FB_DownloadReqImages() {
  std::string uids[kTableSize];
  for (int i = 0; i < m_requestCount; ++i) uids[i] = m_requests[i].fromUID;
  downloadPictures(uids, m_requestCount);
}

void ZQFBUtil::downloadPictures(const std::string* uids, int count) {
  const std::string folder = pictureFolder();
  // The same friends again while their pictures are still coming: the download under way serves.
  PictureDownloader* current = m_pictureDownloader;
  // The ids must match in number and order; the same friends in another order start a new
  // download.
  if (current && !current->completed() && current->directory() == folder &&
      std::equal(current->uids().begin(), current->uids().end(), uids,
                 uids + std::clamp(count, 0, PictureDownloader::kMaxPictures))) {
    return;
  }
  // The new download is queued before the old one is let go, so pictures both want stay queued.
  PictureDownloader* next = PictureDownloader::loadFacebookPicture(folder.c_str(), uids, count);
  // Takes this object's own reference, which networkClose() gives back later.
  next->retain();
  networkClose();
  m_pictureDownloader = next;
}

// Can be called repeatedly, as the pointer is null after the first call.
void ZQFBUtil::networkClose() {
  if (m_pictureDownloader) m_pictureDownloader->release();
  m_pictureDownloader = nullptr;
}

// Fuzzes the three documents the Java side hands the social model: the input is the scores, the
// friend-list and the requests documents separated by NUL bytes. Each is loaded as the Java
// callbacks load it (the scores without their picture download); the tables must stay within
// 100 entries, sorted best first, with one request per friend and type. Must never crash, hang or
// trip a sanitizer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "social/JavaHost.h"
#include "social/ZQFBUtil.h"

namespace {

class DocumentHost : public JavaHost {
 public:
  bool callBool(const char*, const char*) override { return true; }
  void callVoid(const char*, const char*, const int*, int, const char* const*, int) override {}
  std::string callString(const char* method, const char*) override {
    const std::string name = method;
    if (name == "facebook_getScoresResponse") return scores;
    if (name == "facebook_getFriendListsResponse") return friends;
    if (name == "facebook_getRequestsResponse") return requests;
    return "";
  }
  std::string scores, friends, requests;
};

void check(bool holds) {
  if (!holds) std::abort();
}

void checkTables(ZQFBUtil* fb) {
  check(fb->m_LeaderboardCount >= 0 && fb->m_LeaderboardCount <= ZQFBUtil::kTableSize);
  for (int i = 1; i < fb->m_LeaderboardCount; ++i) {
    check(fb->getLeaderboardEntryScore(i - 1) >= fb->getLeaderboardEntryScore(i));
  }
  if (fb->m_LeaderboardCount > 0) {
    check(fb->getLeaderboardEntryMaxScore() == fb->getLeaderboardEntryScore(0));
  }
  check(fb->m_requestAllCount >= 0 && fb->m_requestAllCount <= ZQFBUtil::kTableSize);
  check(fb->m_requestCount >= 0 && fb->m_requestCount <= fb->m_requestAllCount);
  for (int i = 0; i < fb->m_requestCount; ++i) {
    const STRUCT_REQUEST_ENTRY& r = fb->m_requests[i];
    check(r.type >= REQUEST_TYPE_NONE && r.type <= REQUEST_TYPE_COINS);
    for (int j = i + 1; j < fb->m_requestCount; ++j) {
      check(fb->m_requests[j].fromUID != r.fromUID || fb->m_requests[j].type != r.type);
    }
    (void)fb->isAllowToReceive(r.fromUID, r.type);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static DocumentHost host;
  JavaHost::install(&host);
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string* parts[] = {&host.scores, &host.friends, &host.requests};
  size_t start = 0;
  for (std::string* part : parts) {
    const size_t end = std::min(input.find('\0', start), input.size());
    *part = start < input.size() ? input.substr(start, end - start) : std::string();
    start = end + 1;
  }
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  fb->init();
  fb->FB_LoadScores(host.scores);
  fb->fbOnLoadedRequests();
  checkTables(fb);
  return 0;
}

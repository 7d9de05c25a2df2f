// The social model: the three documents as the Java side hands them over, the friend merge and
// sort, the request de-duplication, the 6-hour gift rules and the friends' pictures.
#include "social/ZQFBUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ZQFramework.x5/ZQStorage.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "social/FBUtilDelegate.h"
#include "social_fixture.h"
#include "support/log_capture.h"

namespace social_test {
namespace {

// These three names select which document answer() replaces. A test sets the texts first and then
// calls the load: fbOnLoadedScores() takes in both the scores and the friend list,
// fbOnLoadedRequests() the requests. An answer stays in place for later loads until the test sets
// another.
constexpr const char* kScores = "facebook_getScoresResponse";
constexpr const char* kFriends = "facebook_getFriendListsResponse";
constexpr const char* kRequests = "facebook_getRequestsResponse";

// The pieces are pasted in without escaping, so a name holding a quote or backslash would break
// the JSON. The id goes in as quoted text, unlike the bare number of friendOf().
std::string score(const std::string& name, const std::string& id, int points) {
  return R"({"user": {"name": ")" + name + R"(", "id": ")" + id + R"("}, "score": )" +
         std::to_string(points) + "}";
}
// The uid is written without quotes and must therefore be digits. A quoted uid is a different
// case, which the friend list reader rejects as not a whole number.
std::string friendOf(const std::string& name, const std::string& uid) {
  return R"({"name": ")" + name + R"(", "uid": )" + uid + "}";
}
// The sender's name is derived from the id, so request("r1", "11", "coins") comes from "F11". The
// word decides the type: "ask" reads as 1, "coins" as 2 and another word such as "gift" as 0.
std::string request(const std::string& id, const std::string& fromId, const std::string& word) {
  return R"({"id": ")" + id + R"(", "from": {"name": "F)" + fromId + R"(", "id": ")" + fromId +
         R"("}, "data": ")" + word + R"("})";
}
// The separator goes before each element but the first, so one element gets no comma and an empty
// vector gives a valid empty array.
std::string document(const std::vector<std::string>& elements) {
  std::string text = "{\"data\": [";
  for (size_t i = 0; i < elements.size(); ++i) text += (i ? ", " : "") + elements[i];
  return text + "]}";
}

class ZQFBUtilTest : public SocialTest {
 protected:
  // Each row becomes one "name uid score" text, so a single comparison covers content, order and
  // count, and a failure prints the whole table.
  std::vector<std::string> leaderboard() const {
    std::vector<std::string> rows;
    for (int i = 0; i < fb->m_LeaderboardCount; ++i) {
      rows.push_back(fb->getLeaderboardEntryName(i) + " " + fb->getLeaderboardEntryUID(i) + " " +
                     std::to_string(fb->getLeaderboardEntryScore(i)));
    }
    return rows;
  }
};

TEST_F(ZQFBUtilTest, EmptyScoresMarkTheListLoadedAndStartNoDownload) {
  fb->m_LeaderboardCount = 3;  // from an earlier fetch
  answer(kScores, R"({"data": []})");
  // Bob is a valid friend, yet the count must end at 0: without any scores the friend list is not
  // merged in.
  answer(kFriends, document({friendOf("Bob", "13")}));
  LogCapture log;
  fb->fbOnLoadedScores();
  EXPECT_TRUE(fb->m_isScoresLoaded);
  EXPECT_EQ(fb->m_LeaderboardCount, 0);
  EXPECT_EQ(fb->m_pictureDownloader, nullptr);
  EXPECT_EQ(fb->getLeaderboardEntryMaxScore(), 0);
  EXPECT_TRUE(log.contains("fbOnLoadedScores"));
  EXPECT_TRUE(log.contains(R"(string from Java: {"data": []})"));
}

// Four scores and three friends make six rows, because uid 13 is in both documents. The row from
// the scores wins, so Bob keeps his name and his 50 points and "Bob again" is dropped.
TEST_F(ZQFBUtilTest, FriendsMergeOnceWithThePostedScoreAndSortBestFirst) {
  answer(kScores, document({score("Ann", "11", 900), score("Bob", "13", 50),
                            score("Cy", "15", 900), score("Neg", "19", -5)}));
  // The last uid is above 2^53. Read through a double it would round to 1000000000000000000 and
  // name another user, so the reader has to keep it as a 64-bit integer.
  answer(kFriends, document({friendOf("Bob again", "13"), friendOf("Dee", "17"),
                             friendOf("Big", "1000000000000000017")}));
  LogCapture log;
  fb->fbOnLoadedScores();
  ASSERT_TRUE(fb->m_isScoresLoaded);
  // Equal scores keep their order; friends without a score come in with 0, below every positive.
  const std::vector<std::string> expected = {"Ann 11 900", "Cy 15 900", "Bob 13 50", "Dee 17 0",
                                             "Big 1000000000000000017 0", "Neg 19 -5"};
  EXPECT_EQ(leaderboard(), expected);
  EXPECT_EQ(fb->getLeaderboardEntryMaxScore(), 900);
  EXPECT_TRUE(log.contains("m_LeaderboardCount 6"));
  EXPECT_TRUE(log.contains("Name Cy ID 15 Score 900"));
  // The pictures of all six are being fetched, in list order.
  ASSERT_NE(fb->m_pictureDownloader, nullptr);
  const std::vector<std::string> uids = {"11", "15", "13", "17", "1000000000000000017", "19"};
  EXPECT_EQ(fb->m_pictureDownloader->uids(), uids);
}

TEST_F(ZQFBUtilTest, TablesHoldAHundredEntriesAtMost) {
  // Ids from 1000 up: the picture server answers all of them with a JPEG.
  std::vector<std::string> many, friends, requests;
  // Scores rise with the index, P0 with 1 up to P129 with 130. That makes the order of steps
  // visible: cutting to 100 before sorting puts P99 on top, sorting first would put P129 there.
  for (int i = 0; i < 130; ++i) {
    many.push_back(score("P" + std::to_string(i), std::to_string(1000 + i), i + 1));
  }
  // These ids start at 1500, clear of the score ids 1000 to 1129, so no friend is dropped as a
  // duplicate and only the size limit decides who gets in.
  for (int i = 0; i < 60; ++i) friends.push_back(friendOf("F", std::to_string(1500 + i)));
  // Every request has its own sender, so de-duplication removes none and both counts must stop at
  // 100.
  for (int i = 0; i < 120; ++i) {
    requests.push_back(request("r" + std::to_string(i), std::to_string(i), "ask"));
  }
  answer(kScores, document(many));
  answer(kFriends, document(friends));
  fb->fbOnLoadedScores();
  EXPECT_EQ(fb->m_LeaderboardCount, 100);
  EXPECT_EQ(fb->getLeaderboardEntryName(0), "P99");  // the first 100, then sorted
  EXPECT_EQ(fb->m_pictureDownloader->uids().size(), 100u);
  ASSERT_TRUE(downloadDone());

  // 60 scores leave room for the first 40 of the 60 friends.
  many.resize(60);
  answer(kScores, document(many));
  fb->fbOnLoadedScores();
  ASSERT_EQ(fb->m_LeaderboardCount, 100);
  std::vector<std::string> uids = fb->m_pictureDownloader->uids();
  // All ids have four digits, so sorting them as text is also numeric order. Index 59 is then the
  // last score id, index 60 the first friend, and the end is 1500 + 39.
  std::sort(uids.begin(), uids.end());
  EXPECT_EQ(uids.front(), "1000");
  EXPECT_EQ(uids[59], "1059");
  EXPECT_EQ(uids[60], "1500");
  EXPECT_EQ(uids.back(), "1539");
  ASSERT_TRUE(downloadDone());

  answer(kRequests, document(requests));
  fb->fbOnLoadedRequests();
  EXPECT_EQ(fb->m_requestAllCount, 100);
  EXPECT_EQ(fb->m_requestCount, 100);
}

TEST_F(ZQFBUtilTest, UnreadableDocumentsChangeNothingAndSayWhy) {
  struct Case {
    std::string text;
    const char* logged;
  };
  // The 5000 nested arrays are balanced, yet they must be refused as invalid instead of being
  // followed to any depth. The last two texts are valid JSON whose root is not an object, which
  // gets a message of its own.
  const std::vector<Case> cases = {
      {"", "the scores document is empty"},
      {"{\"data\": [", "the scores document is not valid JSON"},
      {std::string(5000, '[') + std::string(5000, ']'), "the scores document is not valid JSON"},
      {"[1, 2]", "the scores document is not a JSON object"},
      {"\"data\"", "the scores document is not a JSON object"},
  };
  // One row from before shows that a failed load leaves the table alone: the count must still be 1
  // afterwards, not 0.
  fb->m_leaderboard[0] = {"Ann", "11", 9};
  fb->m_LeaderboardCount = 1;
  for (const Case& c : cases) {
    // The trace is cut because one of the texts is 10000 characters long.
    SCOPED_TRACE(c.text.substr(0, 40));
    answer(kScores, c.text);
    LogCapture log;
    fb->fbOnLoadedScores();
    EXPECT_FALSE(fb->m_isScoresLoaded);
    EXPECT_EQ(fb->m_LeaderboardCount, 1);
    EXPECT_TRUE(log.containsText(c.logged)) << log.all();
    EXPECT_EQ(fb->m_pictureDownloader, nullptr);

    answer(kRequests, c.text);
    fb->fbOnLoadedRequests();
    EXPECT_FALSE(fb->m_isRequestsLoaded);
  }
}

// Unlike an unreadable document, a JSON object without a "data" array counts as an answer with no
// entries: it empties the table and raises the loaded flag, so a waiting screen can go on.
TEST_F(ZQFBUtilTest, AnAnswerWithoutEntriesIsAnEmptyTableThatEndsTheWait) {
  struct Case {
    std::string text;
    const char* logged;
  };
  // The error may be a plain text, logged as it is, or an object, of which the "message" is
  // logged.
  const std::vector<Case> cases = {
      {R"({"error": "expired"})", "has no \"data\" array (error: expired); read as no entries"},
      {R"({"error": {"message": "Session has expired", "type": "OAuthException", "code": 190}})",
       "(error: Session has expired)"},
      {R"({"data": null})", "read as no entries"},
      {R"({"data": {"user": 1}})", "read as no entries"},
      {"{}", "read as no entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    fb->m_leaderboard[0] = {"Ann", "11", 9};  // from an earlier fetch
    fb->m_LeaderboardCount = 1;
    // The load of the previous round left the flag up, so it is lowered here; otherwise the check
    // below would pass without this load doing anything.
    fb->m_isScoresLoaded = false;
    answer(kScores, c.text);
    answer(kFriends, document({friendOf("Bob", "13")}));
    LogCapture log;
    fb->fbOnLoadedScores();
    EXPECT_TRUE(fb->m_isScoresLoaded) << "the leaderboard stops waiting";
    EXPECT_EQ(fb->m_LeaderboardCount, 0);
    EXPECT_TRUE(log.containsText(c.logged)) << log.all();

    // As a friend list it adds nobody, and the scores stand.
    fb->m_isScoresLoaded = false;
    answer(kScores, document({score("Ann", "11", 900)}));
    answer(kFriends, c.text);
    fb->fbOnLoadedScores();
    EXPECT_TRUE(fb->m_isScoresLoaded);
    EXPECT_EQ(leaderboard(), std::vector<std::string>{"Ann 11 900"});

    // Both counts start at 1 so that the zeros below can come only from the load.
    fb->m_requestAllCount = fb->m_requestCount = 1;
    fb->m_isRequestsLoaded = false;
    answer(kRequests, c.text);
    fb->fbOnLoadedRequests();
    EXPECT_TRUE(fb->m_isRequestsLoaded);
    EXPECT_EQ(fb->m_requestCount, 0);
    EXPECT_EQ(fb->m_requestAllCount, 0);
  }
}

TEST_F(ZQFBUtilTest, AnAnswerOfMegabytesIsLoggedCutAndItsNamesKeptCut) {
  answer(kScores, document({score(std::string(4 * 1024 * 1024, 'n'), "11", 5)}));
  LogCapture log;
  fb->fbOnLoadedScores();
  ASSERT_TRUE(fb->m_isScoresLoaded);
  // size() counts bytes, so the name of 4194304 letters ends up as 26 bytes.
  EXPECT_EQ(fb->getLeaderboardEntryName(0).size(), 23u + 3u);  // 23 letters and the ellipsis
  // The limit applies to every logged line, so neither the document nor the long name may reach
  // the log uncut. The next check makes sure that the start of the document is still there.
  for (const std::string& line : log.lines) EXPECT_LT(line.size(), 20000u) << line.substr(0, 60);
  EXPECT_TRUE(log.has({"string from Java: {\"data\": [{\"user\": {\"name\": \"nnn"}));
}

TEST_F(ZQFBUtilTest, EntriesOfTheWrongShapeReadAsTheirDefaults) {
  // Each entry fails in its own way. The 5 is skipped; a "user" that is text leaves name and id at
  // their defaults, and the text "12" is no score; 1e12 exceeds 32 bits and reads as 0, while the
  // numeric id 12 is accepted; 7.9 is cut to 7; true counts as 1. The comment inside the JSON is
  // tolerated.
  answer(kScores, R"({"data": [5, {"user": "Ann", "score": "12"},
      {"user": {"name": {"first": "x"}, "id": 12}, "score": 1e12},
      {"score": 7.9}, /* a comment */ {"user": {"name": "Eve", "id": "21"}, "score": true}]})");
  // A friend needs a whole-number uid to be added, so the quoted "31" and 3.5 are left out and
  // only "Ok" joins the list.
  answer(kFriends, R"({"data": [{"name": "Odd", "uid": "31"}, {"name": "Half", "uid": 3.5},
      {"name": "Ok", "uid": 33}, "x"]})");
  LogCapture log;
  fb->fbOnLoadedScores();
  ASSERT_TRUE(fb->m_isScoresLoaded);
  // Sorting gives 7, then 1, then the three zeros in order of arrival: entries 1 and 2 of the
  // scores, then the friend. The two rows with id 0 both stay, so score entries are not merged
  // with each other.
  const std::vector<std::string> expected = {"unknown 0 7", "Eve 21 1", "unknown 0 0",
                                             "unknown 12 0", "Ok 33 0"};
  EXPECT_EQ(leaderboard(), expected);
  EXPECT_TRUE(log.containsText("scores entry 0 is not an object; skipped"));
  EXPECT_TRUE(log.containsText("scores entry 1: \"user\" is not an object"));
  EXPECT_TRUE(log.containsText("scores entry 2: \"name\" is not a text"));
  EXPECT_TRUE(log.containsText("scores entry 2: \"score\" is not a 32-bit number"));
  EXPECT_TRUE(log.containsText("friend list entry 0: \"uid\" is not a 64-bit whole number"));
  EXPECT_TRUE(log.containsText("friend list entry 1: \"uid\" is not a 64-bit whole number"));
  EXPECT_TRUE(log.containsText("friend list entry 3 is not an object"));
}

TEST_F(ZQFBUtilTest, AFriendListNotYetArrivedLeavesTheScoresAndABrokenOneChangesNothing) {
  answer(kScores, document({score("Ann", "11", 900)}));
  fb->fbOnLoadedScores();  // no friend list answer yet
  EXPECT_TRUE(fb->m_isScoresLoaded);
  EXPECT_EQ(leaderboard(), std::vector<std::string>{"Ann 11 900"});
  ASSERT_TRUE(downloadDone());

  // The earlier list stays whole: its flag is still up and a screen may show it.
  fb->networkClose();
  // These scores are valid by themselves, yet Bob and Cy must not appear: the load replaces the
  // table only when the friend list can be read too.
  answer(kScores, document({score("Bob", "13", 10), score("Cy", "15", 20)}));
  answer(kFriends, "{\"data\": [{");
  fb->fbOnLoadedScores();
  EXPECT_TRUE(fb->m_isScoresLoaded);
  EXPECT_EQ(leaderboard(), std::vector<std::string>{"Ann 11 900"});
  EXPECT_EQ(fb->m_pictureDownloader, nullptr);
  // In the pass above the flag was merely left over from the first load. Lowering it and loading
  // again shows that a broken friend list does not raise it.
  fb->m_isScoresLoaded = false;
  fb->fbOnLoadedScores();
  EXPECT_FALSE(fb->m_isScoresLoaded);
}

TEST_F(ZQFBUtilTest, RequestsKeepTheLastOfAKindPerFriendAndDeleteAllOfThem) {
  answer(kRequests, document({request("r1", "11", "coins"), request("r2", "13", "ask"),
                              request("r3", "11", "coins"), request("r4", "11", "ask"),
                              request("r5", "15", "gift")}));
  LogCapture log;
  fb->fbOnLoadedRequests();
  ASSERT_TRUE(fb->m_isRequestsLoaded);
  // This count includes the duplicate r1. The full list has to stay beside the reduced one, since
  // accepting a gift must delete r1 as well.
  EXPECT_EQ(fb->m_requestAllCount, 5);
  ASSERT_EQ(fb->m_requestCount, 4);
  std::vector<std::string> kept;
  for (int i = 0; i < fb->m_requestCount; ++i) {
    kept.push_back(fb->m_requests[i].requestId + " " + fb->getRequestEntryFromName(i) + " " +
                   fb->getRequestEntryFromUID(i) + " " +
                   std::to_string(fb->getRequestEntryType(i)));
  }
  // r1 gives way to r3, which has the same sender and type. The survivor keeps its own later
  // place, so r2 comes first. r4 is from the same friend but of another type and stays.
  EXPECT_EQ(kept, (std::vector<std::string>{"r2 F13 13 1", "r3 F11 11 2", "r4 F11 11 1",
                                            "r5 F15 15 0"}));
  EXPECT_TRUE(log.contains("fbOnLoadedRequests"));
  EXPECT_TRUE(log.contains("m_requestAllCount 5"));
  EXPECT_TRUE(log.contains("Req_id r1 Name F11 ID 11 Type 2"));
  EXPECT_TRUE(log.contains("m_requestCount 4"));

  // Accepting the coins of friend 11 deletes both of its coin requests on the network.
  fb->m_leaderboard[0] = {"F11", "11", 0};
  fb->m_LeaderboardCount = 1;
  host.calls.clear();
  fb->receiveGift(0);
  // The ask r4 of the same friend is not deleted: only requests of the accepted type go.
  EXPECT_EQ(host.calls, (std::vector<std::string>{
                            "facebook_deleteRequest (Ljava/lang/String;)V 'r1'",
                            "facebook_deleteRequest (Ljava/lang/String;)V 'r3'"}));
  // A request that is neither an ask nor coins never enables anything.
  EXPECT_FALSE(fb->isAllowToReceive("15", REQUEST_TYPE_NONE));
  EXPECT_FALSE(fb->isAllowToReceive("15", REQUEST_TYPE_ASK));
  EXPECT_FALSE(fb->isAllowToReceive("15", REQUEST_TYPE_COINS));

  answer(kRequests, R"({"data": []})");
  fb->fbOnLoadedRequests();
  EXPECT_EQ(fb->m_requestAllCount, 0);
  EXPECT_EQ(fb->m_requestCount, 0);
}

// Counts the accepted gifts reported to the delegate and ignores the other callbacks.
class GiftListener : public FBUtilDelegate {
 public:
  void onLoadedScoreList() override {}
  void onLoadedRequestList() override {}
  void refreshImage() override {}
  void refreshRequestImage() override {}
  void onSendSuccess() override {}
  void onReceiveSuccess() override { ++received; }
  void onLoginSuccess() override {}
  int received = 0;
};

TEST_F(ZQFBUtilTest, GiftsWaitStrictlyMoreThanSixHoursPerFriend) {
  answer(kRequests, document({request("r1", "11", "coins"), request("r2", "13", "ask")}));
  fb->fbOnLoadedRequests();
  fb->m_leaderboard[0] = {"Ann", "11", 0};
  fb->m_leaderboard[1] = {"Bob", "13", 0};
  fb->m_LeaderboardCount = 2;
  GiftListener listener;
  fb->m_delegate = &listener;

  // Never asked, never accepted: allowed.
  EXPECT_TRUE(fb->isAllowToAsk("11"));
  EXPECT_TRUE(fb->isAllowToReceive("11", REQUEST_TYPE_COINS));
  EXPECT_TRUE(fb->isAllowToReceive("13", REQUEST_TYPE_ASK));
  // The type has to match as well as the friend: 13 sent an ask, which does not allow accepting
  // coins from 13.
  EXPECT_FALSE(fb->isAllowToReceive("13", REQUEST_TYPE_COINS));

  // The test moves the clock through now, so the starting moment is kept aside for the stamps and
  // the offsets below.
  const std::time_t start = now;
  fb->recordAskGiftTime(0);
  // The gift accepted leaves the tables with its deletion; the friend's next gift comes with a
  // later fetch, here put back as that fetch would bring it.
  const int requests = fb->m_requestCount;
  // The rows are copied before receiveGift() takes the accepted one out. Once they are back in the
  // table, only the time limit can still refuse the gift, which is what the loop below needs to
  // measure.
  std::vector<STRUCT_REQUEST_ENTRY> fetched(fb->m_requests, fb->m_requests + requests);
  fb->receiveGift(0);
  EXPECT_FALSE(fb->isAllowToReceive("11", REQUEST_TYPE_COINS));
  std::copy(fetched.begin(), fetched.end(), fb->m_requests);
  fb->m_requestCount = requests;
  EXPECT_EQ(listener.received, 1);
  // Stamps are stored per friend under a prefix and the uid: FBS holds the time of asking, FBA the
  // time of accepting. The two waits therefore run independently.
  EXPECT_EQ(ZQStorage::sharedManager()->getIntForKey("FBS11"), static_cast<int>(start));
  EXPECT_EQ(ZQStorage::sharedManager()->getIntForKey("FBA11"), static_cast<int>(start));
  // Six hours are 21600 seconds, and exactly 21600 is still refused; 21601 is the first allowed
  // value. The first element spells out std::pair because the type of the whole list is deduced
  // from it.
  for (auto [after, allowed] : {std::pair{0, false}, {21599, false}, {21600, false}, {21601, true}}) {
    SCOPED_TRACE(after);
    now = start + after;
    EXPECT_EQ(fb->isAllowToAsk("11"), allowed);
    EXPECT_EQ(fb->isAllowToReceive("11", REQUEST_TYPE_COINS), allowed);
    EXPECT_TRUE(fb->isAllowToAsk("13"));  // another friend is not held up
  }
  // An answered ask is deleted on the network and here: it cannot be answered twice.
  host.calls.clear();
  fb->sendGift(1);
  // Type 2 sends the coins to friend 13, and only after that is the answered ask deleted. The
  // comparison fixes this order too.
  EXPECT_EQ(host.calls, (std::vector<std::string>{
                            "facebook_sendRequest (Ljava/lang/String;I)V 2 '13'",
                            "facebook_deleteRequest (Ljava/lang/String;)V 'r2'"}));
  EXPECT_FALSE(fb->isAllowToReceive("13", REQUEST_TYPE_ASK));
  host.calls.clear();
  fb->askGift(1);
  EXPECT_EQ(host.calls,
            std::vector<std::string>{"facebook_sendRequest (Ljava/lang/String;I)V 1 '13'"});
  // A damaged stamp far in the past cannot overflow the difference.
  ZQStorage::sharedManager()->setIntForKey(-2147483647 - 1, "FBS13");
  EXPECT_TRUE(fb->isAllowToAsk("13"));
}

TEST_F(ZQFBUtilTest, PicturesShowTheDownloadedFileOrThePlaceholder) {
  ASSERT_TRUE(LoopbackHttps::writeJpeg(data / "11.jpg", 24, 16));
  // The file exists but cannot be decoded, which unlike a missing file must be logged. The space
  // after \xd8 matters: without it the c of "cut" would be read as another hex digit.
  std::ofstream(data / "13.jpg", std::ios::binary) << "\xff\xd8 cut short";
  // If the id "../x" were simply joined to the data folder, it would find this valid picture.
  // Getting the placeholder thus shows that the id was refused, not that the file was missing.
  ASSERT_TRUE(LoopbackHttps::writeJpeg(folder / "x.jpg", 8, 8));  // outside the data folder
  struct Case {
    const char* uid;
    // Zero stands for the placeholder.
    int width;        // of the picture shown, in pixels
    // Null means that the log is not checked for this case.
    const char* logged;
  };
  const Case cases[] = {
      {"11", 24, nullptr},
      {"12", 0, nullptr},  // no file: the placeholder, quietly
      {"13", 0, "the picture of 13 cannot be shown"},
      {"../x", 0, "\"../x\" is not a plain decimal user id"},
      {"", 0, "\"\" is not a plain decimal user id"},
  };
  // The check below compares texture pointers, so it relies on sprites made from the same image
  // sharing one texture.
  engine::Texture* placeholder = engine::Sprite::create("lb_unknown.png")->getTexture();
  ASSERT_NE(placeholder, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uid);
    LogCapture log;
    engine::Sprite* picture = fb->FB_GetProfilePicture(c.uid);
    ASSERT_NE(picture, nullptr);
    if (c.width) {
      EXPECT_EQ(picture->getTexture()->pixelsWide(), c.width);
      // Red on the left, blue on the right, as written.
      const auto& px = picture->getTexture()->pixels();
      EXPECT_GT(px[0], 200);
      // Pixels take four bytes, red first. For width 24 the index is 23 * 4 + 2 = 94, the blue of
      // the last pixel in the first row. JPEG is lossy, hence a threshold of 200 and not an exact
      // 255.
      EXPECT_GT(px[(c.width - 1) * 4 + 2], 200);
    } else {
      EXPECT_EQ(picture->getTexture(), placeholder);
    }
    if (c.logged) {
      EXPECT_TRUE(log.containsText(c.logged)) << log.all();
    }
  }
  // A picture replaced on disk shows anew: nothing stale is kept.
  ASSERT_TRUE(LoopbackHttps::writeJpeg(data / "11.jpg", 40, 10));
  EXPECT_EQ(fb->FB_GetProfilePicture("11")->getTexture()->pixelsWide(), 40);
}

TEST_F(ZQFBUtilTest, AHostileIdInTheScoresWritesNothingOutsideTheDataFolder) {
  // The first id would lead to the parent folder and the second is an absolute path. Ann's valid
  // id shows that refusing those two does not stop the rest of the download.
  answer(kScores, document({score("Evil", "../x", 900), score("Abs", "/tmp/y", 800),
                            score("Ann", "1011", 10)}));
  LogCapture log;
  fb->fbOnLoadedScores();
  ASSERT_TRUE(downloadDone());
  fb->networkClose();
  // Only the plain decimal id was fetched; nothing landed beside or above the data folder.
  EXPECT_TRUE(std::filesystem::exists(data / "1011.jpg"));
  std::vector<std::string> beside;
  // The listing is not recursive: it sees only what lies directly beside the data folder, where
  // "../x" would have put its file.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    beside.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(beside, std::vector<std::string>{"data"});
  EXPECT_FALSE(std::filesystem::exists("/tmp/y.jpg"));
  EXPECT_TRUE(log.containsText("\"../x\" is not a plain decimal user id"));
  // The ids must not reach the server either, so the paths it was asked for are checked as well.
  for (const std::string& path : server().requests()) {
    EXPECT_EQ(path.find(".."), std::string::npos) << path;
  }
}

TEST_F(ZQFBUtilTest, RequestSendersPicturesAreDownloadedAndAClosedNetworkLetsGo) {
  answer(kRequests, document({request("r1", "1021", "coins"), request("r2", "1022", "ask"),
                              request("r3", "1021", "coins")}));
  fb->fbOnLoadedRequests();
  // For requests the test starts the picture download with a call of its own, after the load has
  // filled the table of senders.
  fb->FB_DownloadReqImages();
  ASSERT_NE(fb->m_pictureDownloader, nullptr);
  // The list follows the de-duplicated table: r1 has given way to r3, so 1022 comes first and 1021
  // is fetched once.
  EXPECT_EQ(fb->m_pictureDownloader->uids(), (std::vector<std::string>{"1022", "1021"}));
  ASSERT_TRUE(downloadDone());
  EXPECT_TRUE(std::filesystem::exists(data / "1021.jpg"));
  EXPECT_TRUE(std::filesystem::exists(data / "1022.jpg"));
  fb->networkClose();
  EXPECT_EQ(fb->m_pictureDownloader, nullptr);
}

}  // namespace
}  // namespace social_test

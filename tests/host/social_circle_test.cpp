// The desktop's social circle: the circle file and what is wrong with a bad one, the documents it
// answers with, the network's delay, and what the game's requests change.
#include "desktop/social_circle.h"

#include <gtest/gtest.h>

#include <json/json.h>

#include "social/JavaBridge.h"
#include "social/ZQFBUtil.h"

namespace {

using host::SocialCircle;

// Bram differs from Ada on purpose: his id is a number and he has no score. Request r2 names him
// by the string "1000003", so ids must match whichever way they are written.
constexpr const char* kCircle = R"({
  "session": true,
  "player": {"id": "1000001", "name": "Me"},
  "friends": [
    {"id": "1000002", "name": "Ada", "score": 18250},
    {"id": 1000003, "name": "Bram"}
  ],
  "requests": [
    {"id": "r1", "from": "1000002", "type": "coins"},
    {"id": "r2", "from": "1000003", "type": "ask"}
  ]
})";

// The parser's verdict is not checked here; text that is not JSON shows up in the callers as a
// "data" list of the wrong size.
Json::Value json(const std::string& text) {
  Json::Value root;
  Json::Reader().parse(text, root);
  return root;
}

// Puts a circle behind the facebook_...JNI functions for the length of one test. The functions act
// on the installed object itself, so a test can change it through them and look at `circle` for
// the result.
class SocialCircleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto parsed = SocialCircle::parse(kCircle, "circle.json", error);
    ASSERT_TRUE(parsed) << error;
    // Moved into the member before its address is installed, because `parsed` is gone when SetUp
    // returns.
    circle = std::move(*parsed);
    JavaHost::install(&circle);
    // The manager is a singleton that outlives the test, and the tests count on its loaded flags
    // starting out false.
    ZQFBUtil::sharedManager()->init();
  }
  void TearDown() override {
    // Takes the pointer out of JavaHost while `circle` still exists; the fixture's members are
    // destroyed after TearDown.
    JavaHost::install(nullptr);
    ZQFBUtil::sharedManager()->init();
  }
  // Frames `from` .. `to` as the host would report them.
  void frames(int64_t from, int64_t to) {
    // Both ends are included, so equal arguments report a single frame.
    for (int64_t f = from; f <= to; ++f) circle.afterFrame(f);
  }

  SocialCircle circle;
};

TEST(SocialCircleFile, BadCirclesSayWhatIsWrong) {
  // Each message is the start of the expected error. Entries of a list are counted from 1, so the
  // first bad friend is "friend 1".
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"{", "c.json: not JSON"},
      {"[]", "c.json: the circle is not a JSON object"},
      {R"({"friends": []})", "c.json: \"player\": needs an \"id\""},
      {R"({"player": {"id": true}})", "c.json: \"player\": needs an \"id\""},
      {R"({"player": {"id": "1"}, "friends": {}})", "c.json: \"friends\" is not a list"},
      {R"({"player": {"id": "1"}, "friends": [{"name": "x"}]})", "c.json: friend 1: needs an \"id\""},
      {R"({"player": {"id": "1"}, "friends": [{"id": "2", "score": "lots"}]})",
       "c.json: friend 1: \"score\" is not a whole number"},
      {R"({"player": {"id": "1"}, "requests": [{"from": "9", "type": "coins"}]})",
       "c.json: request 1: \"from\" names no friend of the circle"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(SocialCircle::parse(c.text, "c.json", error)) << c.text;
    // Searching backwards from position 0 is a prefix test, which leaves room for detail after the
    // fixed words, such as what the JSON reader objected to.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.text << " gave: " << error;
  }
  std::string error;
  // Nesting past the reader's limit is reported like any other broken file, not thrown.
  EXPECT_FALSE(SocialCircle::parse(std::string(100000, '['), "c.json", error));
  EXPECT_EQ(error.rfind("c.json: not JSON", 0), 0u) << error;
  EXPECT_FALSE(SocialCircle::load("/nonexistent/circle.json", error));
  // The same string still held the previous error, so equality also shows that a failure replaces
  // the old text.
  EXPECT_EQ(error, "/nonexistent/circle.json: cannot be read");
}

// The friend list carries an id as a number, as the network does, only when it fits 64 bits;
// any other id goes as text (the game then refuses it as that friend's uid).
TEST(SocialCircleFile, FriendIdsGoAsNumbersOnlyWhenTheyFitSixtyFourBits) {
  const struct {
    const char* id;  // as written in the file
    const char* uid;  // as the friend list carries it
  } cases[] = {
      {"\"1000002\"", "1000002"},
      {"9223372036854775807", "9223372036854775807"},
      {"\"9223372036854775808\"", "\"9223372036854775808\""},
      {"\"9999999999999999999\"", "\"9999999999999999999\""},
      {"9999999999999999999", "\"9999999999999999999\""},
      {"\"123456789012345678901234567890\"", "\"123456789012345678901234567890\""},
      {"\"-5\"", "\"-5\""},
      {"\"ann\"", "\"ann\""},
  };
  for (const auto& c : cases) {
    std::string error;
    auto circle = SocialCircle::parse(std::string(R"({"player": {"id": "1"}, "friends": [{"id": )") +
                                          c.id + "}]}",
                                      "c.json", error);
    ASSERT_TRUE(circle) << error;
    EXPECT_EQ(circle->friendListDocument(), std::string(R"({"data":[{"name":)") +
                                                (c.uid[0] == '"' ? c.uid : "\"" + std::string(c.uid) + "\"") +
                                                R"(,"uid":)" + c.uid + "}]}")
        << c.id;
  }
}

TEST_F(SocialCircleTest, AnswersWithTheDocumentsTheGameReads) {
  Json::Value scores = json(facebook_getScoresResponseJNI());
  // A friend without a score is left out of the list instead of appearing with 0.
  ASSERT_EQ(scores["data"].size(), 1u) << "only Ada has posted; the player not yet";
  EXPECT_EQ(scores["data"][0]["user"]["name"].asString(), "Ada");
  EXPECT_EQ(scores["data"][0]["user"]["id"].asString(), "1000002");
  EXPECT_EQ(scores["data"][0]["score"].asInt(), 18250);

  Json::Value friends = json(facebook_getFriendListsResponseJNI());
  ASSERT_EQ(friends["data"].size(), 2u);
  EXPECT_EQ(friends["data"][1]["name"].asString(), "Bram");
  EXPECT_TRUE(friends["data"][1]["uid"].isIntegral()) << "friend ids come as numbers";
  EXPECT_EQ(friends["data"][1]["uid"].asInt64(), 1000003);

  // A request in the file holds just the sender's id; the answer adds the name looked up among the
  // friends and carries the type under "data".
  Json::Value requests = json(facebook_getRequestsResponseJNI());
  ASSERT_EQ(requests["data"].size(), 2u);
  EXPECT_EQ(requests["data"][0]["id"].asString(), "r1");
  EXPECT_EQ(requests["data"][0]["from"]["name"].asString(), "Ada");
  EXPECT_EQ(requests["data"][0]["data"].asString(), "coins");
  EXPECT_EQ(requests["data"][1]["data"].asString(), "ask");

  EXPECT_EQ(facebook_getCurrentUserUIDJNI(), "1000001");
  EXPECT_TRUE(facebook_IsSessionValidJNI());
}

TEST_F(SocialCircleTest, FetchesAreAnsweredAFewFramesLater) {
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  // The delay counts from the last frame reported, here 10, not from 0. If kAnswerFrames were 3,
  // frames 11 and 12 would stay quiet and 13 would bring the answers.
  frames(0, 10);
  fb->FB_GetRequests();
  fb->FB_SendAndGetScores(7000);  // the friend list, then the score post with a fetch after it
  frames(11, 10 + SocialCircle::kAnswerFrames - 1);
  EXPECT_FALSE(fb->m_isScoresLoaded);
  EXPECT_FALSE(fb->m_isRequestsLoaded);
  // One more frame delivers everything together: the fetch that follows the score post adds no
  // second delay.
  frames(10 + SocialCircle::kAnswerFrames, 10 + SocialCircle::kAnswerFrames);
  EXPECT_TRUE(fb->m_isScoresLoaded);
  EXPECT_TRUE(fb->m_isRequestsLoaded);
  EXPECT_TRUE(fb->m_isFriendListsLoaded);
  // The posted score is the player's on the network from now on.
  Json::Value scores = json(facebook_getScoresResponseJNI());
  // The player's entry comes first although Ada's 18250 is higher than 7000, so the list is not
  // ordered by score.
  ASSERT_EQ(scores["data"].size(), 2u);
  EXPECT_EQ(scores["data"][0]["user"]["id"].asString(), "1000001");
  EXPECT_EQ(scores["data"][0]["score"].asInt(), 7000);
  fb->processSendScore(500, false);  // a lower score does not replace the best
  EXPECT_EQ(json(facebook_getScoresResponseJNI())["data"][0]["score"].asInt(), 7000);
}

TEST_F(SocialCircleTest, ADeletedRequestIsGoneAndALoginOpensTheSessionLater) {
  facebook_deleteRequestJNI("r1");
  // Deleting an unknown id must leave the remaining requests alone.
  facebook_deleteRequestJNI("no-such-request");
  ASSERT_EQ(circle.requests().size(), 1u);
  EXPECT_EQ(circle.requests()[0].id, "r2");

  std::string error;
  // With no "session" in the file, the session starts closed.
  auto closed = SocialCircle::parse(R"({"player": {"id": "5"}})", "c.json", error);
  ASSERT_TRUE(closed);
  JavaHost::install(&*closed);
  EXPECT_FALSE(facebook_IsSessionValidJNI());
  EXPECT_EQ(facebook_getCurrentUserUIDJNI(), "") << "nobody is signed in";
  facebook_showScoresJNI();  // without a session nothing is fetched
  facebook_loginJNI();
  // Nothing was reported before the login, so the wait counts from frame 0: frames 0 to
  // kAnswerFrames - 1 leave the session closed.
  for (int64_t f = 0; f < SocialCircle::kAnswerFrames; ++f) closed->afterFrame(f);
  EXPECT_FALSE(facebook_IsSessionValidJNI());
  closed->afterFrame(SocialCircle::kAnswerFrames);
  EXPECT_TRUE(facebook_IsSessionValidJNI());
  // Frames have run past the delay by now, so the earlier showScores call was dropped, not merely
  // late.
  EXPECT_FALSE(ZQFBUtil::sharedManager()->m_isScoresLoaded);
}

}  // namespace

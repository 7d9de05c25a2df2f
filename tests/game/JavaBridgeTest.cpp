/*
 * Checks the social calls at both ends: with no host installed they return false or empty values,
 * and with a recording host each call is logged as a method name, JNI signature and arguments. The
 * second test compares that log as a whole, so order and extra calls count too.
 */
#include "social/JavaBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "social/JavaHost.h"
#include "social/ZQFBUtil.h"
#include "support/recording_host.h"

TEST(JavaBridge, WithoutAHostEveryCallIsNeutral) {
  JavaHost::install(nullptr);
  EXPECT_FALSE(facebook_IsSessionValidJNI());
  EXPECT_EQ(facebook_getScoresResponseJNI(), "");
  EXPECT_EQ(facebook_getCurrentUserUIDJNI(), "");
  facebook_sendRequestJNI(nullptr, 1);
  openURLJNI();
  rateAppJNI();
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  EXPECT_FALSE(fb->FB_isLogined());
  // The user id is empty without a host, so "42" cannot match it.
  EXPECT_FALSE(fb->isMySelf("42"));
  fb->FB_GetScores();
  EXPECT_FALSE(fb->m_isScoresLoaded);
}

TEST(JavaBridge, SocialModelCallsTheHostInOrderWithItsArguments) {
  RecordingHost host;
  host.session = true;
  host.uid = "42";
  JavaHost::install(&host);
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  EXPECT_TRUE(fb->FB_isLogined());
  fb->FB_SendAndGetScores(1234);
  // Level comes first here but second at the host, which records 9000 7.
  fb->FB_PostToWall(7, 9000);
  fb->FB_SendRequest("", REQUEST_TYPE_COINS);
  // The count is set by hand to match the three rows filled below.
  fb->m_requestAllCount = 3;
  fb->m_requestsAll[0] = {"r1", "5", "Ann", REQUEST_TYPE_ASK};
  fb->m_requestsAll[1] = {"r2", "5", "Ann", REQUEST_TYPE_COINS};
  fb->m_requestsAll[2] = {"r3", "5", "Ann", REQUEST_TYPE_ASK};
  // Sender and type must both match: r1 and r3 go, r2 differs in type.
  fb->FB_DeleteRequests("5", REQUEST_TYPE_ASK);
  EXPECT_TRUE(fb->isMySelf("42"));
  // The host is a local, so it is uninstalled before it goes out of scope.
  JavaHost::install(nullptr);

  const std::vector<std::string> expected = {
      "facebook_IsSessionValid ()Z",
      "facebook_showFriendLists ()V",
      "facebook_postScore (II)V 1234 1",
      "facebook_postToWall (II)V 9000 7",
      "facebook_sendRequest (Ljava/lang/String;I)V 2 ''",
      "facebook_deleteRequest (Ljava/lang/String;)V 'r1'",
      "facebook_deleteRequest (Ljava/lang/String;)V 'r3'",
      "facebook_getCurrentUserUID ()Ljava/lang/String;",
  };
  EXPECT_EQ(host.calls, expected);
  // The two deleted asks leave the tables too; the other request stays.
  EXPECT_EQ(fb->m_requestAllCount, 1);
}

/*
 * Forwards each exported call to the installed Java host as a method name, a JNI signature and the
 * arguments. Calls without a result and the text getters go through two helpers, while the session
 * check asks the host directly. The host is looked up anew on each call, so one installed later
 * takes effect with the next call.
 */
#include "social/JavaBridge.h"

#include "social/JavaHost.h"

namespace {

void callVoid(const char* method, const char* signature, std::initializer_list<int> ints = {},
              std::initializer_list<const char*> texts = {}) {
  // Read once into a local, so the test and the call use the same host even when another thread
  // installs a different one in between.
  JavaHost* host = JavaHost::installed();
  if (!host) return;
  // The arrays behind both lists live only until the calling expression ends, so a host that needs
  // the values later has to copy them.
  host->callVoid(method, signature, ints.begin(), static_cast<int>(ints.size()), texts.begin(),
                 static_cast<int>(texts.size()));
}

std::string callString(const char* method) {
  JavaHost* host = JavaHost::installed();
  return host ? host->callString(method, "()Ljava/lang/String;") : std::string();
}

// A null C text reaches Java as an empty Java string, never as null.
const char* orEmpty(const char* text) { return text ? text : ""; }

}  // namespace

bool facebook_IsSessionValidJNI() {
  JavaHost* host = JavaHost::installed();
  return host && host->callBool("facebook_IsSessionValid", "()Z");
}

void facebook_loginJNI() { callVoid("facebook_login", "()V"); }

void facebook_postScoreJNI(int score, int thenFetch) {
  callVoid("facebook_postScore", "(II)V", {score, thenFetch});
}

void facebook_showScoresJNI() { callVoid("facebook_showScores", "()V"); }

void facebook_showFriendListsJNI() { callVoid("facebook_showFriendLists", "()V"); }

void facebook_showRequestsJNI() { callVoid("facebook_showRequests", "()V"); }

void facebook_sendRequestJNI(const char* uids, int type) {
  // The signature names the text first, but the integer list comes first here: type arrives as
  // ints[0] and uids as texts[0].
  callVoid("facebook_sendRequest", "(Ljava/lang/String;I)V", {type}, {orEmpty(uids)});
}

void facebook_deleteRequestJNI(const char* requestId) {
  callVoid("facebook_deleteRequest", "(Ljava/lang/String;)V", {}, {orEmpty(requestId)});
}

void facebook_postToWallJNI(int score, int level) {
  callVoid("facebook_postToWall", "(II)V", {score, level});
}

void facebook_postToWallSilentJNI(int a, int b) {
  callVoid("facebook_postToWallSilent", "(II)V", {a, b});
}

void facebook_postAchievementJNI(int id, const char* text) {
  callVoid("facebook_postAchievement", "(ILjava/lang/String;)V", {id}, {orEmpty(text)});
}

void openURLJNI() { callVoid("openURL", "()V"); }

void rateAppJNI() { callVoid("rateApp", "()V"); }

std::string facebook_getScoresResponseJNI() { return callString("facebook_getScoresResponse"); }

std::string facebook_getFriendListsResponseJNI() {
  return callString("facebook_getFriendListsResponse");
}

std::string facebook_getRequestsResponseJNI() { return callString("facebook_getRequestsResponse"); }

std::string facebook_getCurrentUserUIDJNI() { return callString("facebook_getCurrentUserUID"); }

// The JVM tests' window into the library: the natives of BridgeProbe call the game's entry points
// and read back what the game kept. Linked against liblumigrid.so only, so it shares the
// library's singletons.
#include <jni.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/director.h"
#include "engine/keypad_dispatcher.h"
#include "engine/log.h"
#include "engine/touch.h"
#include "engine/touch_dispatcher.h"
#include "profile/Player.h"
#include "social/JavaBridge.h"
#include "social/ZQFBUtil.h"

namespace {

std::mutex gLogMutex;
std::vector<std::string> gLog;

// Records every touch and Back press ahead of the game (it claims every touch).
class InputWatcher : public engine::TouchDelegate, public engine::KeypadDelegate {
 public:
  bool touchBegan(engine::Touch* touch) override { return note("down", touch), true; }
  void touchMoved(engine::Touch* touch) override { note("move", touch); }
  void touchEnded(engine::Touch* touch) override { note("up", touch); }
  void touchCancelled(engine::Touch* touch) override { note("cancel", touch); }
  void keyBackClicked() override { events += "back;"; }
  std::string events;

 private:
  void note(const char* what, engine::Touch* touch) {
    char line[96];
    std::snprintf(line, sizeof line, "%s %d %.1f,%.1f;", what, touch->getID(),
                  static_cast<double>(touch->getLocation().x),
                  static_cast<double>(touch->getLocation().y));
    events += line;
  }
};

InputWatcher* gWatcher = nullptr;

// Text back to Java as its UTF-8 bytes, so the test sees exactly what the library holds.
jbyteArray javaBytes(JNIEnv* env, const std::string& text) {
  const auto length = static_cast<jsize>(text.size());
  jbyteArray bytes = env->NewByteArray(length);
  if (bytes != nullptr) {
    env->SetByteArrayRegion(bytes, 0, length, reinterpret_cast<const jbyte*>(text.data()));
  }
  return bytes;
}

std::string textOf(JNIEnv* env, jstring string) {
  const char* chars = env->GetStringUTFChars(string, nullptr);
  std::string text = chars ? chars : "";
  if (chars) env->ReleaseStringUTFChars(string, chars);
  return text;
}

}  // namespace

extern "C" {

// Every entry point once, with the arguments the test expects to see in Java; the results of the
// session check and the four getters come back joined with '|'.
JNIEXPORT jbyteArray JNICALL Java_BridgeProbe_callEveryEntryPoint(JNIEnv* env, jclass) {
  std::string results = facebook_IsSessionValidJNI() ? "true" : "false";
  facebook_loginJNI();
  facebook_postScoreJNI(1234, 0);
  facebook_showScoresJNI();
  facebook_showFriendListsJNI();
  facebook_showRequestsJNI();
  results += "|" + facebook_getScoresResponseJNI();
  results += "|" + facebook_getFriendListsResponseJNI();
  results += "|" + facebook_getRequestsResponseJNI();
  results += "|" + facebook_getCurrentUserUIDJNI();
  facebook_sendRequestJNI("101,102", 2);
  facebook_sendRequestJNI("", 1);
  facebook_deleteRequestJNI("r1");
  facebook_deleteRequestJNI("");
  facebook_postToWallJNI(9000, 7);
  facebook_postToWallSilentJNI(-5, 2147483647);
  facebook_postAchievementJNI(3, "first UFO");
  openURLJNI();
  rateAppJNI();
  return javaBytes(env, results);
}

// The four getters only, joined with '|'.
JNIEXPORT jbyteArray JNICALL Java_BridgeProbe_getters(JNIEnv* env, jclass) {
  return javaBytes(env, facebook_getScoresResponseJNI() + "|" +
                           facebook_getFriendListsResponseJNI() + "|" +
                           facebook_getRequestsResponseJNI() + "|" +
                           facebook_getCurrentUserUIDJNI());
}

// The session check and the user-id getter from a thread of the library's own, which the Java VM
// does not know, joined with '|'.
JNIEXPORT jbyteArray JNICALL Java_BridgeProbe_callFromNativeThread(JNIEnv* env, jclass) {
  std::string results;
  std::thread([&results] {
    results = facebook_IsSessionValidJNI() ? "true" : "false";
    results += "|" + facebook_getCurrentUserUIDJNI();
    facebook_loginJNI();
  }).join();
  return javaBytes(env, results);
}

JNIEXPORT jboolean JNICALL Java_BridgeProbe_sessionValid(JNIEnv*, jclass) {
  return facebook_IsSessionValidJNI() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_BridgeProbe_postScore(JNIEnv*, jclass, jint score, jint thenFetch) {
  facebook_postScoreJNI(score, thenFetch);
}

JNIEXPORT void JNICALL Java_BridgeProbe_sendRequest(JNIEnv* env, jclass, jstring uids,
                                                    jint type) {
  facebook_sendRequestJNI(textOf(env, uids).c_str(), type);
}

JNIEXPORT void JNICALL Java_BridgeProbe_rateApp(JNIEnv*, jclass) { rateAppJNI(); }

JNIEXPORT void JNICALL Java_BridgeProbe_getScores(JNIEnv*, jclass) {
  ZQFBUtil::sharedManager()->FB_GetScores();
}

JNIEXPORT void JNICALL Java_BridgeProbe_getRequests(JNIEnv*, jclass) {
  ZQFBUtil::sharedManager()->FB_GetRequests();
}

// "scores requests friends" loaded flags as 0/1 digits.
JNIEXPORT jbyteArray JNICALL Java_BridgeProbe_loadedFlags(JNIEnv* env, jclass) {
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  std::string flags;
  flags += fb->m_isScoresLoaded ? '1' : '0';
  flags += fb->m_isRequestsLoaded ? '1' : '0';
  flags += fb->m_isFriendListsLoaded ? '1' : '0';
  return javaBytes(env, flags);
}

JNIEXPORT jboolean JNICALL Java_BridgeProbe_gameRated(JNIEnv*, jclass) {
  return Player::sharedPlayer()->isGameRated ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jlong JNICALL Java_BridgeProbe_framesRun(JNIEnv*, jclass) {
  return static_cast<jlong>(engine::Director::sharedDirector()->getTotalFrames());
}

JNIEXPORT jboolean JNICALL Java_BridgeProbe_sceneRunning(JNIEnv*, jclass) {
  return engine::Director::sharedDirector()->getRunningScene() != nullptr ? JNI_TRUE : JNI_FALSE;
}

// From now on every touch and Back press is recorded (in design points) instead of reaching the
// game.
JNIEXPORT void JNICALL Java_BridgeProbe_watchInput(JNIEnv*, jclass) {
  if (gWatcher) return;
  gWatcher = new InputWatcher();
  engine::Director* director = engine::Director::sharedDirector();
  director->getTouchDispatcher()->addTargetedDelegate(gWatcher, -1000000, true);
  director->getKeypadDispatcher()->addDelegate(gWatcher);
}

JNIEXPORT jbyteArray JNICALL Java_BridgeProbe_takeInput(JNIEnv* env, jclass) {
  std::string events;
  if (gWatcher) events.swap(gWatcher->events);
  return javaBytes(env, events);
}

// Keeps what the library logs (still echoed to stderr), from any thread.
JNIEXPORT void JNICALL Java_BridgeProbe_captureLog(JNIEnv*, jclass) {
  engine::setLogSink([](const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::lock_guard<std::mutex> lock(gLogMutex);
    gLog.push_back(line);
  });
}

// The lines logged since the last take, joined with newlines.
JNIEXPORT jbyteArray JNICALL Java_BridgeProbe_takeLog(JNIEnv* env, jclass) {
  std::string text;
  {
    std::lock_guard<std::mutex> lock(gLogMutex);
    for (const std::string& line : gLog) text += line + "\n";
    gLog.clear();
  }
  return javaBytes(env, text);
}

}  // extern "C"

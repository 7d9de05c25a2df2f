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
#include "ZQFramework.x5/ZQTableView.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "screens/LevelOverCells.h"
#include "screens/LevelOverDialog.h"
#include "social/JavaBridge.h"
#include "social/PictureDownloader.h"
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

// Downloads from now on fetch from `host` with the certificate authorities of `caFile`.
JNIEXPORT void JNICALL Java_BridgeProbe_usePictureService(JNIEnv* env, jclass, jstring host,
                                                          jstring caFile) {
  PictureDownloader::Settings settings = PictureDownloader::settings();
  settings.host = textOf(env, host);
  settings.caFile = textOf(env, caFile);
  PictureDownloader::setSettings(settings);
}

// The level-over dialog, as the board opens it at a level's end, over a scene of its own; the
// player's score of the game is `gameScore`.
JNIEXPORT jboolean JNICALL Java_BridgeProbe_openLevelOverDialog(JNIEnv*, jclass, jint gameScore) {
  Player::sharedPlayer()->gameScore = gameScore;
  engine::Scene* scene = engine::Scene::create();
  LevelOverDialog* dialog = LevelOverDialog::initWithTarget(nullptr, nullptr);
  if (!scene || !dialog) return JNI_FALSE;
  scene->addChild(dialog, ZQDialog::kDialogZOrder);
  engine::Director::sharedDirector()->replaceScene(scene);
  return JNI_TRUE;
}

// The rows of the level-over dialog's friends list as "name score WxH" (the size of the picture
// shown, in pixels) joined with '|'; "" while it has no list.
JNIEXPORT jbyteArray JNICALL Java_BridgeProbe_levelOverRows(JNIEnv* env, jclass) {
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  LevelOverDialog* dialog = nullptr;
  for (engine::Node* child : scene ? scene->getChildren() : std::vector<engine::Node*>()) {
    if (!dialog) dialog = dynamic_cast<LevelOverDialog*>(child);
  }
  ZQTableView* table = dialog ? dialog->itemList() : nullptr;
  auto* cells = table ? dynamic_cast<LevelOverCells*>(table->getDataSource()) : nullptr;
  std::string rows;
  for (int i = 0; cells && i < cells->noOfCells(); ++i) {
    const STRUCT_PLAYER_DETAIL& row = cells->rows()[i];
    auto* picture = dynamic_cast<engine::Sprite*>(
        cells->cellAtIndex(i)->getChildByTag(LevelOverCells::kPictureTagBase + i));
    engine::Texture* texture = picture ? picture->getTexture() : nullptr;
    rows += (i ? "|" : "") + row.name + " " + std::to_string(row.score) + " " +
            (texture ? std::to_string(texture->pixelsWide()) + "x" +
                           std::to_string(texture->pixelsHigh())
                     : std::string("none"));
  }
  return javaBytes(env, rows);
}

}  // extern "C"

// The native methods of com.ottervale.lumigrid2.GameEngine, through which a Java host runs the
// game: see JavaEngineSession.h for what each does and on which thread it may be called.
#include <jni.h>

#include <string>

#include "jni/JavaEngineSession.h"
#include "jni/JniJavaHost.h"

namespace {

// Copies a Java string out as UTF-8 by way of its UTF-16 units, because JNI's own UTF functions
// give modified UTF-8, which writes a character past U+FFFF as two encoded surrogates. A null
// reference, or a string whose characters cannot be had, gives an empty string.
std::string textOf(JNIEnv* env, jstring string) {
  if (string == nullptr) return std::string();
  std::string text;
  const jsize length = env->GetStringLength(string);
  if (const jchar* chars = env->GetStringChars(string, nullptr)) {
    text = JniJavaHost::utf8FromUtf16(chars, length);
    env->ReleaseStringChars(string, chars);
  }
  return text;
}

JavaEngineSession& session() { return JavaEngineSession::shared(); }

}  // namespace

extern "C" {

// A null folder arrives in start() as an empty path, which it refuses, so the host gets JNI_FALSE.
JNIEXPORT jboolean JNICALL Java_com_ottervale_lumigrid2_GameEngine_nativeStart(
    JNIEnv* env, jclass, jstring writableDir, jstring resourcesDir, jint width, jint height) {
  return session().start(textOf(env, writableDir), textOf(env, resourcesDir), width, height)
             ? JNI_TRUE
             : JNI_FALSE;
}

// JNI_FALSE means that no further frame will run for this caller: the game has ended, was not
// started, or belongs to another thread. A paused game still gives JNI_TRUE.
JNIEXPORT jboolean JNICALL Java_com_ottervale_lumigrid2_GameEngine_nativeFrame(JNIEnv*, jclass,
                                                                              jfloat seconds) {
  return session().frame(seconds) ? JNI_TRUE : JNI_FALSE;
}

// The id goes unchanged to the touch dispatcher; x and y are frame pixels, which touch() converts
// to design coordinates.
JNIEXPORT void JNICALL Java_com_ottervale_lumigrid2_GameEngine_nativeTouchDown(JNIEnv*, jclass,
                                                                              jint id, jfloat x,
                                                                              jfloat y) {
  session().touch(JavaEngineSession::TouchPhase::Down, id, x, y);
}

JNIEXPORT void JNICALL Java_com_ottervale_lumigrid2_GameEngine_nativeTouchMove(JNIEnv*, jclass,
                                                                              jint id, jfloat x,
                                                                              jfloat y) {
  session().touch(JavaEngineSession::TouchPhase::Move, id, x, y);
}

JNIEXPORT void JNICALL Java_com_ottervale_lumigrid2_GameEngine_nativeTouchUp(JNIEnv*, jclass,
                                                                            jint id, jfloat x,
                                                                            jfloat y) {
  session().touch(JavaEngineSession::TouchPhase::Up, id, x, y);
}

// Kept apart from nativeTouchUp because the dispatcher is told of a cancelled touch by a call of
// its own.
JNIEXPORT void JNICALL Java_com_ottervale_lumigrid2_GameEngine_nativeTouchCancel(JNIEnv*, jclass,
                                                                                jint id, jfloat x,
                                                                                jfloat y) {
  session().touch(JavaEngineSession::TouchPhase::Cancel, id, x, y);
}

JNIEXPORT void JNICALL Java_com_ottervale_lumigrid2_GameEngine_nativeBackKey(JNIEnv*, jclass) {
  session().backKey();
}

// A second pause without a resume between them does nothing, and neither does a resume without a
// pause.
JNIEXPORT void JNICALL Java_com_ottervale_lumigrid2_GameEngine_nativePause(JNIEnv*, jclass) {
  session().pause();
}

JNIEXPORT void JNICALL Java_com_ottervale_lumigrid2_GameEngine_nativeResume(JNIEnv*, jclass) {
  session().resume();
}

// This is final: the session keeps its app object after the end, so a later nativeStart in the
// same process is refused.
JNIEXPORT void JNICALL Java_com_ottervale_lumigrid2_GameEngine_nativeEnd(JNIEnv*, jclass) {
  session().end();
}

}  // extern "C"

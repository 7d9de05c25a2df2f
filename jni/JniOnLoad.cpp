// The library's load-time glue in a Java VM: records the VM and a global reference to the host
// class, and installs the JNI host behind the game's entry points. Outside a JVM (the desktop
// host) nothing here runs, no host is installed and every entry point stays neutral.
#include <jni.h>

#include "engine/log.h"
#include "jni/JniJavaHost.h"

namespace {

jclass gHostClass = nullptr;  // global reference, or null without a host class
JniJavaHost* gHost = nullptr;

// The host class, as the class loader of the code that loads the library sees it. Without it the
// game runs with every Java call neutral.
jclass findHostClass(JNIEnv* env) {
  jclass local = env->FindClass(JniJavaHost::kHostClassName);
  if (local == nullptr) {
    if (env->ExceptionCheck()) env->ExceptionClear();  // the NoClassDefFoundError of the search
    engine::log("JNI: no host class %s; the Java calls do nothing", JniJavaHost::kHostClassName);
    return nullptr;
  }
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return global;
}

}  // namespace

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) {
    engine::log("JNI: the Java VM gives no environment at version 1.4; not loaded");
    return JNI_ERR;
  }
  if (gHost != nullptr) return JNI_VERSION_1_4;  // loaded once per process
  gHostClass = findHostClass(env);
  gHost = new JniJavaHost(vm, gHostClass);
  JavaHost::install(gHost);
  return JNI_VERSION_1_4;
}

extern "C" JNIEXPORT void JNI_OnUnload(JavaVM* vm, void*) {
  JavaHost::install(nullptr);
  JNIEnv* env = nullptr;
  if (gHostClass != nullptr &&
      vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK) {
    env->DeleteGlobalRef(gHostClass);
  }
  gHostClass = nullptr;
  // The host itself is left alive: an engine-thread call may still be on its way through it.
}

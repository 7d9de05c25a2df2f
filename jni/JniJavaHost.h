// The JNI implementation of JavaHost: each call looks the host class's static method up afresh
// and calls it in the Java VM recorded when the library was loaded.
//
// The lookup, for a method name and JNI signature: the recorded VM; the calling thread's
// environment at JNI version 1.4 (a thread the VM does not know fails here); attaching the thread
// (no effect on an attached one); the host class, held as a global reference taken at load time so
// that a call never depends on which class loader is on the stack; the static method id. Any step
// that fails makes the call give its neutral result (nothing, false, "").
//
// The bridge never leaves a Java exception pending: after every JNI operation that can throw
// (the method lookup, making an argument string, the call itself, reading the result) a pending
// exception is logged with the method's name, cleared, and the neutral result given. The next
// JNI call with an exception pending would be undefined behaviour.
//
// Texts go to Java as strings made from modified UTF-8 and their local references are deleted
// right after the call; texts coming back are converted from Java's UTF-16 to standard UTF-8, and
// a null string gives "".
#pragma once

#include <jni.h>

#include <mutex>
#include <set>
#include <string>

#include "social/JavaHost.h"

class JniJavaHost : public JavaHost {
 public:
  static constexpr const char* kHostClassName = "com/ottervale/lumigrid2/Lumigrid2";

  // hostClass is a global reference to the host class, or null when the class was not found; it
  // is not deleted here.
  JniJavaHost(JavaVM* vm, jclass hostClass) : vm_(vm), hostClass_(hostClass) {}

  bool callBool(const char* method, const char* signature) override;
  void callVoid(const char* method, const char* signature, const int* ints, int intCount,
                const char* const* texts, int textCount) override;
  std::string callString(const char* method, const char* signature) override;

  // Java's UTF-16 text as UTF-8; an unpaired surrogate becomes U+FFFD.
  static std::string utf8FromUtf16(const jchar* chars, jsize length);

  // Whether the calling thread is inside a call of the game into Java: a host method that calls
  // back into the engine from there must be refused (see JavaEngineSession).
  static bool inJavaCall() { return javaCalls_ > 0; }

 private:
  // Counts the calling thread's calls into Java for its lifetime.
  class InJava {
   public:
    InJava() { ++javaCalls_; }
    ~InJava() { --javaCalls_; }
    InJava(const InJava&) = delete;
    InJava& operator=(const InJava&) = delete;
  };
  struct Lookup {
    JNIEnv* env = nullptr;
    jmethodID method = nullptr;
  };
  bool lookUp(const char* method, const char* signature, Lookup& found);
  // Logs and clears a pending exception; true when there was one.
  static bool clearException(JNIEnv* env, const char* method);
  static std::string describe(JNIEnv* env, jthrowable thrown);
  void logOnce(const std::string& message);

  static thread_local int javaCalls_;  // of the calling thread, still running

  JavaVM* vm_;
  jclass hostClass_;
  std::mutex loggedMutex_;  // calls may come from several threads
  std::set<std::string> logged_;
};

/*
 * Carries the game's calls to static Java methods and brings their results back as C++ values.
 * callBool(), callVoid() and callString() share one path: lookUp() gives the environment and
 * method id, an InJava guard marks the thread during the call itself, and clearException() runs
 * before a result is used. callVoid() also builds its arguments from the signature with
 * CallArguments. What changes between calls is the per-thread javaCalls_ count and the
 * mutex-guarded set of messages already logged.
 */
#include "jni/JniJavaHost.h"

#include <cstring>
#include <vector>

#include "engine/log.h"
#include "engine/utf8.h"

namespace {

constexpr const char* kStringType = "Ljava/lang/String;";

// The arguments of one call as the signature orders them, with the local references of the
// strings made for it, deleted when the call is over.
class CallArguments {
 public:
  explicit CallArguments(JNIEnv* env) : env_(env) {}
  ~CallArguments() {
    // A native thread that never returns to Java frees its local references only when it detaches,
    // so without this they would pile up call by call.
    for (jobject ref : refs_) env_->DeleteLocalRef(ref);
  }
  CallArguments(const CallArguments&) = delete;
  CallArguments& operator=(const CallArguments&) = delete;

  // Walks the parameter list of the signature, taking the next int for each "I" and the next text
  // for each string. False (logged) when the lists do not fit the signature or a string could not
  // be made (its exception then stays pending for the caller to clear).
  bool build(const char* method, const char* signature, const int* ints, int intCount,
             const char* const* texts, int textCount) {
    // For "(ILjava/lang/String;I)V" with ints 3 and 7 and the text "a", the values come out as 3,
    // "a", 7. The return type after ')' is not read, and a signature that ends without ')' reaches
    // the zero byte and is a mismatch.
    const char* p = signature;
    if (*p++ != '(') return mismatch(method, signature);
    int nextInt = 0;
    int nextText = 0;
    while (*p != ')') {
      jvalue value{};
      if (*p == 'I') {
        if (nextInt >= intCount) return mismatch(method, signature);
        value.i = static_cast<jint>(ints[nextInt++]);
        ++p;
      } else if (std::strncmp(p, kStringType, std::strlen(kStringType)) == 0) {
        if (nextText >= textCount) return mismatch(method, signature);
        const char* text = texts[nextText++];
        jstring string = env_->NewStringUTF(text ? text : "");
        if (string == nullptr) return false;
        // Recorded at once, so a mismatch found later in the walk still has it deleted.
        refs_.push_back(string);
        value.l = string;
        p += std::strlen(kStringType);
      } else {
        return mismatch(method, signature);
      }
      values_.push_back(value);
    }
    // Arguments left over are refused just as missing ones are.
    if (nextInt != intCount || nextText != textCount) return mismatch(method, signature);
    return true;
  }

  const jvalue* values() const { return values_.empty() ? nullptr : values_.data(); }

 private:
  static bool mismatch(const char* method, const char* signature) {
    engine::log("JNI: the arguments of %s do not fit its signature %s; not called", method,
                signature);
    return false;
  }

  JNIEnv* env_;
  std::vector<jvalue> values_;
  std::vector<jobject> refs_;
};

bool isHighSurrogate(jchar c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(jchar c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::string JniJavaHost::utf8FromUtf16(const jchar* chars, jsize length) {
  std::string out;
  out.reserve(static_cast<size_t>(length));
  for (jsize i = 0; i < length; ++i) {
    const jchar c = chars[i];
    // The pair 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The length test keeps
    // a high surrogate in last place from reading past the end.
    if (isHighSurrogate(c) && i + 1 < length && isLowSurrogate(chars[i + 1])) {
      engine::appendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) +
                          (static_cast<char32_t>(chars[i + 1]) - 0xDC00));
      ++i;
    } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
      engine::appendUtf8(out, 0xFFFD);
    } else {
      engine::appendUtf8(out, c);
    }
  }
  return out;
}

bool JniJavaHost::lookUp(const char* method, const char* signature, Lookup& found) {
  if (vm_ == nullptr) return false;
  JNIEnv* env = nullptr;
  // GetEnv only reports: it fails on a thread that is not attached, so the bridge attaches no new
  // thread.
  if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) {
    engine::log("JNI: %s called on a thread the Java VM does not know; not called", method);
    return false;
  }
  if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) < 0) {
    engine::log("JNI: %s: the thread could not be attached to the Java VM; not called", method);
    return false;
  }
  if (hostClass_ == nullptr) return false;  // logged once, when the library was loaded
  jmethodID id = env->GetStaticMethodID(hostClass_, method, signature);
  if (id == nullptr) {
    if (env->ExceptionCheck()) env->ExceptionClear();  // the NoSuchMethodError of the lookup
    // The message holds name and signature, so each missing overload is logged once however often
    // it is called.
    logOnce(std::string("JNI: the host class has no static method ") + method + " " + signature +
            "; calls to it do nothing");
    return false;
  }
  found.env = env;
  found.method = id;
  return true;
}

// A count and not a flag, since Java may call native code that calls Java again: the inner return
// must not clear the outer call's mark.
thread_local int JniJavaHost::javaCalls_ = 0;

bool JniJavaHost::callBool(const char* method, const char* signature) {
  Lookup found;
  if (!lookUp(method, signature, found)) return false;
  const jboolean result = [&] {
    const InJava inJava;
    return found.env->CallStaticBooleanMethod(hostClass_, found.method);
  }();
  // After an exception the returned value means nothing, so this test comes before result is read.
  if (clearException(found.env, method)) return false;
  return result != JNI_FALSE;
}

void JniJavaHost::callVoid(const char* method, const char* signature, const int* ints,
                           int intCount, const char* const* texts, int textCount) {
  Lookup found;
  if (!lookUp(method, signature, found)) return;
  CallArguments arguments(found.env);
  if (!arguments.build(method, signature, ints, intCount, texts, textCount)) {
    // Something is pending only when a string could not be made; after a mismatch this does
    // nothing.
    clearException(found.env, method);
    return;
  }
  {
    const InJava inJava;
    found.env->CallStaticVoidMethodA(hostClass_, found.method, arguments.values());
  }
  clearException(found.env, method);
}

std::string JniJavaHost::callString(const char* method, const char* signature) {
  Lookup found;
  if (!lookUp(method, signature, found)) return std::string();
  JNIEnv* env = found.env;
  jstring string = nullptr;
  {
    const InJava inJava;
    string = static_cast<jstring>(env->CallStaticObjectMethod(hostClass_, found.method));
  }
  if (clearException(env, method) || string == nullptr) return std::string();
  std::string text;
  const jsize length = env->GetStringLength(string);
  // Null when the characters could not be provided; text then stays empty and any exception is
  // cleared below.
  if (const jchar* chars = env->GetStringChars(string, nullptr)) {
    text = utf8FromUtf16(chars, length);
    env->ReleaseStringChars(string, chars);
  }
  if (clearException(env, method)) text.clear();
  env->DeleteLocalRef(string);
  return text;
}

bool JniJavaHost::clearException(JNIEnv* env, const char* method) {
  if (!env->ExceptionCheck()) return false;
  jthrowable thrown = env->ExceptionOccurred();
  // Cleared before describe(), which calls Java methods that must not run with an exception
  // pending; the local reference keeps the exception object usable.
  env->ExceptionClear();
  const std::string what = describe(env, thrown);
  env->DeleteLocalRef(thrown);
  engine::log("JNI: %s threw %s; cleared, and the call gives its neutral result", method,
              what.c_str());
  return true;
}

// The exception's own toString(), or its absence when even that fails.
std::string JniJavaHost::describe(JNIEnv* env, jthrowable thrown) {
  if (thrown == nullptr) return "an exception";
  std::string text = "an exception";
  jclass type = env->GetObjectClass(thrown);
  jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
  jstring string = nullptr;
  if (toString != nullptr) string = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
  // Covers both a failed method lookup and a toString() that throws; string is then unusable and
  // the default text stays.
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    string = nullptr;
  }
  if (string != nullptr) {
    const jsize length = env->GetStringLength(string);
    if (const jchar* chars = env->GetStringChars(string, nullptr)) {
      text = utf8FromUtf16(chars, length);
      env->ReleaseStringChars(string, chars);
    }
    if (env->ExceptionCheck()) env->ExceptionClear();
    env->DeleteLocalRef(string);
  }
  env->DeleteLocalRef(type);
  return text;
}

void JniJavaHost::logOnce(const std::string& message) {
  {
    std::lock_guard<std::mutex> lock(loggedMutex_);
    // insert() tells whether the message is new. The lock is released before the logging, so
    // engine::log runs without it.
    if (!logged_.insert(message).second) return;
  }
  engine::log("%s", message.c_str());
}

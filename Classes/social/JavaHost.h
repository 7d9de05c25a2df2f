// What the native library asks of the Java host activity: the social network session and its
// requests, the rating prompt, opening a link. The exported entry points (JavaBridge.h) call the
// installed host; with none installed (the desktop build, where no Java side exists) every call
// does nothing and gives its neutral result: false, an empty text.
#pragma once

#include <string>

class JavaHost {
 public:
  virtual ~JavaHost() = default;
  // Each operation mirrors one static method of the host class; see JavaBridge.h. The int and
  // text arguments come in two lists, each in the order of the signature; the signature says how
  // they interleave ("(Ljava/lang/String;I)V": the text, then the int). A host that cannot make
  // the call gives the neutral result.
  virtual bool callBool(const char* method, const char* signature) = 0;
  virtual void callVoid(const char* method, const char* signature, const int* ints, int intCount,
                        const char* const* texts, int textCount) = 0;
  virtual std::string callString(const char* method, const char* signature) = 0;

  // The installed host, or null. Not owned: whoever installs it keeps it alive until it
  // installs null again. Installing may happen on another thread than the calls (a JVM loads the
  // library on the thread of its choice).
  static JavaHost* installed();
  static void install(JavaHost* host);
};

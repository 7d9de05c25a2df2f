// A Java host for tests: it answers as the test sets it and records every call the game makes on
// it as "method signature args..." (numbers as they are, texts in single quotes). A text getter
// answers from `answers` by method name ("facebook_getScoresResponse" ...), else with `uid`.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "social/JavaHost.h"

class RecordingHost : public JavaHost {
 public:
  bool callBool(const char* method, const char* signature) override {
    calls.push_back(std::string(method) + " " + signature);
    return session;
  }
  void callVoid(const char* method, const char* signature, const int* ints, int intCount,
                const char* const* texts, int textCount) override {
    std::string call = std::string(method) + " " + signature;
    for (int i = 0; i < intCount; ++i) call += " " + std::to_string(ints[i]);
    for (int i = 0; i < textCount; ++i) call += " '" + std::string(texts[i]) + "'";
    calls.push_back(call);
  }
  std::string callString(const char* method, const char* signature) override {
    calls.push_back(std::string(method) + " " + signature);
    auto answer = answers.find(method);
    return answer != answers.end() ? answer->second : uid;
  }
  // How many calls start with `prefix`.
  int count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& c : calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  std::vector<std::string> calls;
  bool session = false;  // what the session check answers
  std::string uid;       // the logged-in user's id
  std::map<std::string, std::string> answers;  // the documents the text getters hand over
};

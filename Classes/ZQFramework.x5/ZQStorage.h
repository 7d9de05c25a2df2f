// The single gateway to persistent data: a typed facade over the engine's key-value user store.
// Setters take the value first and the key second. A set is held in memory; save() makes every
// value set so far durable. Dates are kept as seconds since 2012-01-01 00:00:00 UTC; a prefixed
// key is the prefix immediately followed by the key. Engine thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ref.h"

class ZQStorage : public engine::Ref {
 public:
  // 2012-01-01 00:00:00 UTC in seconds since the Unix epoch.
  static constexpr int64_t kDateEpoch = 1325376000;

  // The instance, created on first call (nullptr if its initialisation fails).
  static ZQStorage* sharedManager();
  ~ZQStorage() override;
  virtual bool init();

  void save();
  // Whether the store holds a value under `key` (saved or set since).
  bool hasKey(const std::string& key);

  void setBoolForKey(bool value, const std::string& key);
  bool getBoolForKey(const std::string& key);
  bool getBoolForKey(const std::string& key, bool defaultValue);

  void setIntForKey(int value, const std::string& key);
  int getIntForKey(const std::string& key);
  int getIntForKey(const std::string& key, int defaultValue);

  void setFloatForKey(float value, const std::string& key);
  float getFloatForKey(const std::string& key);
  float getFloatForKey(const std::string& key, float defaultValue);

  void setStringForKey(const std::string& value, const std::string& key);
  std::string getStringForKey(const std::string& key);
  std::string getStringForKeyWithDefaultString(const std::string& key,
                                               const std::string& defaultValue);

  // `time` in seconds since the Unix epoch. An absent key reads as kDateEpoch.
  void setDateForKey(int64_t time, const std::string& key);
  int64_t getDateForKey(const std::string& key);

  void setStringForKeyWithPrefix(const std::string& value, const std::string& key,
                                 const std::string& prefix);
  std::string getStringForKeyWithPrefix(const std::string& key, const std::string& prefix);
  void setIntForKey(int value, const std::string& key, const std::string& prefix);
  int getIntForKey(const std::string& key, const std::string& prefix);
};

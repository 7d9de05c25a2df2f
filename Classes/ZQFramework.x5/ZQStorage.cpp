/*
 * Forwards typed reads and writes to the engine's user store, swapping the argument order on the
 * way: value first here, key first there. The object holds no values itself, so what is set lives
 * in the store and not in this instance. Dates and prefixed keys are built on the plain int and
 * string methods, so they share one key space with them.
 */
#include "ZQFramework.x5/ZQStorage.h"

#include <limits>

#include "engine/log.h"
#include "engine/user_store.h"

namespace {

ZQStorage* g_sharedStorage = nullptr;

engine::UserStore& store() {
  return engine::UserStore::shared();
}

}  // namespace

// The reference from new is kept by g_sharedStorage and the object is not auto-released, so
// callers get a borrowed pointer and must not release it unless they retained it.
ZQStorage* ZQStorage::sharedManager() {
  if (!g_sharedStorage) {
    auto* storage = new ZQStorage();
    if (!storage->init()) {
      storage->release();
      return nullptr;
    }
    g_sharedStorage = storage;
  }
  return g_sharedStorage;
}

ZQStorage::~ZQStorage() {
  // Clears the shared pointer so that the next sharedManager call creates a new instance instead
  // of returning a destroyed one. The test leaves the pointer alone when another instance goes.
  if (g_sharedStorage == this) g_sharedStorage = nullptr;
}

bool ZQStorage::init() {
  return true;
}

bool ZQStorage::hasKey(const std::string& key) { return store().hasKey(key); }

// Values set since the last flush may be lost if the program ends before this is called.
void ZQStorage::save() {
  store().flush();
}

void ZQStorage::setBoolForKey(bool value, const std::string& key) {
  store().setBoolForKey(key, value);
}

bool ZQStorage::getBoolForKey(const std::string& key) {
  return getBoolForKey(key, false);
}

bool ZQStorage::getBoolForKey(const std::string& key, bool defaultValue) {
  return store().getBoolForKey(key, defaultValue);
}

void ZQStorage::setIntForKey(int value, const std::string& key) {
  store().setIntegerForKey(key, value);
}

int ZQStorage::getIntForKey(const std::string& key) {
  // An absent key reads as 0, the same as a stored 0; hasKey tells them apart.
  return getIntForKey(key, 0);
}

int ZQStorage::getIntForKey(const std::string& key, int defaultValue) {
  return store().getIntegerForKey(key, defaultValue);
}

void ZQStorage::setFloatForKey(float value, const std::string& key) {
  store().setFloatForKey(key, value);
}

float ZQStorage::getFloatForKey(const std::string& key) {
  return getFloatForKey(key, 0.0f);
}

float ZQStorage::getFloatForKey(const std::string& key, float defaultValue) {
  return store().getFloatForKey(key, defaultValue);
}

void ZQStorage::setStringForKey(const std::string& value, const std::string& key) {
  // Both arguments are strings, so swapping them would still compile and store the text under the
  // wrong key.
  store().setStringForKey(key, value);
}

std::string ZQStorage::getStringForKey(const std::string& key) {
  return getStringForKeyWithDefaultString(key, std::string());
}

std::string ZQStorage::getStringForKeyWithDefaultString(const std::string& key,
                                                        const std::string& defaultValue) {
  return store().getStringForKey(key, defaultValue);
}

void ZQStorage::setDateForKey(int64_t time, const std::string& key) {
  // Counting from kDateEpoch moves the 32-bit range to later dates: 1325462400, one day after it,
  // is stored as 86400.
  int64_t stored = time - kDateEpoch;
  // The store keeps 32 bits: a time outside them (before 1944 or after 2080) is clamped, logged.
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  if (stored < kMin || stored > kMax) {
    engine::log("ZQStorage: date %lld for key %s is outside the stored range, clamped",
                static_cast<long long>(time), key.c_str());
    stored = stored < kMin ? kMin : kMax;
  }
  setIntForKey(static_cast<int>(stored), key);
}

// Adds the epoch back in 64 bits, as the sum can exceed an int. An absent key and a date exactly
// at kDateEpoch both read as kDateEpoch.
int64_t ZQStorage::getDateForKey(const std::string& key) {
  return static_cast<int64_t>(getIntForKey(key)) + kDateEpoch;
}

void ZQStorage::setStringForKeyWithPrefix(const std::string& value, const std::string& key,
                                          const std::string& prefix) {
  // Nothing separates the two parts: prefix "a1" with key "2" and prefix "a" with key "12" name
  // the same entry.
  setStringForKey(value, prefix + key);
}

std::string ZQStorage::getStringForKeyWithPrefix(const std::string& key,
                                                 const std::string& prefix) {
  return getStringForKey(prefix + key);
}

void ZQStorage::setIntForKey(int value, const std::string& key, const std::string& prefix) {
  setIntForKey(value, prefix + key);
}

// The type of the second argument picks the overload: text is a prefix, a number is the default
// value.
int ZQStorage::getIntForKey(const std::string& key, const std::string& prefix) {
  return getIntForKey(prefix + key);
}

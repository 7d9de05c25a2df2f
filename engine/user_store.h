// The persistent key-value user store: one flat namespace of text keys, each holding a bool, a
// 32-bit integer, a 32-bit float or a text, kept in an SQLite database in the writable folder.
//
// All values live in memory. Reads never touch the database; writes mark the key dirty and reach
// the database only at flush(), which writes every dirty key in one IMMEDIATE transaction with
// synchronous FULL in write-ahead-log mode: after a crash at any moment the file holds either
// everything of a save or nothing of it, and a save that flush() reported as done survives a power
// cut. Keys and values reach SQL only as bound parameters. Beside the file SQLite keeps its
// "-wal" and "-shm" files, which belong to it.
//
// A database that cannot be opened, read or checked (not a database, corrupt pages, an unknown
// table layout) is renamed aside to "<file>.corrupt-<n>" (with its log files), never deleted; the
// problem is logged and the store starts empty on a fresh file. When even that fails (a folder
// that cannot be written) the store keeps working in memory only and every flush logs why it
// could not save. A file the process may only read is not moved aside: its values are loaded and
// changes are kept in memory only. Callers never see an error: the game keeps running.
//
// Between saves the newest values may live only in the "-wal" file; checkpoint() copies them
// into the database file itself, so that the file alone holds the whole store (a copy or backup
// of it is complete). The host calls it when the game goes to the background and when it quits.
//
// Used from the engine's main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

// One stored value. The alternatives' order is the type code kept in the database: do not
// reorder (0 bool, 1 integer, 2 float, 3 text).
using StoreValue = std::variant<bool, int32_t, float, std::string>;

enum class StoreValueType { Bool = 0, Integer = 1, Float = 2, Text = 3 };

struct StoreEntry {
  std::string key;
  StoreValue value;
};

class UserStore {
 public:
  // The database file name inside the writable folder.
  static constexpr const char* kFileName = "userstore.sqlite";

  // The process-wide store. Unless open() or close() is called first, its first use opens
  // kFileName in the FileUtils writable folder. Never destroyed: the host flushes it when the
  // application goes to the background or quits.
  static UserStore& shared();

  UserStore() = default;
  ~UserStore();  // flushes and closes
  UserStore(const UserStore&) = delete;
  UserStore& operator=(const UserStore&) = delete;

  // Closes any open database (flushing it first), then opens or creates the one at path and loads
  // every value. Returns false when the store ended up in memory only (logged).
  bool open(const std::string& path);
  // Opens the database at path for reading only: nothing in its folder is created, moved or
  // changed, whatever the file holds. Returns false, with SQLite's reason in error, when the file
  // cannot be read or fails the integrity check; the store is then empty. Flushes of a read-only
  // store save nothing (logged).
  bool openReadOnly(const std::string& path, std::string& error);
  // After a read-only open that went through: what the reader should know about how the file was
  // read (a write-ahead log that was ignored), or empty.
  const std::string& readNotice() const { return readNotice_; }
  // Flushes, closes the database and forgets every value (the store is then empty, in memory).
  void close();
  // Whether a database file is in use, and which (neither opens the shared store's default file).
  bool isOpen() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

  // Reads give the default for an absent key. A bool, integer or float key read as another of those
  // three types is converted (true is 1, a float is truncated toward zero and clamped); a text key
  // read as a number, or a number read as text, gives the default and is logged.
  bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
  int32_t getIntegerForKey(const std::string& key, int32_t defaultValue = 0) const;
  float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
  std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

  // Writes replace the key's value and type in memory; flush() makes them durable.
  void setBoolForKey(const std::string& key, bool value);
  void setIntegerForKey(const std::string& key, int32_t value);
  void setFloatForKey(const std::string& key, float value);
  void setStringForKey(const std::string& key, const std::string& value);

  bool hasKey(const std::string& key) const;
  std::optional<StoreValue> valueForKey(const std::string& key) const;

  // Writes every value set since the last successful flush in one transaction. Returns true when
  // they are durable (or nothing was pending); false when the save failed (logged), in which case
  // the values stay pending for the next flush.
  bool flush();
  // Copies everything committed into the database file and empties its write-ahead log. Returns
  // false when that failed (logged; the log keeps the values and stays safe) or nothing is open.
  bool checkpoint();
  // Called after every flush() that wrote values to the database, so that a host whose files
  // live in memory (a browser's) can copy the saved database to lasting storage at once.
  void setSaveObserver(std::function<void()> observer) { saveObserver_ = std::move(observer); }
  bool hasPendingWrites() const {
    ensureOpen();
    return !dirty_.empty();
  }

  // Every key, sorted by byte value.
  std::vector<std::string> keys() const;
  // Every key with its typed value, sorted by key.
  std::vector<StoreEntry> entries() const;

 private:
  void ensureOpen() const;
  bool openDatabase(const std::string& path);
  int checkIntegrity(std::string& error);
  int loadAll(std::string& error);
  int loadReadOnly(std::string& error);
  bool useReadOnlyFile(const std::string& path);
  int openForReading(const std::string& path, std::string& error);
  int loadPrivateCopy(const std::string& path, std::string& error);
  int logFramesRead();
  bool moveAside(const std::string& path, const std::string& reason);
  int writeDirty(std::string& error);
  void closeDatabase();
  void set(const std::string& key, StoreValue value);

  sqlite3* db_ = nullptr;  // owned; null when in memory only
  std::string path_;
  std::map<std::string, StoreValue> values_;
  std::set<std::string> dirty_;  // keys set since the last successful flush
  bool defaultOpenPending_ = false;  // the shared store before its first use
  bool readOnly_ = false;  // opened by openReadOnly(), or a file the process may only read
  std::function<void()> saveObserver_;
  std::string readNotice_;
};

StoreValueType storeValueType(const StoreValue& value);
const char* storeValueTypeName(StoreValueType type);

// The printable form of a value: "true"/"false", decimal integers, floats in their shortest form
// that reads back to the same float, text as it is.
std::string formatStoreValue(const StoreValue& value);

}  // namespace engine

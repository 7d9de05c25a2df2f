#include "engine/user_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/number_text.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
constexpr const char* kSelectAll = "SELECT key, type, value FROM kv";
constexpr const char* kUpsert =
    "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// Statements owned for the length of one scope.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

// Runs a statement that takes no parameters and whose rows are not needed. Returns the result
// code and fills error with SQLite's message on failure.
int execute(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    error = message ? message : sqlite3_errstr(rc);
  }
  sqlite3_free(message);
  return rc;
}

// Failures that say something about the file itself rather than about this moment (another
// process holding a lock, memory running out): only those make the file be moved aside.
bool isFileProblem(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
      return false;
    default:
      return true;
  }
}

std::string columnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  int bytes = sqlite3_column_bytes(stmt, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes))
              : std::string();
}

// The stored row as a value, or nothing when its type code and storage class do not agree.
std::optional<StoreValue> rowValue(sqlite3_stmt* stmt) {
  int type = sqlite3_column_int(stmt, 1);
  int storage = sqlite3_column_type(stmt, 2);
  switch (static_cast<StoreValueType>(type)) {
    case StoreValueType::Bool:
      if (storage != SQLITE_INTEGER) return std::nullopt;
      return StoreValue(sqlite3_column_int64(stmt, 2) != 0);
    case StoreValueType::Integer: {
      if (storage != SQLITE_INTEGER) return std::nullopt;
      sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
      }
      return StoreValue(static_cast<int32_t>(v));
    }
    case StoreValueType::Float:
      if (storage != SQLITE_FLOAT) return std::nullopt;
      return StoreValue(static_cast<float>(sqlite3_column_double(stmt, 2)));
    case StoreValueType::Text:
      if (storage != SQLITE_TEXT) return std::nullopt;
      return StoreValue(columnText(stmt, 2));
  }
  return std::nullopt;
}

int bindValue(sqlite3_stmt* stmt, const StoreValue& value) {
  sqlite3_bind_int(stmt, 2, static_cast<int>(storeValueType(value)));
  switch (storeValueType(value)) {
    case StoreValueType::Bool:
      return sqlite3_bind_int(stmt, 3, std::get<bool>(value) ? 1 : 0);
    case StoreValueType::Integer:
      return sqlite3_bind_int(stmt, 3, std::get<int32_t>(value));
    case StoreValueType::Float:
      return sqlite3_bind_double(stmt, 3, std::get<float>(value));
    case StoreValueType::Text: {
      const std::string& text = std::get<std::string>(value);
      return sqlite3_bind_text64(stmt, 3, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
  }
  return SQLITE_MISUSE;
}

// The first "<path>.corrupt-<n>" that names nothing yet.
std::string asidePath(const std::string& path) {
  for (int n = 1;; ++n) {
    std::string candidate = path + ".corrupt-" + std::to_string(n);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
  }
}

// A file path as the path part of an SQLite "file:" URI: the characters that end or escape that
// part are percent-encoded.
std::string uriPath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

bool pathExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool nonEmptyFile(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  return !ec && size > 0;
}

}  // namespace

UserStore& UserStore::shared() {
  // Deliberately never destroyed: static destruction order would otherwise decide whether the
  // log and the file utilities still exist when it closes.
  static UserStore* store = [] {
    auto* s = new UserStore();
    s->defaultOpenPending_ = true;
    return s;
  }();
  return *store;
}

// The shared store opens the default file on its first use unless open() or close() came first,
// so that a test or the host choosing the file never touches the default folder.
void UserStore::ensureOpen() const {
  if (!defaultOpenPending_) return;
  auto* self = const_cast<UserStore*>(this);  // the one lazy step of the shared store
  self->open(FileUtils::sharedFileUtils()->getWritablePath() + kFileName);
}

UserStore::~UserStore() { close(); }

bool UserStore::open(const std::string& path) {
  close();
  path_ = path;
  return openDatabase(path);
}

// Opens, checks and loads the file; on a problem with the file itself moves it aside and starts
// empty on a fresh one. Leaves db_ null (memory only) when no database could be used.
bool UserStore::openDatabase(const std::string& path) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string error;
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) {
      error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    } else {
      sqlite3_extended_result_codes(db_, 1);
      sqlite3_busy_timeout(db_, 2000);
      // SQLite opens a file it may not write for reading: nothing is wrong with such a file.
      if (sqlite3_db_readonly(db_, "main") == 1) return useReadOnlyFile(path);
      rc = checkIntegrity(error);
      if (rc == SQLITE_OK) rc = execute(db_, kCreateTable, error);
      if (rc == SQLITE_OK) rc = loadAll(error);
      // Only a file found good is switched (a file moved aside keeps its bytes). Write-ahead
      // logging makes a commit cost one file sync instead of three or four with a rollback
      // journal, and is just as safe; should the file refuse it, its rollback journal is safe too.
      if (rc == SQLITE_OK) rc = execute(db_, "PRAGMA journal_mode = WAL", error);
      if (rc == SQLITE_OK) rc = execute(db_, "PRAGMA synchronous = FULL", error);
    }
    if (rc == SQLITE_OK) return true;
    if ((rc & 0xff) == SQLITE_READONLY && db_ != nullptr) return useReadOnlyFile(path);
    closeDatabase();
    values_.clear();
    if (!isFileProblem(rc) || !pathExists(path)) {
      log("UserStore: cannot use the database %s (%s); values are kept in memory only",
          path.c_str(), error.c_str());
      return false;
    }
    if (attempt == 0 && !moveAside(path, error)) return false;
    if (attempt == 1) {
      log("UserStore: cannot use a fresh database %s either (%s); values are kept in memory only",
          path.c_str(), error.c_str());
    }
  }
  return false;
}

// A database the process may only read (its file or folder is read-only): its values are loaded
// and changes stay in memory. Such a file is never moved aside, which would fail anyway.
bool UserStore::useReadOnlyFile(const std::string& path) {
  closeDatabase();
  values_.clear();
  readOnly_ = true;
  std::string error;
  if (openForReading(path, error) != SQLITE_OK) {
    log("UserStore: the database %s is read-only and cannot be read (%s); values are kept in "
        "memory only",
        path.c_str(), error.c_str());
    closeDatabase();
    values_.clear();
    return false;
  }
  log("UserStore: the database %s is read-only; its %zu values are loaded and changes are kept in "
      "memory only",
      path.c_str(), values_.size());
  return false;
}

bool UserStore::openReadOnly(const std::string& path, std::string& error) {
  close();
  path_ = path;
  readOnly_ = true;
  if (openForReading(path, error) == SQLITE_OK) return true;
  closeDatabase();
  values_.clear();
  return false;
}

// Opens the file for reading only and loads it. A reader of a database in write-ahead-log mode
// makes, and may rewrite, the "-shm" index beside it, and a reader that finds a hot rollback
// journal (a write cut off, as by a kill during the store's first creation) must roll it back
// into the file. With neither log nor journal, the file is opened as immutable: read as it is.
// With one, the file and its log or journal are read from a private copy, so that nothing in
// their folder is made or changed.
int UserStore::openForReading(const std::string& path, std::string& error) {
  readNotice_.clear();
  if (nonEmptyFile(path + "-wal") || nonEmptyFile(path + "-journal")) {
    return loadPrivateCopy(path, error);
  }
  const std::string name = "file:" + uriPath(path) + "?immutable=1";
  int rc = sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  if (rc != SQLITE_OK) {
    error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return rc;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 2000);
  return loadReadOnly(error);
}

// Copies the file with its log and journal into a fresh temporary folder, loads the copy and
// removes it: the values stay in memory, no database stays open. The copy is opened for writing,
// which only the copy sees: SQLite rolls a hot journal back into it as the game would.
int UserStore::loadPrivateCopy(const std::string& path, std::string& error) {
  std::string folder = (fs::temp_directory_path() / "lumigrid-store-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    error = "no temporary folder to read a copy in";
    return SQLITE_CANTOPEN;
  }
  const std::string copy = folder + "/" + kFileName;
  const bool hasLog = nonEmptyFile(path + "-wal");
  std::error_code ec;
  fs::copy_file(path, copy, ec);
  for (const char* suffix : {"-wal", "-journal"}) {
    if (!ec && pathExists(path + suffix)) fs::copy_file(path + suffix, copy + suffix, ec);
  }
  int rc = SQLITE_CANTOPEN;
  if (ec) {
    error = "cannot copy it to read it: " + ec.message();
  } else {
    rc = sqlite3_open_v2(copy.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(db_, 1);
      rc = loadReadOnly(error);
      if (rc == SQLITE_OK && hasLog && logFramesRead() <= 0) {
        readNotice_ = "its write-ahead log " + path + "-wal holds nothing SQLite can read (not a "
                      "log of this database, or damaged); it was ignored, and the values are "
                      "those of the database file alone";
      }
    } else {
      error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    }
  }
  closeDatabase();
  fs::remove_all(folder, ec);
  return rc;
}

// The frames of the open database's write-ahead log that SQLite found valid and read, or -1 when
// it uses no log. A log whose header or first frame fails SQLite's checks is ignored whole: 0.
int UserStore::logFramesRead() {
  Statement checkpoint;
  if (sqlite3_prepare_v2(db_, "PRAGMA wal_checkpoint(PASSIVE)", -1, &checkpoint.stmt, nullptr) !=
          SQLITE_OK ||
      sqlite3_step(checkpoint.stmt) != SQLITE_ROW) {
    return -1;
  }
  return sqlite3_column_int(checkpoint.stmt, 1);
}

// The integrity check and every row, writing nothing: a file without the table holds no values.
int UserStore::loadReadOnly(std::string& error) {
  int rc = checkIntegrity(error);
  if (rc != SQLITE_OK) return rc;
  Statement table;
  rc = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'kv'",
                          -1, &table.stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(table.stmt);
  if (rc == SQLITE_DONE) return SQLITE_OK;
  if (rc != SQLITE_ROW) {
    error = sqlite3_errmsg(db_);
    return rc;
  }
  return loadAll(error);
}

// SQLite's quick check reads every page; anything but a single "ok" row means the file is damaged.
int UserStore::checkIntegrity(std::string& error) {
  Statement check;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check.stmt, nullptr);
  if (rc != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return rc;
  }
  rc = sqlite3_step(check.stmt);
  if (rc != SQLITE_ROW) {
    error = sqlite3_errmsg(db_);
    return rc;
  }
  std::string verdict = columnText(check.stmt, 0);
  if (verdict != "ok") {
    error = "integrity check: " + verdict;
    return SQLITE_CORRUPT;
  }
  return SQLITE_OK;
}

int UserStore::loadAll(std::string& error) {
  Statement select;
  int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &select.stmt, nullptr);
  if (rc != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return rc;
  }
  while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
    std::string key = columnText(select.stmt, 0);
    std::optional<StoreValue> value = rowValue(select.stmt);
    if (!value) {
      // One bad row does not cost the others: it is skipped and replaced by the next save of
      // its key.
      log("UserStore: ignoring key \"%s\" in %s: type %d does not match its stored value",
          key.c_str(), path_.c_str(), sqlite3_column_int(select.stmt, 1));
      continue;
    }
    values_[key] = std::move(*value);
  }
  if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(db_);
    return rc;
  }
  return SQLITE_OK;
}

// Renames the file, and any journal beside it, to the first free "<path>.corrupt-<n>".
bool UserStore::moveAside(const std::string& path, const std::string& reason) {
  std::string target = asidePath(path);
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    log("UserStore: database %s is unusable (%s) and cannot be moved aside (%s); values are kept "
        "in memory only",
        path.c_str(), reason.c_str(), ec.message().c_str());
    return false;
  }
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    if (pathExists(path + suffix)) fs::rename(path + suffix, target + suffix, ec);
  }
  log("UserStore: database %s is unusable (%s); moved it to %s and starting empty", path.c_str(),
      reason.c_str(), target.c_str());
  return true;
}

void UserStore::closeDatabase() {
  if (db_ != nullptr) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

void UserStore::close() {
  defaultOpenPending_ = false;
  if (db_ != nullptr && !readOnly_) flush();
  closeDatabase();
  readOnly_ = false;
  values_.clear();
  dirty_.clear();
  path_.clear();
}

bool UserStore::flush() {
  ensureOpen();
  if (dirty_.empty()) return true;
  if (readOnly_) {
    log("UserStore: %zu changed values not saved: %s is read-only", dirty_.size(), path_.c_str());
    return false;
  }
  if (db_ == nullptr) {
    log("UserStore: %zu changed values not saved: no database is open", dirty_.size());
    return false;
  }
  std::string error;
  int rc = writeDirty(error);
  if (rc == SQLITE_OK) {
    dirty_.clear();
    if (saveObserver_) saveObserver_();
    return true;
  }
  // A file damaged while in use is found, and moved aside, when the store is next opened.
  log("UserStore: saving to %s failed (%s); the values stay pending", path_.c_str(),
      error.c_str());
  return false;
}

bool UserStore::checkpoint() {
  ensureOpen();
  if (db_ == nullptr || readOnly_) return false;
  // TRUNCATE also empties the log file, so it stops growing from one run to the next.
  std::string error;
  if (execute(db_, "PRAGMA wal_checkpoint(TRUNCATE)", error) != SQLITE_OK) {
    log("UserStore: copying the write-ahead log into %s failed (%s); the log keeps the values",
        path_.c_str(), error.c_str());
    return false;
  }
  return true;
}

// Every dirty key in one transaction; rolled back as a whole on any failure.
int UserStore::writeDirty(std::string& error) {
  int rc = execute(db_, "BEGIN IMMEDIATE", error);
  if (rc != SQLITE_OK) return rc;
  {
    Statement upsert;
    rc = sqlite3_prepare_v2(db_, kUpsert, -1, &upsert.stmt, nullptr);
    for (auto it = dirty_.begin(); rc == SQLITE_OK && it != dirty_.end(); ++it) {
      sqlite3_reset(upsert.stmt);
      rc = sqlite3_bind_text64(upsert.stmt, 1, it->data(), it->size(), SQLITE_STATIC, SQLITE_UTF8);
      if (rc == SQLITE_OK) rc = bindValue(upsert.stmt, values_.at(*it));
      if (rc == SQLITE_OK) rc = sqlite3_step(upsert.stmt);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) error = sqlite3_errmsg(db_);
  }
  if (rc == SQLITE_OK) rc = execute(db_, "COMMIT", error);
  if (rc != SQLITE_OK) {
    std::string ignored;
    execute(db_, "ROLLBACK", ignored);
  }
  return rc;
}

void UserStore::set(const std::string& key, StoreValue value) {
  ensureOpen();
  values_[key] = std::move(value);
  dirty_.insert(key);
}

void UserStore::setBoolForKey(const std::string& key, bool value) { set(key, value); }
void UserStore::setIntegerForKey(const std::string& key, int32_t value) { set(key, value); }
void UserStore::setFloatForKey(const std::string& key, float value) { set(key, value); }
void UserStore::setStringForKey(const std::string& key, const std::string& value) {
  set(key, value);
}

bool UserStore::hasKey(const std::string& key) const {
  ensureOpen();
  return values_.count(key) != 0;
}

std::optional<StoreValue> UserStore::valueForKey(const std::string& key) const {
  ensureOpen();
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

namespace {

// A bool, integer or float as a double; nothing for text.
std::optional<double> numericValue(const StoreValue& value) {
  switch (storeValueType(value)) {
    case StoreValueType::Bool: return std::get<bool>(value) ? 1.0 : 0.0;
    case StoreValueType::Integer: return std::get<int32_t>(value);
    case StoreValueType::Float: return std::get<float>(value);
    case StoreValueType::Text: return std::nullopt;
  }
  return std::nullopt;
}

void logMismatch(const std::string& key, const StoreValue& value, const char* wanted) {
  log("UserStore: key \"%s\" holds a value of type %s, read as %s: giving the default", key.c_str(),
      storeValueTypeName(storeValueType(value)), wanted);
}

}  // namespace

bool UserStore::getBoolForKey(const std::string& key, bool defaultValue) const {
  ensureOpen();
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  std::optional<double> number = numericValue(it->second);
  if (!number) {
    logMismatch(key, it->second, "bool");
    return defaultValue;
  }
  return *number != 0.0;
}

int32_t UserStore::getIntegerForKey(const std::string& key, int32_t defaultValue) const {
  ensureOpen();
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  std::optional<double> number = numericValue(it->second);
  if (!number || std::isnan(*number)) {
    logMismatch(key, it->second, "integer");
    return defaultValue;
  }
  double clamped = std::clamp(std::trunc(*number), double(std::numeric_limits<int32_t>::min()),
                              double(std::numeric_limits<int32_t>::max()));
  return static_cast<int32_t>(clamped);
}

float UserStore::getFloatForKey(const std::string& key, float defaultValue) const {
  ensureOpen();
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  std::optional<double> number = numericValue(it->second);
  if (!number) {
    logMismatch(key, it->second, "float");
    return defaultValue;
  }
  return static_cast<float>(*number);
}

std::string UserStore::getStringForKey(const std::string& key,
                                       const std::string& defaultValue) const {
  ensureOpen();
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (storeValueType(it->second) != StoreValueType::Text) {
    logMismatch(key, it->second, "text");
    return defaultValue;
  }
  return std::get<std::string>(it->second);
}

std::vector<std::string> UserStore::keys() const {
  ensureOpen();
  std::vector<std::string> result;
  result.reserve(values_.size());
  for (const auto& entry : values_) result.push_back(entry.first);
  return result;
}

std::vector<StoreEntry> UserStore::entries() const {
  ensureOpen();
  std::vector<StoreEntry> result;
  result.reserve(values_.size());
  for (const auto& [key, value] : values_) result.push_back({key, value});
  return result;
}

StoreValueType storeValueType(const StoreValue& value) {
  return static_cast<StoreValueType>(value.index());
}

const char* storeValueTypeName(StoreValueType type) {
  switch (type) {
    case StoreValueType::Bool: return "bool";
    case StoreValueType::Integer: return "integer";
    case StoreValueType::Float: return "float";
    case StoreValueType::Text: return "text";
  }
  return "unknown";
}

std::string formatStoreValue(const StoreValue& value) {
  switch (storeValueType(value)) {
    case StoreValueType::Bool: return std::get<bool>(value) ? "true" : "false";
    case StoreValueType::Integer: return std::to_string(std::get<int32_t>(value));
    case StoreValueType::Float: return shortestFloatText(std::get<float>(value));
    case StoreValueType::Text: return std::get<std::string>(value);
  }
  return {};
}

}  // namespace engine


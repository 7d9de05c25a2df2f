/*
 * Resolves file names to full paths and reads the files behind them. Path queries and reads all go
 * through lookUp(), which tries a relative name in each search path in order and remembers hits in
 * cache_. Changing the search paths empties that cache. The writable folder is independent of them
 * and is picked and created on first use.
 */
#include "engine/file_utils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string withSlash(std::string path) {
  // An empty path must not turn into "/", which would mean the root folder.
  if (path.empty()) return "./";
  if (path.back() != '/') path += '/';
  return path;
}

// Search paths are kept absolute: the full paths handed out are then used as they are (read again,
// or the folder of a document taken for the files it names) without going through the search
// paths a second time, which would put a relative folder in front of itself.
std::string searchPath(const std::string& path) {
  std::error_code error;
  // The error_code overload reports failure without a filesystem exception; the path is then used
  // as given.
  const fs::path absolute = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), error);
  if (error) return withSlash(path);
  // Normalising works on the text alone, without resolving symbolic links: "/data/a/../b" becomes
  // "/data/b/".
  return withSlash(absolute.lexically_normal().string());
}

bool climbsOut(const std::string& name) {
  // Compares whole path components, so "a/../b" is refused while "a..b" passes.
  for (const fs::path& part : fs::path(name)) {
    if (part == "..") return true;
  }
  return false;
}

bool isRegularFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

std::string defaultWritablePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is passed over in favour of HOME; with neither usable, the current
  // folder serves.
  if (xdg && xdg[0] == '/') return withSlash(std::string(xdg) + "/lumigrid");
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return withSlash(std::string(home) + "/.local/share/lumigrid");
  return "./";
}

}  // namespace

FileUtils* FileUtils::sharedFileUtils() {
  static FileUtils* files = new FileUtils();
  return files;
}

void FileUtils::addSearchPath(const std::string& path) {
  searchPaths_.push_back(searchPath(path));
  cache_.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  searchPaths_.clear();
  for (const std::string& path : paths) searchPaths_.push_back(searchPath(path));
  // Remembered hits may point into folders that are no longer listed.
  cache_.clear();
}

std::string FileUtils::lookUp(const std::string& filename, bool logMissing) {
  if (filename.empty()) {
    if (logMissing) log("FileUtils: empty file name");
    return {};
  }
  if (filename.front() == '/') {
    if (isRegularFile(filename)) return filename;
    if (logMissing) log("FileUtils: file not found: %s", filename.c_str());
    return {};
  }
  if (climbsOut(filename)) {
    if (logMissing) log("FileUtils: refused file name with '..': %s", filename.c_str());
    return {};
  }
  auto cached = cache_.find(filename);
  if (cached != cache_.end()) return cached->second;
  // The first folder holding the file wins, so the order of the search paths decides between files
  // of the same name.
  for (const std::string& dir : searchPaths_) {
    std::string candidate = dir + filename;
    if (isRegularFile(candidate)) {
      // Only hits are remembered; a file that is missing now can still be found by a later call.
      cache_.emplace(filename, candidate);
      return candidate;
    }
  }
  if (logMissing) log("FileUtils: file not found in the search paths: %s", filename.c_str());
  return {};
}

std::string FileUtils::fullPathForFilename(const std::string& filename) {
  return lookUp(filename, true);
}

bool FileUtils::isFileExist(const std::string& filename) {
  return !lookUp(filename, false).empty();
}

std::optional<std::string> FileUtils::getFileData(const std::string& filename) {
  std::string path = lookUp(filename, true);
  if (path.empty()) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    log("FileUtils: cannot open %s", path.c_str());
    return std::nullopt;
  }
  std::ostringstream contents;
  // An empty file sets failbit on the copy; only a read error (badbit) is a failure.
  if (in.peek() != std::ifstream::traits_type::eof()) contents << in.rdbuf();
  if (in.bad()) {
    log("FileUtils: cannot read %s", path.c_str());
    return std::nullopt;
  }
  return std::move(contents).str();
}

bool FileUtils::getFileData(const std::string& filename, std::string& contents) {
  std::optional<std::string> data = getFileData(filename);
  // On failure `contents` keeps what the caller had in it.
  if (!data) return false;
  contents = std::move(*data);
  return true;
}

std::string FileUtils::getWritablePath() {
  // Empty means not chosen yet. withSlash() returns at least "./", so the default is set up only
  // once until reset().
  if (writablePath_.empty()) setWritablePath(defaultWritablePath());
  return writablePath_;
}

void FileUtils::setWritablePath(const std::string& directory) {
  writablePath_ = withSlash(directory);
  std::error_code error;
  fs::create_directories(writablePath_, error);
  // A failure is only logged and the path is kept, so callers can't take a returned path as proof
  // that the folder exists.
  if (error) {
    log("FileUtils: cannot create the writable folder %s: %s", writablePath_.c_str(),
        error.message().c_str());
  }
}

void FileUtils::reset() {
  searchPaths_.clear();
  cache_.clear();
  // Makes the next getWritablePath() choose from the environment again.
  writablePath_.clear();
}

}  // namespace engine

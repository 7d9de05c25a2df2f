// Finding and reading the game's files, and the writable folder.
//
// A relative file name is looked up in each search path in order; the first path holding the
// file wins. Absolute names are taken as they are. Relative names may not climb out of the search
// paths: a name with a ".." component is refused (logged) so that a name read from a document
// cannot reach other files of the machine.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FileUtils {
 public:
  static FileUtils* sharedFileUtils();

  // Each path gets a trailing '/'. A relative path is made absolute against the current
  // directory at the call; an empty path means the current directory.
  void addSearchPath(const std::string& path);
  void setSearchPaths(const std::vector<std::string>& paths);
  const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

  // The full path of an existing file, or "" (logged) when no search path holds it.
  std::string fullPathForFilename(const std::string& filename);
  // Whether fullPathForFilename would find the file; logs nothing.
  bool isFileExist(const std::string& filename);
  // The whole file (relative names go through the search paths), or nothing (logged).
  std::optional<std::string> getFileData(const std::string& filename);
  // The same, as a flag and an out parameter (untouched on failure).
  bool getFileData(const std::string& filename, std::string& contents);

  // The folder for saved data, ending with '/'. By default "$XDG_DATA_HOME/lumigrid/" when
  // XDG_DATA_HOME is an absolute path, else "$HOME/.local/share/lumigrid/"; created on first use.
  std::string getWritablePath();
  // Sets (and creates, logging a failure) the writable folder.
  void setWritablePath(const std::string& directory);

  // Forgets cached lookups (after files were added or removed behind the engine's back).
  void purgeCachedEntries() { cache_.clear(); }
  // Back to no search paths and the default writable folder; for tests.
  void reset();

 private:
  std::string lookUp(const std::string& filename, bool logMissing);

  std::vector<std::string> searchPaths_;
  std::unordered_map<std::string, std::string> cache_;
  std::string writablePath_;
};

}  // namespace engine

#include "desktop/game_plugin.h"

#include "AppDelegate.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace host {

GamePlugin::GamePlugin() = default;
GamePlugin::~GamePlugin() = default;

// A content folder that is missing, empty or not the game's would otherwise start a black screen
// with a warning for every picture; it is refused at once, naming what is missing.
std::string GamePlugin::checkOptions(const HostOptions& options) const {
  namespace fs = std::filesystem;
  const std::string& dir = options.resourcesDir;
  std::error_code ec;
  if (!fs::exists(dir, ec)) return "--resources " + dir + ": no such folder";
  if (!fs::is_directory(dir, ec)) return "--resources " + dir + ": not a folder";
  if (fs::is_empty(dir, ec)) return "--resources " + dir + ": the folder is empty";
  std::vector<std::string> missing;
  for (const char* document : AppDelegate::kStartDocuments) {
    if (!fs::is_regular_file(fs::path(dir) / document, ec)) missing.push_back(document);
  }
  if (missing.empty()) return "";
  std::string list;
  for (size_t i = 0; i < missing.size(); ++i) {
    list += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
  }
  return "--resources " + dir + " is not the game's content: " + list +
         (missing.size() == 1 ? " is" : " are") + " missing";
}

bool GamePlugin::attach(HostSession&) {
  if (!app_) app_ = std::make_unique<AppDelegate>();
  return true;
}

}  // namespace host

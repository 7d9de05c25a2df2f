// The command line of the desktop host. Parsing is pure: nothing here touches the engine, the
// file system or the environment, so every case can be tested from a list of words.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace host {

// An option that a plug-in of the host adds (see host_plugin.h). Its words after the name are
// kept in HostOptions::extra under the option's name.
struct OptionSpec {
  std::string name;      // with the leading dashes: "--screenshot-every"
  int argumentCount = 0;  // words that follow it
  std::string argumentNames;  // for the help text: "N DIR"
  std::string help;
};

struct HostOptions {
  bool headless = false;
  std::optional<int64_t> frames;   // run this many frames, then quit as the player would
  std::optional<uint32_t> seed;    // srand48 and every other random source; none: from the clock
  std::string dataDir;             // the writable folder; empty: defaultDataDir()
  std::string inputFile;           // the timed input script; empty: none
  std::string scene;               // a scene of the scene registry; empty: the game's own start
  std::string resourcesDir;        // where the game's content is found
  bool printStore = false;
  bool help = false;
  bool version = false;
  // Options of plug-ins, by name, each with the words that followed it (the last use wins).
  std::map<std::string, std::vector<std::string>> extra;
};

struct ParsedOptions {
  std::optional<HostOptions> options;  // none when the command line is wrong
  std::string error;                   // what was wrong, for the user
};

// Parses the words after the program name. "--name value" and "--name=value" are the same.
// defaultResources fills resourcesDir when --resources is not given.
ParsedOptions parseHostOptions(const std::vector<std::string>& args,
                               const std::string& defaultResources,
                               const std::vector<OptionSpec>& pluginOptions = {});

// The --help text: every option of the host and of its plug-ins.
std::string hostUsage(const std::vector<OptionSpec>& pluginOptions = {});

// The XDG data folder of the game: $XDG_DATA_HOME/lumigrid when that is an absolute path, else
// <home>/.local/share/lumigrid. Empty when neither gives an absolute folder. Arguments may be null.
std::string defaultDataDir(const char* xdgDataHome, const char* home);

}  // namespace host

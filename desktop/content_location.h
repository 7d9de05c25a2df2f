// Where the host finds the game's content when no --resources option is given. An installed
// program keeps its content beside it under its prefix and finds it from where the running
// program is, so a prefix moved or copied as a whole keeps working:
//   <prefix>/bin/lumigrid    -> <prefix>/share/lumigrid        (`cmake --install`)
//   <prefix>/games/lumigrid  -> <prefix>/share/games/lumigrid  (the Debian layout of a game)
// A program run from its build tree uses the Resources/ folder of the source tree it was built
// from.
#pragma once

#include <string>

namespace host {

// An installation layout: the program's folder and the content folder, relative to the prefix.
struct InstalledLayout {
  const char* programDir;
  const char* contentDir;
};

inline constexpr InstalledLayout kInstalledLayouts[] = {
    {"bin", "share/lumigrid"},
    {"games", "share/games/lumigrid"},
};

// The content folder of the layout `executable` is in (<prefix>/<programDir>/<name>) when that
// folder exists, else `builtIn`.
std::string contentDirFor(const std::string& executable, const std::string& builtIn);

// The running program's own file (the target of /proc/self/exe); empty when it cannot be read.
std::string runningExecutable();

}  // namespace host

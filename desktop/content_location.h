// Where the host finds the game's content when no --resources option is given. An installed
// program (`cmake --install`) keeps its content in <prefix>/share/lumigrid beside its
// <prefix>/bin, and finds it from where the running program is, so a prefix moved or copied as a
// whole keeps working. A program run from its build tree uses the Resources/ folder of the source
// tree it was built from.
#pragma once

#include <string>

namespace host {

// The content folder under an installation prefix, relative to the prefix.
inline constexpr const char* kInstalledContentDir = "share/lumigrid";

// <prefix>/share/lumigrid when `executable` is <prefix>/bin/<name> and that folder exists, else
// `builtIn`.
std::string contentDirFor(const std::string& executable, const std::string& builtIn);

// The running program's own file (the target of /proc/self/exe); empty when it cannot be read.
std::string runningExecutable();

}  // namespace host

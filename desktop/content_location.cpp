#include "desktop/content_location.h"

#include <filesystem>
#include <system_error>

namespace host {

std::string contentDirFor(const std::string& executable, const std::string& builtIn) {
  if (executable.empty()) return builtIn;
  const std::filesystem::path programDir = std::filesystem::path(executable).parent_path();
  for (const InstalledLayout& layout : kInstalledLayouts) {
    if (programDir.filename() != layout.programDir) continue;
    const std::filesystem::path content = programDir.parent_path() / layout.contentDir;
    std::error_code ec;
    if (std::filesystem::is_directory(content, ec)) return content.string();
  }
  return builtIn;
}

std::string runningExecutable() {
  std::error_code ec;
  // The kernel's link names the file itself, whatever symbolic links the program was started by.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

}  // namespace host

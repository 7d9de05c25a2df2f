#include "desktop/content_location.h"

#include <filesystem>
#include <system_error>

namespace host {

std::string contentDirFor(const std::string& executable, const std::string& builtIn) {
  if (executable.empty()) return builtIn;
  const std::filesystem::path bin = std::filesystem::path(executable).parent_path();
  if (bin.filename() != "bin") return builtIn;
  const std::filesystem::path content = bin.parent_path() / kInstalledContentDir;
  std::error_code ec;
  if (!std::filesystem::is_directory(content, ec)) return builtIn;
  return content.string();
}

std::string runningExecutable() {
  std::error_code ec;
  // The kernel's link names the file itself, whatever symbolic links the program was started by.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

}  // namespace host

// Where the host looks for the game's content without --resources.
#include "desktop/content_location.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace {

TEST(ContentLocationTest, InstalledProgramUsesItsOwnPrefixElseTheBuiltInFolder) {
  const std::filesystem::path root =
      std::filesystem::path(testing::TempDir()) / ("lumigrid_content_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "prefix/bin");
  std::filesystem::create_directories(root / "prefix/share/lumigrid");
  std::filesystem::create_directories(root / "bare/bin");
  std::filesystem::create_directories(root / "usr/games");
  std::filesystem::create_directories(root / "usr/share/games/lumigrid");
  std::filesystem::create_directories(root / "usr/share/lumigrid");
  const std::string builtIn = "/src/Resources";
  struct Case {
    std::string executable;
    std::string expected;
  };
  const Case cases[] = {
      {(root / "prefix/bin/lumigrid").string(), (root / "prefix/share/lumigrid").string()},
      {(root / "bare/bin/lumigrid").string(), builtIn},   // a prefix without content
      // The Debian layout of a game; its prefix also has share/lumigrid, which is not its own.
      {(root / "usr/games/lumigrid").string(), (root / "usr/share/games/lumigrid").string()},
      {(root / "prefix/games/lumigrid").string(), builtIn},  // no share/games/lumigrid there
      {(root / "prefix/lumigrid").string(), builtIn},     // not in a bin folder
      {"", builtIn},                                      // the program's file is unknown
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::contentDirFor(c.executable, builtIn), c.expected) << c.executable;
  }
  // A prefix moved as a whole: the new place is found, the old one is gone.
  std::filesystem::rename(root / "prefix", root / "moved");
  EXPECT_EQ(host::contentDirFor((root / "moved/bin/lumigrid").string(), builtIn),
            (root / "moved/share/lumigrid").string());
  EXPECT_EQ(host::contentDirFor((root / "prefix/bin/lumigrid").string(), builtIn), builtIn);
  std::filesystem::remove_all(root);
}

TEST(ContentLocationTest, RunningProgramIsThisTestsOwnFile) {
  EXPECT_EQ(std::filesystem::path(host::runningExecutable()).filename(), "host_tests");
}

}  // namespace

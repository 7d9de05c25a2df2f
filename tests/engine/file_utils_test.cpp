/*
 * Runs the shared FileUtils against real files in the system's temporary folder: lookup through
 * ordered search paths, refusal of missing and escaping names, and the choice of the writable
 * path. The fixture builds a small tree, resets the shared object before and after each test and
 * captures the log, so a test can tell a silent answer from a reported failure. Two tests change
 * the working directory or the environment of the whole process and put it back themselves.
 */
#include "engine/file_utils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/log_capture.h"

namespace fs = std::filesystem;
using engine::FileUtils;

namespace {

class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folders.
    root_ = fs::temp_directory_path() / ("lumigrid_files_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "a");
    fs::create_directories(root_ / "b");
    write(root_ / "a" / "both.txt", "from a");
    write(root_ / "b" / "both.txt", "from b");
    // The length is given because a string built from the literal alone would stop at the embedded
    // zero, after 3 of the 7 bytes.
    write(root_ / "b" / "only_b.txt", std::string("bin\0ary", 7));
    write(root_ / "secret.txt", "outside");
    files()->reset();
  }
  void TearDown() override {
    files()->reset();
    fs::remove_all(root_);
  }
  static void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static FileUtils* files() { return FileUtils::sharedFileUtils(); }

  fs::path root_;
  LogCapture log;
};

}  // namespace

TEST_F(FileUtilsTest, SearchPathsInOrderAndWholeFileRead) {
  files()->addSearchPath((root_ / "a").string());
  // One path is added without a trailing slash and one with it; both forms must work.
  files()->addSearchPath((root_ / "b").string() + "/");
  EXPECT_EQ(files()->fullPathForFilename("both.txt"), (root_ / "a" / "both.txt").string());
  EXPECT_EQ(files()->getFileData("only_b.txt"), std::string("bin\0ary", 7));
  std::string text;
  EXPECT_TRUE(files()->getFileData("both.txt", text));
  EXPECT_EQ(text, "from a");
  files()->setSearchPaths({(root_ / "b").string()});
  EXPECT_EQ(files()->getFileData("both.txt"), "from b");
  EXPECT_TRUE(log.lines.empty());
}

// A relative folder (as `--resources Resources` gives) hands out full paths that read back as they
// are, the way fonts and documents read the files they name.
TEST_F(FileUtilsTest, ARelativeSearchPathGivesFullPathsThatReadBack) {
  const fs::path previous = fs::current_path();
  fs::current_path(root_);
  const fs::path here = fs::current_path();  // root_ as the system spells it
  files()->addSearchPath("b");
  const std::string full = files()->fullPathForFilename("only_b.txt");
  // The working directory is restored before the file is read, so the read succeeds only if the
  // returned path doesn't depend on it.
  fs::current_path(previous);
  EXPECT_EQ(full, (here / "b" / "only_b.txt").string());
  EXPECT_EQ(files()->getFileData(full), std::string("bin\0ary", 7));
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(FileUtilsTest, MissingAndEscapingNamesAreLoggedAndEmpty) {
  files()->addSearchPath((root_ / "a").string());
  EXPECT_FALSE(files()->isFileExist("nope.txt"));
  EXPECT_TRUE(log.lines.empty());  // asking is silent
  EXPECT_EQ(files()->fullPathForFilename("nope.txt"), "");
  EXPECT_EQ(files()->getFileData("../secret.txt"), std::nullopt);
  EXPECT_EQ(files()->fullPathForFilename(""), "");
  std::string untouched = "keep";
  EXPECT_FALSE(files()->getFileData("nope.txt", untouched));
  EXPECT_EQ(untouched, "keep");
  // One line each for the missing name, the escaping name, the empty name and the failed read into
  // untouched.
  ASSERT_EQ(log.lines.size(), 4u);
  EXPECT_NE(log.lines[0].find("nope.txt"), std::string::npos);
  EXPECT_NE(log.lines[1].find(".."), std::string::npos);
  // Absolute names are used as they are.
  EXPECT_EQ(files()->getFileData((root_ / "secret.txt").string()), "outside");
}

TEST_F(FileUtilsTest, WritablePathEndsWithSlashAndIsCreated) {
  // Neither data nor deep exists yet, so both levels have to be created.
  files()->setWritablePath((root_ / "data" / "deep").string());
  EXPECT_EQ(files()->getWritablePath(), (root_ / "data" / "deep").string() + "/");
  EXPECT_TRUE(fs::is_directory(root_ / "data" / "deep"));
}

TEST_F(FileUtilsTest, DefaultWritablePathHonoursOnlyAnAbsoluteXdgDataHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  std::string savedXdg = oldXdg ? oldXdg : "";
  const char* oldHome = std::getenv("HOME");
  std::string savedHome = oldHome ? oldHome : "";
  setenv("HOME", root_.c_str(), 1);
  setenv("XDG_DATA_HOME", "relative/dir", 1);
  EXPECT_EQ(files()->getWritablePath(), root_.string() + "/.local/share/lumigrid/");
  // Without a reset between the two lookups, the second might not be made afresh from the changed
  // variable.
  files()->reset();
  setenv("XDG_DATA_HOME", (root_ / "xdg").c_str(), 1);
  EXPECT_EQ(files()->getWritablePath(), (root_ / "xdg" / "lumigrid").string() + "/");
  // The old pointer now only tells whether the variable was set. Its text was copied earlier,
  // since setenv may invalidate what getenv returned.
  if (oldXdg)
    setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  if (oldHome)
    setenv("HOME", savedHome.c_str(), 1);
  else
    unsetenv("HOME");
}

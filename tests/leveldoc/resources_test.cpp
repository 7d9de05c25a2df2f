// Every level and sprite-sheet document shipped in Resources/ reads and builds without a single
// logged problem, and every screen's sprites find their frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "leveldoc/level_loader.h"
#include "loader_fixture.h"
#include "support/log_capture.h"

namespace leveldoc {
namespace {

using leveldoc_test::LoaderTest;

// The tests run over whatever documents are in the folder, so a newly added file is covered
// without touching the code here.
class ResourcesTest : public LoaderTest {
 protected:
  // The search path is set after the base set-up so that this list, holding just the shipped
  // folder, is the one in force.
  void SetUp() override {
    LoaderTest::SetUp();
    engine::FileUtils::sharedFileUtils()->setSearchPaths({LUMIGRID_RESOURCES_DIR});
  }
  // Returns bare file names, since the loaders find files through the search path. The extension
  // includes its dot, and subfolders are not entered.
  static std::vector<std::string> files(const std::string& extension) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(LUMIGRID_RESOURCES_DIR)) {
      if (entry.path().extension() == extension) names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting makes every run visit the files in the same order.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ResourcesTest, EverySheetDocumentBuildsCleanly) {
  const std::vector<std::string> sheets = files(".pshs");
  ASSERT_FALSE(sheets.empty());
  for (const std::string& file : sheets) {
    // A fresh log for each file ties a complaint to the document that caused it.
    LogCapture log;
    SheetDocument* document = SheetLibrary::sharedLibrary()->document(file);
    ASSERT_NE(document, nullptr) << file << "\n" << log.all();
    EXPECT_FALSE(document->sheetNames().empty()) << file;
    EXPECT_TRUE(log.lines.empty()) << file << "\n" << log.all();
  }
}

TEST_F(ResourcesTest, EveryLevelDocumentBuildsCleanly) {
  const std::vector<std::string> levels = files(".plhs");
  if (levels.empty()) GTEST_SKIP() << "no level documents in Resources";
  for (const std::string& file : levels) {
    LogCapture log;
    engine::RefPtr<LevelLoader> loader(LevelLoader::create(file));
    EXPECT_TRUE(loader->isLoaded()) << file;
    engine::Layer* parent = engine::Layer::create();
    root_->addChild(parent);
    loader->addObjects(parent);
    EXPECT_FALSE(loader->allSprites().empty()) << file;
    // Records are the game's business; the runtime's own complaints must be absent.
    for (const std::string& line : log.lines) {
      // Lines about absent property records are let through; any other line fails the test without
      // stopping it, so one run lists every complaint.
      if (line.find("no property record") != std::string::npos) continue;
      ADD_FAILURE() << file << ": " << line;
    }
    parent->removeFromParent();
  }
}

}  // namespace
}  // namespace leveldoc

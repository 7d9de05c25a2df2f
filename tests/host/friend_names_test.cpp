// Friends named in many scripts, as the game shows them at a level's end: the circle of
// docs/examples/social-circle-scripts.json autoplayed through its first level ends. Every name
// is drawn by a font of the machine (the Noto fonts scripts/setup.sh installs) but the friend
// named U+10FFFD, a private-use letter no font has, which is reported once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "desktop/host_main.h"
#include "support/log_capture.h"

namespace {

TEST(FriendNamesTest, ACircleInEveryScriptIsDrawnAndOnlyTheLetterNoFontHasIsReported) {
  std::string folder = testing::TempDir() + "lumigrid_names_XXXXXX";
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::string circle = std::string(LUMIGRID_TEST_FIXTURES_DIR) + "/../../docs/examples/social-circle-scripts.json";
  ASSERT_TRUE(std::filesystem::exists(circle));
  LogCapture log;
  std::ostringstream out, err;
  EXPECT_EQ(host::runHost({"--headless", "--autoplay", "--seed", "1", "--frames", "8000", "--data-dir",
                           folder + "/d", "--social", circle},
                          out, err),
            0)
      << err.str();
  std::filesystem::remove_all(folder);
  // The level ends were played through, with the friends' list in them.
  EXPECT_TRUE(log.containsText(": lo_btnContinue")) << log.all();
  EXPECT_TRUE(log.containsText("Name ليلى حداد ID")) << log.all();
  EXPECT_EQ(log.countText("no font draws"), 1) << log.all();
  EXPECT_TRUE(log.contains("no font draws U+10FFFD")) << log.all();
}

}  // namespace

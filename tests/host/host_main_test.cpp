// The host program as a user runs it: exit status, messages and the --print-store listing.
#include "desktop/host_main.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/director.h"
#include "engine/user_store.h"

namespace {

class HostMainTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "lumigrid_main_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  int run(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    return host::runHost(args, out_, err_);
  }
  std::string write(const std::string& name, const std::string& text) {
    std::string path = folder_ + "/" + name;
    std::ofstream(path) << text;
    return path;
  }

  std::string folder_;
  std::ostringstream out_, err_;
};

TEST_F(HostMainTest, HeadlessRunOfSomeFramesExitsZero) {
  EXPECT_EQ(run({"--headless", "--frames", "120", "--seed", "1", "--data-dir", folder_ + "/d"}), 0)
      << err_.str();
  EXPECT_EQ(engine::Director::sharedDirector()->getTotalFrames(), 0u);  // the session reset it
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/d/" + engine::UserStore::kFileName));
  EXPECT_EQ(err_.str(), "");
}

TEST_F(HostMainTest, MalformedScriptStopsWithItsLineBeforeAnyFrame) {
  const std::string path = write("script.txt", "# taps\n10 down 1 2\n11 tap 1 2\n");
  EXPECT_EQ(run({"--headless", "--frames", "60", "--data-dir", folder_ + "/d", "--input", path}), 2);
  EXPECT_EQ(err_.str(), "lumigrid: " + path +
                            ":3: unknown event \"tap\" (events: down, move, up, back, background, "
                            "foreground, quit)\n");
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/d"));  // nothing was set up or run
}

TEST_F(HostMainTest, AnswersWithoutRunning) {
  EXPECT_EQ(run({"--version"}), 0);
  EXPECT_TRUE(testing::internal::RE::FullMatch(out_.str(), "lumigrid [0-9]+\\.[0-9]+\\.[0-9]+\n"))
      << out_.str();
  EXPECT_EQ(run({"--help"}), 0);
  EXPECT_EQ(out_.str().rfind("usage: lumigrid [options]\n", 0), 0u);
  EXPECT_EQ(run({"--frames", "ten"}), 2);
  EXPECT_EQ(err_.str(),
            "lumigrid: --frames needs a whole number >= 0, not \"ten\"\n"
            "(lumigrid --help lists the options)\n");
  EXPECT_EQ(run({"--headless", "--scene", "nowhere", "--data-dir", folder_}), 2);
  // The message lists every registered scene; the table grows, so only its start is fixed.
  EXPECT_THAT(err_.str(),
              testing::StartsWith("lumigrid: no scene named \"nowhere\" (scenes: empty "));
}

TEST_F(HostMainTest, PrintStoreListsEveryKeySortedOneLineEach) {
  const std::string dir = folder_ + "/d";
  std::filesystem::create_directories(dir);
  {
    engine::UserStore store;
    ASSERT_TRUE(store.open(dir + "/" + engine::UserStore::kFileName));
    store.setIntegerForKey("totalHighScore", 125000);
    store.setFloatForKey("musicVolume", 0.8f);
    store.setBoolForKey("isTutorialDone", true);
    store.setStringForKey("levelBoardString", "~02,03~ ");
    store.setStringForKey("LOCAL_LB_DATE_00", "line one\nline\ttwo \\ end");
    store.setIntegerForKey("LOCAL_LB_SCORE_00", -5);
    ASSERT_TRUE(store.flush());
  }
  EXPECT_EQ(run({"--print-store", "--data-dir", dir}), 0) << err_.str();
  EXPECT_EQ(out_.str(),
            "LOCAL_LB_DATE_00\tline one\\nline\\ttwo \\\\ end\n"
            "LOCAL_LB_SCORE_00\t-5\n"
            "isTutorialDone\ttrue\n"
            "levelBoardString\t~02,03~ \n"
            "musicVolume\t0.8\n"
            "totalHighScore\t125000\n");
  // A data folder with no store lists nothing and creates nothing.
  EXPECT_EQ(run({"--print-store", "--data-dir", folder_ + "/none"}), 0);
  EXPECT_EQ(out_.str(), "");
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/none"));
}

TEST_F(HostMainTest, TheProgramRunsSixHundredFramesAndQuitsByScript) {
  const std::string script = write("quit.txt", "0 down 160 240\n1 up 160 240\n300 quit\n");
  for (const std::string& extra : {std::string(), " --input " + script}) {
    std::string command = std::string(LUMIGRID_HOST_EXE) + " --headless --frames 600 --seed 1 " +
                          "--data-dir " + folder_ + "/d" + extra + " 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 0) << command;
  }
  std::string bad = write("bad.txt", "5 up 1 2\n");
  std::string command = std::string(LUMIGRID_HOST_EXE) + " --headless --data-dir " + folder_ +
                        "/d --input " + bad + " 2>/dev/null";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace

// What the social tests share: the game's world headless on a clock the test moves, a recording
// Java host that hands over the test's documents, a data folder of the test's own, and one picture
// server on the loopback address for the whole suite, which every download of a test talks to.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/file_utils.h"
#include "social/JavaHost.h"
#include "social/PictureDownloader.h"
#include "social/ZQFBUtil.h"
#include "support/headless_game.h"
#include "support/loopback_https.h"
#include "support/recording_host.h"

namespace social_test {

class SocialTest : public HeadlessGameTest {
 protected:
  static void SetUpTestSuite() {
    server_ = std::make_unique<LoopbackHttps>();
    serverUp_ = server_->start(std::filesystem::temp_directory_path() /
                               ("lumigrid-picture-server-" + std::to_string(::getpid())));
  }
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(serverUp_) << "the loopback picture server did not start: " << server_->error();
    startWorld(3, [this] { return now; });
    JavaHost::install(&host);
    fb = ZQFBUtil::sharedManager();
    fb->init();
    folder = std::filesystem::temp_directory_path() /
             ("lumigrid-social-" + std::to_string(::getpid()) + "-" +
              testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    data = folder / "data";
    engine::FileUtils::sharedFileUtils()->setWritablePath(data.string());
    PictureDownloader::setSettings(server().settings());
  }
  void TearDown() override {
    if (!fb) return;  // SetUp stopped early
    EXPECT_TRUE(downloadDone()) << "a picture download outlived its test";
    fb->init();
    JavaHost::install(nullptr);
    PictureDownloader::setSettings(PictureDownloader::defaultSettings());
    endWorld();
    engine::FileUtils::sharedFileUtils()->reset();
    std::filesystem::remove_all(folder);
  }

  static LoopbackHttps& server() { return *server_; }
  // Waits for the download ZQFBUtil holds (if any) to complete; false after `seconds`.
  bool downloadDone(double seconds = 20) {
    PictureDownloader* download = fb->m_pictureDownloader;
    return !download || LoopbackHttps::waitFor([&] { return download->completed(); }, seconds);
  }
  void answer(const char* getter, const std::string& document) { host.answers[getter] = document; }

  std::time_t now = 1400000000;
  RecordingHost host;
  ZQFBUtil* fb = nullptr;
  std::filesystem::path folder;  // the test's own; `data` inside it is the writable folder
  std::filesystem::path data;

 private:
  static inline std::unique_ptr<LoopbackHttps> server_;
  static inline bool serverUp_ = false;
};

}  // namespace social_test

// The picture downloader against a real HTTPS server on the loopback address: JPEG endings,
// bounded and hostile transfers, the caps and the folder it may write.
#include "social/PictureDownloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/autorelease_pool.h"
#include "engine/ref.h"
#include "social_fixture.h"
#include "support/log_capture.h"

namespace social_test {
namespace {

namespace fs = std::filesystem;

class PictureDownloaderTest : public SocialTest {
 protected:
  // Downloads `uids` into `into` (the data folder by default) and waits for completion.
  engine::RefPtr<PictureDownloader> download(const std::vector<std::string>& uids,
                                             fs::path into = {}) {
    if (into.empty()) into = data;
    engine::RefPtr<PictureDownloader> downloader = PictureDownloader::loadFacebookPicture(
        into.c_str(), uids.data(), static_cast<int>(uids.size()));
    EXPECT_NE(downloader.get(), nullptr);
    if (downloader) {
      EXPECT_TRUE(LoopbackHttps::waitFor([&] { return downloader->completed(); }, 30));
    }
    return downloader;
  }
  std::vector<std::string> filesIn(const fs::path& dir) const {
    std::vector<std::string> names;
    if (!fs::exists(dir)) return names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(PictureDownloaderTest, OnlyATransferEndingOnAJpegBecomesThePicture) {
  // An older picture of 8001 stays when its new download fails.
  std::ofstream(data / "8001.jpg") << "older";
  LogCapture log;
  download({"1001", "2001", "7001", "8001"});
  EXPECT_EQ(LoopbackHttps::readFile(data / "1001.jpg"), server().pictureBytes());
  EXPECT_EQ(filesIn(data), (std::vector<std::string>{"1001.jpg", "2001.tmp", "7001.tmp",
                                                     "8001.jpg", "8001.tmp"}));
  EXPECT_EQ(LoopbackHttps::readFile(data / "8001.jpg"), "older");
  // The PNG ending came whole but is no picture; plain http was never followed.
  EXPECT_EQ(LoopbackHttps::readFile(data / "2001.tmp"), server().pictureBytes());
  for (const std::string& path : server().requests()) {
    EXPECT_NE(path, "/pictures/7001.jpg") << "followed a redirect to http";
  }
  EXPECT_TRUE(log.has({"picture of 7001 did not arrive"}));
  EXPECT_TRUE(log.has({"picture of 8001 did not arrive", "HTTP 404"}));
}

TEST_F(PictureDownloaderTest, HostileServersCostOnePictureEachAndNeverTheWorker) {
  PictureDownloader::Settings s = server().settings();
  s.maxBytes = 256 * 1024;
  PictureDownloader::setSettings(s);
  const auto start = std::chrono::steady_clock::now();
  LogCapture log;
  // Redirects for ever, never answers, an endless body, a gigabyte announced; then a good one.
  download({"3001", "4001", "5001", "6001", "1002"});
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Each transfer ends within its total limit (the silent server costs all of its 2 s, the others
  // far less), so the worker goes through the list.
  EXPECT_LT(seconds, 5 * s.totalTimeoutSeconds + 3.0);
  EXPECT_TRUE(fs::exists(data / "1002.jpg"));
  for (const char* uid : {"3001", "4001", "5001", "6001"}) {
    SCOPED_TRACE(uid);
    EXPECT_FALSE(fs::exists(data / (std::string(uid) + ".jpg")));
    EXPECT_LE(fs::file_size(data / (std::string(uid) + ".tmp")), 256u * 1024u);
  }
  int loops = 0;
  for (const std::string& path : server().requests()) loops += path.rfind("/loop/3001/", 0) == 0;
  EXPECT_EQ(loops, s.maxRedirects);
  EXPECT_TRUE(log.has({"picture of 3001", "redirects"}));
  EXPECT_TRUE(log.has({"picture of 4001", "Timeout"}));
}

TEST_F(PictureDownloaderTest, TakesTheFirstHundredIdsAndNoneIsAlsoComplete) {
  std::vector<std::string> uids;
  for (int i = 0; i < 150; ++i) uids.push_back(std::to_string(1100 + i));
  engine::RefPtr<PictureDownloader> downloader = download(uids);
  ASSERT_EQ(downloader->uids().size(), 100u);
  EXPECT_TRUE(fs::exists(data / "1199.jpg"));
  EXPECT_FALSE(fs::exists(data / "1200.jpg"));
  EXPECT_FALSE(fs::exists(data / "1200.tmp"));
  EXPECT_EQ(filesIn(data).size(), 100u);

  const size_t requests = server().requests().size();
  EXPECT_TRUE(download({})->completed());
  EXPECT_EQ(download({"1001"})->uids().size(), 1u);
  engine::RefPtr<PictureDownloader> none =
      PictureDownloader::loadFacebookPicture(data.c_str(), nullptr, 5);
  ASSERT_TRUE(LoopbackHttps::waitFor([&] { return none->completed(); }, 5));
  EXPECT_EQ(server().requests().size(), requests + 2);  // only the one picture asked for
}

TEST_F(PictureDownloaderTest, AnUnwritableFolderFetchesNothingButCompletes) {
  std::ofstream(folder / "plain-file") << "x";
  const size_t requests = server().requests().size();
  LogCapture log;
  engine::RefPtr<PictureDownloader> downloader =
      download({"1001", "1002"}, folder / "plain-file" / "sub");
  EXPECT_TRUE(downloader->completed());
  EXPECT_EQ(server().requests().size(), requests);
  EXPECT_EQ(log.countText("is skipped"), 2);
}

TEST_F(PictureDownloaderTest, TheServerMustProveItselfAndIdsMustBePlainDecimal) {
  PictureDownloader::Settings s = server().settings();
  s.caFile.clear();  // the platform's authorities do not know the test's certificate
  PictureDownloader::setSettings(s);
  LogCapture log;
  download({"1001"});
  EXPECT_FALSE(fs::exists(data / "1001.jpg"));
  EXPECT_TRUE(log.has({"picture of 1001 did not arrive"}));

  PictureDownloader::setSettings(server().settings());
  const size_t requests = server().requests().size();
  download({"../1001", "1001/..", "-1", "1e3", " 1", "", "1001"});
  EXPECT_EQ(filesIn(data), std::vector<std::string>{"1001.jpg"});
  EXPECT_EQ(server().requests().size(), requests + 2);  // the one good id and its redirect
  EXPECT_EQ(filesIn(folder), std::vector<std::string>{"data"});

  // A host setting that would change what the URL names fetches nothing.
  s = server().settings();
  s.host = "127.0.0.1:1/x?";
  PictureDownloader::setSettings(s);
  EXPECT_TRUE(download({"1001"})->completed());
  EXPECT_TRUE(log.has({"is not a host name"}));
}

TEST_F(PictureDownloaderTest, ReleasedBeforeItsWorkerIsDoneTheDownloadGoesOn) {
  {
    const std::vector<std::string> uids = {"4002", "1003"};
    engine::RefPtr<PictureDownloader> downloader =
        PictureDownloader::loadFacebookPicture(data.c_str(), uids.data(), 2);
    ASSERT_NE(downloader.get(), nullptr);
  }
  engine::AutoreleasePool::current().clear();
  EXPECT_TRUE(LoopbackHttps::waitFor([&] { return fs::exists(data / "1003.jpg"); }, 10));
}

}  // namespace
}  // namespace social_test

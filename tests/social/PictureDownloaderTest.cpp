// The picture downloader against a real HTTPS server on the loopback address: JPEG endings and
// whole pictures, bounded and hostile transfers, one transfer per picture and a few at a time,
// stopping while servers hang, the caps and the folder it may write.
#include "social/PictureDownloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <dirent.h>

#include <atomic>
#include <thread>

#include "engine/autorelease_pool.h"
#include "engine/ref.h"
#include "social/PictureQueue.h"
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
  // Starts a download of `uids` without waiting for it.
  engine::RefPtr<PictureDownloader> start(const std::vector<std::string>& uids) {
    return PictureDownloader::loadFacebookPicture(data.c_str(), uids.data(),
                                                  static_cast<int>(uids.size()));
  }
  static int entriesOf(const char* dir) {
    int n = 0;
    if (DIR* d = opendir(dir)) {
      while (readdir(d)) ++n;
      closedir(d);
    }
    return n;
  }
  static int threads() { return entriesOf("/proc/self/task"); }
  static int files() { return entriesOf("/proc/self/fd"); }
  // A JPEG of w x h pixels other than the server's, as bytes.
  std::string otherJpeg(int w, int h) const {
    const fs::path path = folder / "other.jpg";
    fs::create_directories(folder);
    EXPECT_TRUE(LoopbackHttps::writeJpeg(path, w, h));
    return LoopbackHttps::readFile(path);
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
  // What did not become a picture leaves no file behind.
  EXPECT_EQ(filesIn(data), (std::vector<std::string>{"1001.jpg", "8001.jpg"}));
  EXPECT_EQ(LoopbackHttps::readFile(data / "8001.jpg"), "older");
  // The PNG ending came whole but is no picture; plain http was never followed.
  EXPECT_TRUE(log.has({"picture of 2001 came from", "not a JPEG address"}));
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
  EXPECT_EQ(filesIn(data), std::vector<std::string>{"1002.jpg"});
  int loops = 0;
  for (const std::string& path : server().requests()) loops += path.rfind("/loop/3001/", 0) == 0;
  EXPECT_EQ(loops, s.maxRedirects);
  EXPECT_TRUE(log.has({"picture of 3001", "redirects"}));
  EXPECT_TRUE(log.has({"picture of 4001", "Timeout"}));
  // The endless body is cut at the limit; the announced gigabyte is refused before it comes.
  EXPECT_TRUE(log.has({"picture of 5001", "Failed writing"}));
  EXPECT_TRUE(log.has({"picture of 6001", "Maximum file size exceeded"}));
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

TEST(PictureChecks, HostsAddressesAndPicturesAreReadStrictly) {
  struct HostCase {
    const char* host;
    bool plain;
    const char* why;
  };
  const HostCase hosts[] = {
      {"graph.facebook.com", true, ""},
      {"127.0.0.1:8443", true, ""},
      {"localhost", true, ""},
      {"[::1]", true, ""},
      {"[::1]:8443", true, ""},
      {"[2001:db8::7]:443", true, ""},
      {"::1", false, "brackets"},
      {"::1:8443", false, "brackets"},
      {"[::1", false, "no IPv6 address"},
      {"[]:80", false, "no IPv6 address"},
      {"[127.0.0.1]", false, "no IPv6 address"},
      {"[::1]x", false, "port"},
      {"[::1]:", false, "port"},
      {"host:0", false, "port"},
      {"host:65536", false, "port"},
      {"host:80x", false, "port"},
      {"127.0.0.1:1/x?", false, "port"},
      {"user@host", false, "letters, digits"},
      {"host/path", false, "letters, digits"},
      {":443", false, "letters, digits"},
      {"", false, "empty"},
  };
  for (const HostCase& c : hosts) {
    SCOPED_TRACE(c.host);
    std::string why;
    EXPECT_EQ(PictureDownloader::isPlainHost(c.host, &why), c.plain);
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }

  struct UrlCase {
    const char* url;
    bool jpeg;
  };
  const UrlCase urls[] = {
      {"https://h/pictures/1.jpg", true},
      {"https://h:1/a/b.jpg?size=50#top", true},
      {"https://h/x?name=.jpg", false},
      {"https://h/x#.jpg", false},
      {"https://h/1.jpg/picture", false},
      {"https://h/1.png", false},
      {"https://h/.jpg", false},
      {"https://h.jpg", false},
      {"https://h?.jpg/a.jpg", false},
      {"pictures/1.jpg", false},
  };
  for (const UrlCase& c : urls) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(PictureDownloader::isJpegUrl(c.url), c.jpeg);
  }

  const std::string folder = testing::TempDir() + "picture-checks-" + std::to_string(::getpid());
  ASSERT_TRUE(LoopbackHttps::writeJpeg(folder + ".jpg", 24, 16));
  const std::string jpeg = LoopbackHttps::readFile(folder + ".jpg");
  std::filesystem::remove(folder + ".jpg");
  std::string huge = jpeg;
  const std::size_t frame = huge.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  huge.replace(frame + 5, 4, "\xEA\x60\xEA\x60");  // 60000 x 60000
  std::string garbled = jpeg;
  for (std::size_t i = jpeg.size() / 2; i + 2 < jpeg.size(); ++i) garbled[i] = '\xFF';
  struct PictureCase {
    const char* what;
    std::string bytes;
    const char* why;  // empty: a whole JPEG
  };
  const PictureCase pictures[] = {
      {"a whole JPEG", jpeg, ""},
      {"nothing", "", "does not start as a JPEG"},
      {"an HTML page", "<html><body>Session expired</body></html>", "does not start as a JPEG"},
      {"half of it", jpeg.substr(0, jpeg.size() / 2), "cut off"},
      {"all but its end marker", jpeg.substr(0, jpeg.size() - 2), "cut off"},
      {"only its start", jpeg.substr(0, 40), "no frame"},
      {"a frame of 60000 x 60000", huge, "larger than a texture"},
      {"its data garbled", garbled, "does not decode"},
  };
  for (const PictureCase& c : pictures) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_EQ(PictureDownloader::isWholeJpeg(c.bytes, &why), *c.why == 0);
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

TEST_F(PictureDownloaderTest, OnlyAWholeJpegReplacesTheOlderPicture) {
  // Every id has a good older picture; each answer comes with HTTP 200 on a ".jpg" address
  // (or at /x?name=.jpg) but only the first is a picture.
  const std::string older = otherJpeg(10, 10);
  struct Case {
    const char* uid;
    const char* what;
    bool replaced;
  };
  const Case cases[] = {
      {"1101", "a whole JPEG", true},
      {"0101", "an HTML page", false},
      {"0201", "a JPEG cut in half", false},
      {"0301", "a JPEG at /x?name=.jpg", false},
      {"0501", "a frame of 60000 x 60000", false},
      {"2101", "a PNG address", false},
  };
  std::vector<std::string> uids;
  for (const Case& c : cases) {
    std::ofstream(data / (std::string(c.uid) + ".jpg"), std::ios::binary) << older;
    uids.push_back(c.uid);
  }
  LogCapture log;
  download(uids);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LoopbackHttps::readFile(data / (std::string(c.uid) + ".jpg")),
              c.replaced ? server().pictureBytes() : older);
    if (!c.replaced) {
      EXPECT_TRUE(log.has({"picture of " + std::string(c.uid), "older picture stays"}));
    }
  }
  EXPECT_EQ(filesIn(data).size(), std::size(cases)) << "no temporary file is left";
}

TEST_F(PictureDownloaderTest, OverlappingLoadsOfOneIdShareOneTransferAndNeverTearThePicture) {
  const std::string older = otherJpeg(10, 10);
  const fs::path picture = data / "9001.jpg";
  std::ofstream(picture, std::ios::binary) << older;
  // Reads the picture all along: every read must be the older picture or the whole new one.
  std::atomic<bool> reading{true};
  std::atomic<int> reads{0}, torn{0};
  const std::string newer = server().pictureBytes();
  std::thread reader([&] {
    while (reading) {
      const std::string bytes = LoopbackHttps::readFile(picture);
      if (bytes != older && bytes != newer) ++torn;
      ++reads;
    }
  });
  server().closeGate();
  const size_t before = server().requests().size();
  {
    // Held back by the server: the second load comes while the first one's transfer waits.
    engine::RefPtr<PictureDownloader> first = start({"9001"});
    engine::RefPtr<PictureDownloader> second = start({"9001", "9001"});
    ASSERT_TRUE(LoopbackHttps::waitFor([&] { return server().requests().size() > before; }, 10));
    server().openGate();
    ASSERT_TRUE(LoopbackHttps::waitFor([&] { return first->completed() && second->completed(); }, 20));
    const std::vector<std::string> requests = server().requests();
    EXPECT_EQ(std::count(requests.begin() + before, requests.end(), "/9001/picture"), 1);
  }
  // Loads one after the other, as fast as they come, with the picture replaced each time.
  for (int round = 0; round < 20; ++round) {
    engine::RefPtr<PictureDownloader> a = start({"9001", "1001"});
    engine::RefPtr<PictureDownloader> b = start({"1001", "9001"});
    ASSERT_TRUE(LoopbackHttps::waitFor([&] { return a->completed() && b->completed(); }, 20));
  }
  reading = false;
  reader.join();
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(LoopbackHttps::readFile(picture), newer);
  EXPECT_EQ(filesIn(data), (std::vector<std::string>{"1001.jpg", "9001.jpg"}));
}

TEST_F(PictureDownloaderTest, AFewTransfersRunAtATimeOnOneThreadAndStopAllEndsThemAtOnce) {
  // Servers that never answer or stall in the body, with limits only a stop can beat.
  PictureDownloader::Settings s = server().settings();
  s.connectTimeoutSeconds = 120;
  s.totalTimeoutSeconds = 120;
  PictureDownloader::setSettings(s);
  std::ofstream(data / "4000.jpg") << "older";
  const int threadsBefore = threads();
  const int filesBefore = files();
  std::vector<engine::RefPtr<PictureDownloader>> loads;
  for (int i = 0; i < 40; ++i) {
    loads.push_back(start({std::to_string(4000 + i), "0400" + std::to_string(10 + i)}));
  }
  ASSERT_TRUE(LoopbackHttps::waitFor(
      [] { return PictureQueue::shared().counts().inFlight == PictureQueue::kInFlight; }, 10));
  const PictureQueue::Counts counts = PictureQueue::shared().counts();
  EXPECT_EQ(counts.queued, 80 - PictureQueue::kInFlight);
  EXPECT_TRUE(counts.working);
  EXPECT_LE(threads(), threadsBefore + 1) << "one download thread";
  // A socket and a temporary file per transfer, and a few of libcurl's own.
  EXPECT_LE(files(), filesBefore + 2 * PictureQueue::kInFlight + 4);
  EXPECT_GE(filesIn(data).size(), 2u) << "transfers are writing";

  LogCapture log;
  const auto stopping = std::chrono::steady_clock::now();
  PictureDownloader::stopAll();
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - stopping).count(), 10);
  for (const auto& load : loads) EXPECT_TRUE(load->completed());
  EXPECT_FALSE(PictureQueue::shared().counts().working);
  EXPECT_EQ(PictureQueue::shared().counts().queued + PictureQueue::shared().counts().inFlight, 0);
  EXPECT_LE(threads(), threadsBefore);
  EXPECT_EQ(filesIn(data), std::vector<std::string>{"4000.jpg"}) << "temporary files removed";
  EXPECT_EQ(LoopbackHttps::readFile(data / "4000.jpg"), "older");

  // Loads after a stop start afresh.
  PictureDownloader::setSettings(server().settings());
  EXPECT_TRUE(download({"1001"})->completed());
  EXPECT_TRUE(fs::exists(data / "1001.jpg"));
}

TEST_F(PictureDownloaderTest, ScoresLoadedOverAndOverQueueEachPictureOnce) {
  // A host that hands over the same scores again and again, faster than the network answers.
  // The pictures never come; limits only the stop at the end can beat keep a transfer from
  // timing out of the counts on a slow machine.
  PictureDownloader::Settings s = server().settings();
  s.connectTimeoutSeconds = 120;
  s.totalTimeoutSeconds = 120;
  PictureDownloader::setSettings(s);
  std::string scores = R"({"data": [)";
  for (int i = 0; i < 100; ++i) {
    scores += std::string(i ? "," : "") + R"({"user": {"name": "F", "id": ")" +
              std::to_string(4100 + i) + R"("}, "score": 1})";
  }
  answer("facebook_getScoresResponse", scores + "]}");
  fb->fbOnLoadedScores();
  PictureDownloader* first = fb->m_pictureDownloader;
  ASSERT_NE(first, nullptr);
  for (int i = 0; i < 500; ++i) fb->fbOnLoadedScores();
  EXPECT_EQ(fb->m_pictureDownloader, first) << "the download under way serves the same friends";
  PictureQueue::Counts counts = PictureQueue::shared().counts();
  EXPECT_EQ(counts.queued + counts.inFlight, 100);

  // Two circles in turn: each load replaces the last; what nobody waits for is capped.
  std::string other = R"({"data": [)";
  for (int i = 0; i < 100; ++i) {
    other += std::string(i ? "," : "") + R"({"user": {"name": "G", "id": ")" +
             std::to_string(4300 + i) + R"("}, "score": 1})";
  }
  for (int i = 0; i < 200; ++i) {
    answer("facebook_getScoresResponse", i % 2 ? scores + "]}" : other + "]}");
    fb->fbOnLoadedScores();
  }
  engine::AutoreleasePool::current().clear();
  counts = PictureQueue::shared().counts();
  EXPECT_LE(counts.queued + counts.inFlight, 100 + PictureQueue::kMaxOrphans);
  PictureDownloader::stopAll();
  EXPECT_TRUE(fb->m_pictureDownloader->completed());
}

TEST_F(PictureDownloaderTest, AnIpv6HostIsNamedInBrackets) {
  LoopbackHttps v6;
  if (!v6.start(folder / "server6", "::1")) GTEST_SKIP() << "no IPv6 loopback: " << v6.error();
  PictureDownloader::setSettings(v6.settings());
  ASSERT_EQ(v6.host().front(), '[');
  download({"1001"});
  EXPECT_EQ(LoopbackHttps::readFile(data / "1001.jpg"), v6.pictureBytes());

  PictureDownloader::Settings s = v6.settings();
  s.host = "::1";
  PictureDownloader::setSettings(s);
  LogCapture log;
  EXPECT_TRUE(download({"1002"})->completed());
  EXPECT_TRUE(log.has({"\"::1\" is not a host name", "in brackets"}));
  EXPECT_FALSE(fs::exists(data / "1002.jpg"));
}

}  // namespace
}  // namespace social_test

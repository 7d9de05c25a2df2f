// Content that arrives after the game started: a picture asked for early is a transparent
// texture of its size that takes the file's pixels on arrival; music asked for early plays when
// its file comes, unless other music was asked for meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio_backend_recording.h"
#include "engine/audio_engine.h"
#include "engine/file_utils.h"
#include "engine/late_content.h"
#include "engine/texture_cache.h"
#include "support/log_capture.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioEngine;
using engine::LateContent;
using engine::TextureCache;
using Op = engine::RecordingAudioBackend::Op;

constexpr int kWidth = 64;  // tests/fixtures/leveldoc/atlas.png
constexpr int kHeight = 32;

class LateContentTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("lumigrid-late-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    saved_ = files()->getSearchPaths();
    files()->setSearchPaths({folder_.string()});
    LateContent::shared().reset();
    TextureCache::sharedTextureCache()->removeAllTextures();
    AudioEngine::sharedEngine()->reset();
  }
  void TearDown() override {
    LateContent::shared().reset();
    TextureCache::sharedTextureCache()->removeAllTextures();
    AudioEngine::sharedEngine()->reset();
    files()->setSearchPaths(saved_);
    fs::remove_all(folder_);
  }
  static engine::FileUtils* files() { return engine::FileUtils::sharedFileUtils(); }

  // The file lands where the search path finds it, as the browser's fetch writes it.
  void land(const std::string& fixture, const std::string& name) {
    fs::copy_file(fs::path(LUMIGRID_TEST_FIXTURES_DIR) / fixture, folder_ / name);
    files()->purgeCachedEntries();
  }
  static std::vector<engine::RecordingAudioBackend::Call> musicCalls() {
    std::vector<engine::RecordingAudioBackend::Call> calls;
    for (const auto& call : AudioEngine::sharedEngine()->recordingBackend()->calls()) {
      if (call.op == Op::PlayMusic) calls.push_back(call);
    }
    return calls;
  }

  fs::path folder_;
  std::vector<std::string> saved_;
  LogCapture log;
};

TEST_F(LateContentTest, APictureAskedForEarlyIsClearUntilItsPixelsArriveInTheSameTexture) {
  LateContent::shared().expect("atlas.png", kWidth, kHeight);
  engine::Texture* early = TextureCache::sharedTextureCache()->addImage("atlas.png");
  ASSERT_NE(early, nullptr);
  EXPECT_EQ(early->pixelsWide(), kWidth);
  EXPECT_EQ(early->pixelsHigh(), kHeight);
  const auto& pixels = early->pixels();
  EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t v) { return v == 0; }));
  EXPECT_EQ(TextureCache::sharedTextureCache()->addImage("atlas.png"), early);
  // A font asks for its atlas by full path: the same waiting picture.
  EXPECT_EQ(TextureCache::sharedTextureCache()->addImage(files()->getSearchPaths()[0] + "atlas.png"), early);
  const unsigned version = early->version();

  land("leveldoc/atlas.png", "atlas.png");
  LateContent::shared().arrived("atlas.png");
  EXPECT_EQ(LateContent::shared().pending(), 0u);
  EXPECT_NE(early->version(), version);  // backends upload it again
  EXPECT_TRUE(std::any_of(early->pixels().begin(), early->pixels().end(),
                          [](std::uint8_t v) { return v != 0; }));
  EXPECT_EQ(TextureCache::sharedTextureCache()->addImage("atlas.png"), early);
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(LateContentTest, BadNoticesAreLoggedAndChangeNothing) {
  LateContent::shared().expect("atlas.png", kWidth + 1, kHeight);  // the build got it wrong
  engine::Texture* early = TextureCache::sharedTextureCache()->addImage("atlas.png");
  land("leveldoc/atlas.png", "atlas.png");
  LateContent::shared().arrived("atlas.png");
  EXPECT_TRUE(log.containsText("\"atlas.png\" is 64 x 32, not the 65 x 32 expected"));
  EXPECT_EQ(early->pixels()[3], 0);

  LateContent::shared().arrived("other.png");
  EXPECT_TRUE(log.containsText("\"other.png\" arrived but was not expected"));
  LateContent::shared().expect("atlas.png", 4, 4);  // there already
  EXPECT_FALSE(LateContent::shared().isExpected("atlas.png"));
  LateContent::shared().expect("odd.png", 4, 0);
  EXPECT_FALSE(LateContent::shared().isExpected("odd.png"));
  // A size no texture may have would make a stand-in of gigabytes: refused before anything is made.
  LateContent::shared().expect("huge.png", 100000, 100000);
  EXPECT_FALSE(LateContent::shared().isExpected("huge.png"));
  EXPECT_TRUE(log.containsText("\"huge.png\" expected with a bad size 100000 x 100000"));
}

TEST_F(LateContentTest, MusicAskedForEarlyPlaysOnArrivalUnlessOtherMusicWasAskedForSince) {
  LateContent::shared().expect("tone.mp3", 0, 0);
  LateContent::shared().expect("later.mp3", 0, 0);
  AudioEngine* audio = AudioEngine::sharedEngine();
  audio->playBackgroundMusic("tone.mp3", true);
  EXPECT_EQ(audio->playEffect("tone.mp3"), 0u);
  EXPECT_TRUE(musicCalls().empty());

  land("audio/tone.mp3", "tone.mp3");
  LateContent::shared().arrived("tone.mp3");
  ASSERT_EQ(musicCalls().size(), 1u);
  EXPECT_EQ(musicCalls()[0].name, "tone.mp3");
  EXPECT_TRUE(musicCalls()[0].found);
  EXPECT_TRUE(musicCalls()[0].loop);

  // Asked for, then replaced by music that is here: its arrival plays nothing.
  audio->playBackgroundMusic("later.mp3");
  audio->playBackgroundMusic("tone.mp3");
  land("audio/tone.mp3", "later.mp3");
  LateContent::shared().arrived("later.mp3");
  ASSERT_EQ(musicCalls().size(), 2u);
  EXPECT_EQ(musicCalls()[1].name, "tone.mp3");
  EXPECT_FALSE(log.containsText("not found")) << log.lines.front();
}

}  // namespace

// The SDL2_mixer backend on SDL's dummy audio driver (set by the test main): real decoding and
// mixing in real time, no sound card.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio_backend_sdl.h"
#include "engine/audio_engine.h"
#include "engine/file_utils.h"
#include "support/log_capture.h"

namespace {

using engine::AudioEngine;

class SdlMixerBackendTest : public testing::Test {
 protected:
  void SetUp() override {
    savedSearchPaths_ = engine::FileUtils::sharedFileUtils()->getSearchPaths();
    engine::FileUtils::sharedFileUtils()->addSearchPath(LUMIGRID_TEST_FIXTURES_DIR "/audio");
    audio()->reset();
    auto backend = engine::SdlMixerAudioBackend::open();
    ASSERT_NE(backend, nullptr) << "the dummy driver always opens";
    audio()->setBackend(std::move(backend));
  }
  void TearDown() override {
    audio()->reset();  // closes the device
    engine::FileUtils::sharedFileUtils()->setSearchPaths(savedSearchPaths_);
  }
  static AudioEngine* audio() { return AudioEngine::sharedEngine(); }
  static void wait(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }

  LogCapture log;

 private:
  std::vector<std::string> savedSearchPaths_;
};

TEST_F(SdlMixerBackendTest, MusicPlaysToItsEndOrLoops) {
  ASSERT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
  audio()->playBackgroundMusic("tone.mp3", false);  // 0.3 s long
  EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
  // The dummy driver mixes in real time: give a loaded machine up to 5 s for 0.3 s of sound. The
  // clock measures the wait, as a loaded machine oversleeps every 50 ms nap.
  const auto start = std::chrono::steady_clock::now();
  auto waited = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
  };
  while (audio()->isBackgroundMusicPlaying() && waited() < 5000) wait(50);
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying()) << "a track played once runs out";
  EXPECT_GE(waited(), 250) << "but not before its end";

  audio()->playBackgroundMusic("tone.mp3", true);
  audio()->pauseBackgroundMusic();
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
  audio()->resumeBackgroundMusic();
  wait(800);
  EXPECT_TRUE(audio()->isBackgroundMusicPlaying()) << "a looped track goes on";
  audio()->stopBackgroundMusic();
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(SdlMixerBackendTest, EffectsPlayStopAndVolumesReachTheMixer) {
  audio()->preloadEffect("tone.mp3");
  unsigned looped = audio()->playEffect("tone.mp3", true);
  ASSERT_NE(looped, 0u);
  EXPECT_EQ(Mix_Playing(-1), 1);
  audio()->pauseAllEffects();
  EXPECT_EQ(Mix_Paused(-1), 1);
  audio()->resumeAllEffects();
  EXPECT_EQ(Mix_Paused(-1), 0);
  audio()->stopEffect(looped);
  EXPECT_EQ(Mix_Playing(-1), 0);

  audio()->setBackgroundMusicVolume(0.5f);
  EXPECT_EQ(Mix_VolumeMusic(-1), 64);
  audio()->setEffectsVolume(2.0f);  // clamped to full
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);

  // More effects than channels: the oldest gives way, every play gets an id.
  std::vector<unsigned> ids;
  for (int i = 0; i < engine::SdlMixerAudioBackend::kChannels + 4; ++i) {
    ids.push_back(audio()->playEffect("tone.mp3", true));
  }
  for (unsigned id : ids) EXPECT_NE(id, 0u);
  EXPECT_EQ(Mix_Playing(-1), engine::SdlMixerAudioBackend::kChannels);
  audio()->unloadEffect("tone.mp3");
  EXPECT_EQ(Mix_Playing(-1), 0) << "unloading stops the effect where it plays";
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(SdlMixerBackendTest, BrokenAndMissingFilesAreLoggedOnceAndPlayNothing) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(audio()->playEffect("broken.mp3"), 0u);
    EXPECT_EQ(audio()->playEffect("missing.mp3"), 0u);
    audio()->playBackgroundMusic("broken.mp3", true);
  }
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
  EXPECT_EQ(log.countText("broken.mp3"), 1);
  EXPECT_EQ(log.countText("missing.mp3"), 1);
  EXPECT_EQ(Mix_Playing(-1), 0);
  // A good file still plays after the bad ones.
  EXPECT_NE(audio()->playEffect("tone.mp3"), 0u);
}

}  // namespace

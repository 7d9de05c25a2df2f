// The audio engine over the recording backend: what the player would hear, by file name.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio_backend_recording.h"
#include "engine/audio_engine.h"
#include "engine/file_utils.h"
#include "support/log_capture.h"

namespace {

using engine::AudioEngine;
using engine::RecordingAudioBackend;
using Op = RecordingAudioBackend::Op;

// The engine is one shared object, so a backend, volume or log memory left by one test would reach
// the next; the fixture therefore resets it both before and after each test.
class AudioEngineTest : public testing::Test {
 protected:
  void SetUp() override {
    savedSearchPaths_ = engine::FileUtils::sharedFileUtils()->getSearchPaths();
    // Lets the tests name files bare, as in "tone.mp3"; TearDown() puts the saved paths back so
    // that the extra folder does not pile up from test to test.
    engine::FileUtils::sharedFileUtils()->addSearchPath(LUMIGRID_TEST_FIXTURES_DIR "/audio");
    audio()->reset();
    // Fetched only after reset(), which brings in a new backend; a pointer taken earlier would
    // belong to the old one.
    recorder = audio()->recordingBackend();
    ASSERT_NE(recorder, nullptr);
    recorder->clear();  // the volumes a new backend is handed
  }
  void TearDown() override {
    audio()->reset();
    engine::FileUtils::sharedFileUtils()->setSearchPaths(savedSearchPaths_);
  }
  static AudioEngine* audio() { return AudioEngine::sharedEngine(); }

  RecordingAudioBackend* recorder = nullptr;  // owned by the audio engine
  LogCapture log;

 private:
  std::vector<std::string> savedSearchPaths_;
};

TEST_F(AudioEngineTest, RecordingBackendSeesEveryCallInOrder) {
  audio()->preloadEffect("tone.mp3");
  audio()->playBackgroundMusic("tone.mp3", true);
  unsigned id = audio()->playEffect("tone.mp3");
  audio()->pauseAllEffects();
  audio()->resumeAllEffects();
  audio()->stopEffect(id);
  audio()->stopBackgroundMusic();
  audio()->unloadEffect("tone.mp3");

  struct Expect {
    Op op;
    std::string name;
    bool loop;
  };
  // The name stays empty for calls that act on all effects, on the music or on an id, and loop is
  // true only where the caller asked for it.
  const std::vector<Expect> expected = {
      {Op::PreloadEffect, "tone.mp3", false}, {Op::PlayMusic, "tone.mp3", true},
      {Op::PlayEffect, "tone.mp3", false},    {Op::PauseAllEffects, "", false},
      {Op::ResumeAllEffects, "", false},      {Op::StopEffect, "", false},
      {Op::StopMusic, "", false},             {Op::UnloadEffect, "tone.mp3", false},
  };
  // This has to be an ASSERT: the loop below indexes calls() up to the expected size and would
  // read past the end of a shorter record.
  ASSERT_EQ(recorder->calls().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& call = recorder->calls()[i];
    EXPECT_EQ(call.op, expected[i].op) << "call " << i;
    EXPECT_EQ(call.name, expected[i].name) << "call " << i;
    EXPECT_EQ(call.loop, expected[i].loop) << "call " << i;
  }
  EXPECT_NE(id, 0u);
  // Index 5 is the sixth call, StopEffect, which must carry the id that playEffect() returned.
  EXPECT_EQ(recorder->calls()[5].id, id);
  EXPECT_TRUE(recorder->activeEffects().empty());
  EXPECT_FALSE(recorder->isPreloaded("tone.mp3"));
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(AudioEngineTest, MusicPlaysPausesResumesAndStops) {
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
  audio()->playBackgroundMusic("tone.mp3", true);
  EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
  EXPECT_EQ(recorder->currentMusic(), "tone.mp3");
  EXPECT_TRUE(recorder->isMusicLooping());
  audio()->pauseBackgroundMusic();
  // Paused music counts as not playing, so this query alone cannot tell a pause from a stop.
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
  audio()->resumeBackgroundMusic();
  EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
  audio()->stopBackgroundMusic();
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
  audio()->resumeBackgroundMusic();
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying()) << "a stopped track does not resume";
}

TEST_F(AudioEngineTest, MissingFileIsLoggedOnceAndPlaysNothing) {
  // Gives the failing track below something to replace, and takes calls()[0], so that calls()[1]
  // is the first request for the missing file.
  audio()->playBackgroundMusic("tone.mp3", true);
  // Three rounds of two calls plus the music call below make seven requests through three methods,
  // yet they share a single log line.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(audio()->playEffect("nowhere.mp3"), 0u);
    audio()->preloadEffect("nowhere.mp3");
  }
  audio()->playBackgroundMusic("nowhere.mp3", true);
  EXPECT_EQ(log.countText("nowhere.mp3"), 1);
  EXPECT_EQ(log.countText("not found"), 1);
  EXPECT_EQ(recorder->timesPlayed("nowhere.mp3"), 0);
  EXPECT_TRUE(recorder->activeEffects().empty());
  // The missing track replaced the music that played: silence, not the old track.
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
  // Calls are still recorded, marked as not found.
  ASSERT_FALSE(recorder->calls().empty());
  EXPECT_EQ(recorder->calls()[1].name, "nowhere.mp3");
  EXPECT_FALSE(recorder->calls()[1].found);

  // The captured log outlives the reset, so its count goes from 1 to 2.
  audio()->reset();
  audio()->playEffect("nowhere.mp3");
  EXPECT_EQ(log.countText("nowhere.mp3"), 2) << "reset() forgets what was logged";
}

TEST_F(AudioEngineTest, VolumesClampToZeroToOne) {
  struct Case {
    float given, kept;
  } cases[] = {{0.3f, 0.3f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
  for (const Case& c : cases) {
    audio()->setBackgroundMusicVolume(c.given);
    audio()->setEffectsVolume(c.given);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), c.kept) << c.given;
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), c.kept) << c.given;
    ASSERT_GE(recorder->calls().size(), 2u);
    // The last call recorded is the effects volume, set second; the music volume is checked
    // through its getter alone.
    EXPECT_FLOAT_EQ(recorder->calls().back().volume, c.kept) << "the backend gets it clamped";
  }
  // The loop ends at 1.0, so 0.25 shows that a NaN keeps the previous value instead of falling to
  // either bound.
  audio()->setEffectsVolume(0.25f);
  audio()->setEffectsVolume(std::nanf(""));
  EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.25f);
  EXPECT_EQ(log.countText("NaN"), 1);
}

TEST_F(AudioEngineTest, NewBackendGetsTheCurrentVolumes) {
  audio()->setBackgroundMusicVolume(0.4f);
  audio()->setEffectsVolume(0.6f);
  // The engine drops the old backend here, so recorder must not be used from this line on. The two
  // volumes differ so that swapping them would show.
  audio()->setBackend(std::make_unique<RecordingAudioBackend>());
  RecordingAudioBackend* fresh = audio()->recordingBackend();
  ASSERT_EQ(fresh->calls().size(), 2u);
  EXPECT_EQ(fresh->calls()[0].op, Op::MusicVolume);
  EXPECT_FLOAT_EQ(fresh->calls()[0].volume, 0.4f);
  EXPECT_EQ(fresh->calls()[1].op, Op::EffectsVolume);
  EXPECT_FLOAT_EQ(fresh->calls()[1].volume, 0.6f);
}

TEST_F(AudioEngineTest, EffectIdsNameOnePlaying) {
  unsigned a = audio()->playEffect("tone.mp3", true);
  unsigned b = audio()->playEffect("tone.mp3");
  EXPECT_NE(a, b);
  audio()->stopEffect(a);
  EXPECT_EQ(recorder->activeEffects(), std::vector<unsigned>{b});
  audio()->stopEffect(12345);  // unknown: ignored
  audio()->stopAllEffects();
  EXPECT_TRUE(recorder->activeEffects().empty());
  // Counts the plays started, not those still sounding, so stopping both effects leaves it at 2.
  EXPECT_EQ(recorder->timesPlayed("tone.mp3"), 2);
}

}  // namespace

// What the player hears through the music box, read from the recording audio backend: the
// no-restart rule, level themes, the gemClear2 family, preloading and volumes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ZQFramework.x5/Music.h"
#include "ZQFramework.x5/ZQMath.h"
#include "ZQFramework.x5/ZQMusicBox.h"
#include "engine/audio_backend_recording.h"
#include "engine/audio_engine.h"

namespace {

using Op = engine::RecordingAudioBackend::Op;

// Drives the music box and then reads the calls that arrived at the recording audio backend, so
// the tests check what is really played and not just what the box reports. The box and the audio
// engine are shared by the whole process, so SetUp returns both to silence and then empties the
// recording. The helpers filter that one list by operation, and within a test it keeps growing.
class MusicBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::AudioEngine::sharedEngine()->reset();
    // Without this stop, a track left over from an earlier test could count as still playing, and
    // the no-restart rule would swallow the first start.
    box.stopBackgroundMusic();
    // Cleared last, so that whatever the reset and the stop record does not show up in the test.
    recorder().clear();
  }
  static engine::RecordingAudioBackend& recorder() {
    return *engine::AudioEngine::sharedEngine()->recordingBackend();
  }
  static int musicStarts() {
    int starts = 0;
    for (const auto& call : recorder().calls()) starts += call.op == Op::PlayMusic;
    return starts;
  }
  static std::vector<std::string> effectCalls() {
    std::vector<std::string> names;
    for (const auto& call : recorder().calls()) {
      if (call.op == Op::PlayEffect) names.push_back(call.name);
    }
    return names;
  }

  ZQMusicBox& box = *ZQMusicBox::sharedEngine();
};

TEST_F(MusicBoxTest, ATrackPlayingWithTheSameLoopFlagIsNotRestarted) {
  box.playBackgroundMusic("mainTheme.mp3", true);
  box.playBackgroundMusic("mainTheme.mp3", true);
  // The expected counts are running totals: 1 after the repeated call, then one more for each real
  // start.
  EXPECT_EQ(musicStarts(), 1);
  box.playBackgroundMusic("mainTheme.mp3", false);  // another loop flag restarts it
  EXPECT_EQ(musicStarts(), 2);
  EXPECT_FALSE(recorder().calls().back().loop);
  box.stopBackgroundMusic();
  EXPECT_EQ(recorder().calls().back().op, Op::StopMusic);
  box.playBackgroundMusic("mainTheme.mp3", false);  // after a stop the track always starts
  EXPECT_EQ(musicStarts(), 3);
  box.playBackgroundMusic("themeIntense.mp3", false);
  EXPECT_EQ(musicStarts(), 4);
  EXPECT_EQ(recorder().calls().back().name, "themeIntense.mp3");
  EXPECT_EQ(box.currentTrack(), "themeIntense.mp3");
}

TEST_F(MusicBoxTest, EachLevelHasItsTheme) {
  struct Case {
    int level;
    const char* track;
  };
  // Themes repeat every four levels, so level 10 gives (10 - 1) % 4 + 1 = 2. For level 0 the same
  // sum would give 0, yet theme1 is expected.
  for (const Case& c : {Case{1, "theme1.mp3"}, Case{4, "theme4.mp3"}, Case{5, "theme1.mp3"},
                        Case{10, "theme2.mp3"}, Case{0, "theme1.mp3"}}) {
    EXPECT_EQ(Music::musicNameForLevel(c.level), c.track) << c.level;
  }
  box.playBackgroundMusicForLevel(7);
  box.playBackgroundMusicForLevel(3);  // the same track, looped: not restarted
  EXPECT_EQ(musicStarts(), 1);
  EXPECT_EQ(recorder().calls().back().name, "theme3.mp3");
  EXPECT_TRUE(recorder().calls().back().loop);
}

TEST_F(MusicBoxTest, TheGemClearFamilyPlaysOneOfFourVariants) {
  ZQMath::setSeed(21);
  EXPECT_EQ(Music::sfxName("gemClear5.mp3", -1), "gemClear5.mp3");
  std::map<std::string, int> counts;
  for (int i = 0; i < 4000; ++i) ++counts[Music::sfxName("gemClear2-%d.mp3", -1)];
  // Checked before the loop, because operator[] would add a missing name with a count of 0.
  ASSERT_EQ(counts.size(), 4u);
  for (int v = 1; v <= 4; ++v) {
    // The standard deviation here is about 27, so 150 leaves more than five of them on each side.
    EXPECT_NEAR(counts["gemClear2-" + std::to_string(v) + ".mp3"], 1000, 150) << v;
  }
  box.playEffect("gemClear2-%d.mp3", 3);
  box.playEffect("ufoHit1.mp3");
  std::vector<std::string> played = effectCalls();
  ASSERT_EQ(played.size(), 2u);
  // rfind from position 0 can match only at the start, so a result of 0 means the name has this
  // prefix.
  EXPECT_EQ(played[0].rfind("gemClear2-", 0), 0u);
  EXPECT_NE(played[0], "gemClear2-%d.mp3");
  EXPECT_EQ(played[1], "ufoHit1.mp3");
  for (const auto& call : recorder().calls()) EXPECT_FALSE(call.loop);  // effects play once
}

TEST_F(MusicBoxTest, PreloadingAndVolumesReachTheAudioEngine) {
  box.preloadEffect("UIClick.mp3");
  box.preloadEffectVariants("gemClear2-%d.mp3", 1, 2);
  // This name has no number slot, so the range 1 to 2 must lead to one preload of it, not two.
  box.preloadEffectVariants("spark.mp3", 1, 2);
  std::vector<std::string> preloaded;
  for (const auto& call : recorder().calls()) {
    if (call.op == Op::PreloadEffect) preloaded.push_back(call.name);
  }
  EXPECT_EQ(preloaded, (std::vector<std::string>{"UIClick.mp3", "gemClear2-1.mp3",
                                                 "gemClear2-2.mp3", "spark.mp3"}));
  box.setBackgroundMusicVolume(0.25f);
  box.setEffectsVolume(0.5f);
  EXPECT_EQ(engine::AudioEngine::sharedEngine()->getBackgroundMusicVolume(), 0.25f);
  EXPECT_EQ(engine::AudioEngine::sharedEngine()->getEffectsVolume(), 0.5f);
  box.restoreAudioSession();
  EXPECT_EQ(engine::AudioEngine::sharedEngine()->getEffectsVolume(), 0.5f);
}

}  // namespace

// The committed sound effects and music tracks in Resources/, decoded the way the game's audio
// backend decodes them (SDL2_mixer, MP3 through libmpg123): every file the game plays is there,
// has a length that fits its use, is neither silent nor clipped, and the variants of the
// group-clear family really differ.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;

struct Decoded {
  std::vector<float> left;  // the left channel (the files are mono, so both are the same)
  double seconds() const { return static_cast<double>(left.size()) / kRate; }
};

class SoundFiles : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Tests run with SDL_AUDIODRIVER=dummy; set it here too so a run by hand probes no device.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3, MIX_INIT_MP3) << Mix_GetError();
    ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  static bool decode(const std::string& name, Decoded& out) {
    const std::string path = std::string(LUMIGRID_RESOURCES_DIR) + "/" + name;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
      ADD_FAILURE() << name << ": " << Mix_GetError();
      return false;
    }
    const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
    const size_t frames = chunk->alen / (2 * sizeof(int16_t));
    out.left.resize(frames);
    for (size_t i = 0; i < frames; ++i) out.left[i] = samples[2 * i] / 32768.0f;
    Mix_FreeChunk(chunk);
    return true;
  }
};

float peakOf(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

float rmsOf(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / s.size()));
}

// Zero crossings per second over [from, to) seconds: a rough measure of pitch for a tonal sound.
double crossingsPerSecond(const std::vector<float>& s, double from, double to) {
  const size_t a = static_cast<size_t>(from * kRate);
  const size_t b = std::min(s.size(), static_cast<size_t>(to * kRate));
  int crossings = 0;
  for (size_t i = a + 1; i < b; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
  return crossings / (static_cast<double>(b - a) / kRate);
}

struct Expected {
  const char* name;
  double minSeconds;
  double maxSeconds;
};

// Every effect the game plays or preloads: short. Every music track: a minute or more.
const Expected kSounds[] = {
    {"UIClick.mp3", 0.03, 0.3},        {"gemClear2-1.mp3", 0.2, 1.0},
    {"gemClear2-2.mp3", 0.2, 1.0},     {"gemClear2-3.mp3", 0.2, 1.0},
    {"gemClear2-4.mp3", 0.2, 1.0},     {"gemClear5.mp3", 0.3, 1.5},
    {"gemDrop2.mp3", 0.05, 0.5},       {"scoreTick1.mp3", 0.03, 0.3},
    {"laserCharge3.mp3", 0.3, 2.0},    {"ufoHit1.mp3", 0.1, 1.0},
    {"ufoBomb8.mp3", 0.5, 2.5},        {"shaking2.mp3", 0.5, 2.5},
    {"ready.mp3", 0.3, 2.0},           {"LevelCompleted2.mp3", 1.0, 4.0},
    {"missionFail.mp3", 1.0, 4.0},     {"stDialog1.mp3", 0.2, 1.5},
    {"spark.mp3", 0.1, 1.0},           {"firework.mp3", 0.5, 3.0},
    {"mainTheme.mp3", 60, 120},        {"theme1.mp3", 60, 120},
    {"theme2.mp3", 60, 120},           {"theme3.mp3", 60, 120},
    {"theme4.mp3", 60, 120},           {"themeIntense.mp3", 60, 120},
};

TEST_F(SoundFiles, EverySoundDecodesWithAFittingLengthNeitherSilentNorClipped) {
  for (const Expected& e : kSounds) {
    SCOPED_TRACE(e.name);
    Decoded d;
    if (!decode(e.name, d)) continue;
    EXPECT_GE(d.seconds(), e.minSeconds);
    EXPECT_LE(d.seconds(), e.maxSeconds);
    EXPECT_LT(peakOf(d.left), 0.99f) << "clipped";
    EXPECT_GT(peakOf(d.left), 0.25f) << "far too quiet";
    EXPECT_GT(rmsOf(d.left), 0.02f) << "nearly silent";
  }
}

TEST_F(SoundFiles, EffectsStartAtOnce) {
  // An effect is heard with what the player sees: sound within the first 60 ms.
  for (const Expected& e : kSounds) {
    if (e.maxSeconds > 10) continue;
    SCOPED_TRACE(e.name);
    Decoded d;
    if (!decode(e.name, d)) continue;
    std::vector<float> head(d.left.begin(), d.left.begin() + std::min<size_t>(d.left.size(), kRate * 6 / 100));
    EXPECT_GT(peakOf(head), 0.05f);
  }
}

TEST_F(SoundFiles, GroupClearVariantsRiseInPitch) {
  // The game picks one of four at random for every cleared group; each must sound different,
  // and they are tuned as a rising scale. Measured on the chime after the opening pop.
  double previous = 0;
  for (int v = 1; v <= 4; ++v) {
    const std::string name = "gemClear2-" + std::to_string(v) + ".mp3";
    SCOPED_TRACE(name);
    Decoded d;
    if (!decode(name, d)) continue;
    const double pitch = crossingsPerSecond(d.left, 0.12, 0.35);
    EXPECT_GT(pitch, previous * 1.05) << "not clearly higher than the variant before";
    previous = pitch;
  }
}

}  // namespace

/*
 * Forwards music and effect requests to the audio engine through one shared object, built on first
 * use. It remembers the last requested track and loop flag, so a repeated request returns before
 * reaching the engine.
 */
#include "ZQFramework.x5/ZQMusicBox.h"

#include "ZQFramework.x5/Music.h"
#include "engine/audio_engine.h"

namespace {

ZQMusicBox* g_sharedMusicBox = nullptr;

engine::AudioEngine* audio() {
  return engine::AudioEngine::sharedEngine();
}

}  // namespace

ZQMusicBox* ZQMusicBox::sharedEngine() {
  if (!g_sharedMusicBox) {
    auto* box = new ZQMusicBox();
    if (!box->init()) {
      // The shared pointer is still null here, so the next call tries again.
      box->release();
      return nullptr;
    }
    g_sharedMusicBox = box;
  }
  return g_sharedMusicBox;
}

ZQMusicBox::~ZQMusicBox() {
  if (g_sharedMusicBox == this) g_sharedMusicBox = nullptr;
}

bool ZQMusicBox::init() {
  currentTrack_.clear();
  currentLoop_ = false;
  return true;
}

void ZQMusicBox::playBackgroundMusic(const std::string& name, bool loop) {
  if (name == currentTrack_ && loop == currentLoop_) return;
  currentTrack_ = name;
  currentLoop_ = loop;
  audio()->playBackgroundMusic(name, loop);
}

void ZQMusicBox::playBackgroundMusicForLevel(int level) {
  // Consecutive levels that map to the same track play on without a restart.
  playBackgroundMusic(Music::musicNameForLevel(level), true);
}

void ZQMusicBox::stopBackgroundMusic() {
  // If the name stayed, asking for the same track after a stop would be taken as already playing
  // and stay silent.
  currentTrack_.clear();
  currentLoop_ = false;
  audio()->stopBackgroundMusic();
}

void ZQMusicBox::playEffect(const std::string& name) {
  audio()->playEffect(name, false);
}

void ZQMusicBox::playEffect(const std::string& name, int hint) {
  playEffect(Music::sfxName(name, hint));
}

void ZQMusicBox::preloadEffect(const std::string& name) {
  audio()->preloadEffect(name);
}

void ZQMusicBox::preloadEffectVariants(const std::string& name, int first, int last) {
  // Only the gem clear family has numbered variants; both ends are loaded, and first above last
  // loads nothing.
  if (name != Music::kGemClearFamily) {
    preloadEffect(name);
    return;
  }
  for (int variant = first; variant <= last; ++variant) {
    preloadEffect(Music::variantName(variant));
  }
}

void ZQMusicBox::setBackgroundMusicVolume(float volume) {
  audio()->setBackgroundMusicVolume(volume);
}

void ZQMusicBox::setEffectsVolume(float volume) {
  audio()->setEffectsVolume(volume);
}

void ZQMusicBox::restoreAudioSession() {}

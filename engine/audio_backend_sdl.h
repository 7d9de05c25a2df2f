// The audio backend of window builds: SDL2_mixer on a real device (MP3 through libmpg123).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio_backend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlMixerAudioBackend : public AudioBackend {
 public:
  // Opens the audio device (SDL's audio subsystem, 44.1 kHz stereo). Returns nullptr, after
  // logging why, when no device can be opened; the caller then goes on with a
  // RecordingAudioBackend. Headless runs do not call this (or set SDL_AUDIODRIVER=dummy first),
  // so that no device is probed.
  static std::unique_ptr<SdlMixerAudioBackend> open();
  ~SdlMixerAudioBackend() override;

  SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
  SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

  bool playMusic(const std::string& name, const std::string& path, bool loop,
                 std::string& error) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  bool isMusicPlaying() const override;
  void setMusicVolume(float volume) override;

  bool preloadEffect(const std::string& name, const std::string& path,
                     std::string& error) override;
  void unloadEffect(const std::string& name, const std::string& path) override;
  unsigned playEffect(const std::string& name, const std::string& path, bool loop,
                      std::string& error) override;
  void stopEffect(unsigned id) override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void stopAllEffects() override;
  void setEffectsVolume(float volume) override;

  // Mixing channels, so this many effects sound at once; a play beyond them stops the oldest.
  static constexpr int kChannels = 16;

 private:
  SdlMixerAudioBackend() = default;
  // The loaded chunk of `path`, loading it on first use; nullptr with `error` set on failure.
  Mix_Chunk* chunkFor(const std::string& path, std::string& error);
  int channelOf(unsigned id) const;

  Mix_Music* music_ = nullptr;  // owned; the last track played, kept after a stop
  std::string musicPath_;
  std::map<std::string, Mix_Chunk*> chunks_;  // owned, by full path
  std::set<std::string> broken_;              // paths that failed to load, not tried again
  std::vector<unsigned> channelIds_;          // effect id last started on each channel
  unsigned nextId_ = 1;
  int effectsVolume_ = 128;  // SDL_mixer's scale 0..128
};

}  // namespace engine

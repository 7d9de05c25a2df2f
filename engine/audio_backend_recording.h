// An audio backend with no device: it keeps a list of every call it receives, with the state a
// listener would hear (which music plays, which effects play), for tests and headless runs.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio_backend.h"

namespace engine {

class RecordingAudioBackend : public AudioBackend {
 public:
  enum class Op {
    PlayMusic, StopMusic, PauseMusic, ResumeMusic, MusicVolume,
    PreloadEffect, UnloadEffect, PlayEffect, StopEffect,
    PauseAllEffects, ResumeAllEffects, StopAllEffects, EffectsVolume,
  };

  struct Call {
    Op op;
    std::string name;    // the file name as the game gave it; empty for calls without a file
    bool found = false;  // the file was found (a play of a missing file is recorded, not heard)
    bool loop = false;
    float volume = 0;    // for the volume calls
    unsigned id = 0;     // the effect id handed out (PlayEffect) or asked for (StopEffect)
  };

  // Most calls kept; older ones are dropped first so an endless headless run stays bounded.
  static constexpr std::size_t kMaxCalls = 65536;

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

  const std::deque<Call>& calls() const { return calls_; }
  void clear() { calls_.clear(); }
  // Names of the effects played (and found), oldest first.
  std::vector<std::string> playedEffects() const;
  // How many times the effect `name` was played and found.
  int timesPlayed(const std::string& name) const;
  // The music that plays now ("" when none): started, found, not stopped, not paused.
  const std::string& currentMusic() const;
  bool isMusicLooping() const { return musicLoop_; }
  bool isMusicPaused() const { return musicPaused_; }
  // Ids of effects that were started and are neither stopped nor unloaded. Recorded effects
  // have no length, so an effect played once counts as playing until it is stopped.
  std::vector<unsigned> activeEffects() const;
  bool effectsPaused() const { return effectsPaused_; }
  bool isPreloaded(const std::string& name) const;

 private:
  void record(Call call);

  std::deque<Call> calls_;
  std::string music_;  // found music that was started and not stopped
  bool musicLoop_ = false;
  bool musicPaused_ = false;
  bool effectsPaused_ = false;
  unsigned nextId_ = 1;
  std::map<unsigned, std::string> active_;  // effect id -> name
  std::set<std::string> preloaded_;
};

}  // namespace engine

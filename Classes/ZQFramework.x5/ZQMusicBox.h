// The one way the game plays music and sound effects, over the engine's audio engine. It does not
// restart a track that already plays with the same loop setting (screens call it on every enter
// and resume) and expands sound family names (Music::sfxName). Engine thread only.
#pragma once

#include <string>

#include "engine/ref.h"

class ZQMusicBox : public engine::Ref {
 public:
  static ZQMusicBox* sharedEngine();
  ~ZQMusicBox() override;
  virtual bool init();

  // Nothing when `name` already plays with `loop`; otherwise starts it, replacing any music.
  void playBackgroundMusic(const std::string& name, bool loop);
  void playBackgroundMusicForLevel(int level);
  // Forgets the current track (the next play always starts) and stops the music.
  void stopBackgroundMusic();
  // Plays an effect once.
  void playEffect(const std::string& name);
  // Plays Music::sfxName(name, hint) once.
  void playEffect(const std::string& name, int hint);
  void preloadEffect(const std::string& name);
  // Preloads variants first..last of a sound family ("gemClear2-%d.mp3"); any other name is
  // preloaded as it is.
  void preloadEffectVariants(const std::string& name, int first, int last);
  // 0.0 to 1.0, forwarded to the audio engine (which keeps them across scenes).
  void setBackgroundMusicVolume(float volume);
  void setEffectsVolume(float volume);
  // Called when the app returns to the foreground; nothing to restore on this platform.
  void restoreAudioSession();

  const std::string& currentTrack() const { return currentTrack_; }
  bool currentLoop() const { return currentLoop_; }

 private:
  std::string currentTrack_;
  bool currentLoop_ = false;
};

// The boundary between the audio engine and whatever makes the sound. One implementation per
// file: SdlMixerAudioBackend (a real device through SDL2_mixer) and RecordingAudioBackend (no
// device; keeps a list of the calls for tests and headless runs). Nothing above AudioEngine knows
// which one runs.
#pragma once

#include <string>

namespace engine {

// Every call names the sound twice: `name` as the game asked for it ("ufoBomb8.mp3") and `path`,
// the full path the search paths gave for it. An empty `path` means the file was not found: the
// engine has already logged that, and the backend plays nothing (a recording backend still
// records the call). Calls that can fail for a broken file fill `error` with a short reason and
// return false / 0; the engine logs it once per name. Volumes are already clamped to 0..1.
// All calls come from the engine's main thread.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Starts `path` as the one background music, replacing any music that plays.
  virtual bool playMusic(const std::string& name, const std::string& path, bool loop,
                         std::string& error) = 0;
  // Stops the music; the loaded track is kept, so playing it again needs no reload.
  virtual void stopMusic() = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  // True while music is audible: started, not stopped, not paused, not run out.
  virtual bool isMusicPlaying() const = 0;
  virtual void setMusicVolume(float volume) = 0;

  // Loads an effect ahead of its first play.
  virtual bool preloadEffect(const std::string& name, const std::string& path,
                             std::string& error) = 0;
  // Frees a loaded effect, stopping it where it plays.
  virtual void unloadEffect(const std::string& name, const std::string& path) = 0;
  // Plays an effect; returns an id > 0 that names this one playing, or 0 when nothing plays.
  virtual unsigned playEffect(const std::string& name, const std::string& path, bool loop,
                              std::string& error) = 0;
  // Stops the effect with that id if it still plays; an unknown or finished id is ignored.
  virtual void stopEffect(unsigned id) = 0;
  virtual void pauseAllEffects() = 0;
  virtual void resumeAllEffects() = 0;
  virtual void stopAllEffects() = 0;
  virtual void setEffectsVolume(float volume) = 0;
};

}  // namespace engine

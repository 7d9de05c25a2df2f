// Background music and sound effects by file name. AudioEngine::sharedEngine() forwards to one
// AudioBackend: SDL2_mixer in window builds (the host installs it), otherwise a
// RecordingAudioBackend that plays nothing and keeps a list of the calls (the default, so tests
// and headless runs never touch a sound device).
//
// File names are resolved through FileUtils' search paths. A file that is missing or cannot be
// decoded is logged once (per name, until reset()) and plays nothing; the game goes on.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/audio_backend.h"

namespace engine {

class RecordingAudioBackend;

class AudioEngine {
 public:
  // The one instance, created on first use with a RecordingAudioBackend.
  static AudioEngine* sharedEngine();
  // Releases the backend (closing the sound device) and the instance; the host calls it before
  // shutting SDL down. A later sharedEngine() starts afresh.
  static void end();

  // Takes ownership of `backend` (nullptr: a new RecordingAudioBackend) and hands it the current
  // volumes. The previous backend is stopped and destroyed.
  void setBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  // The backend if it is the recording one, else nullptr.
  RecordingAudioBackend* recordingBackend();

  // Plays `file` as the background music, replacing the music that plays (also when `file` is
  // the same track: it starts again from its beginning).
  void playBackgroundMusic(const std::string& file, bool loop = false);
  // Stops the music; the track stays loaded.
  void stopBackgroundMusic();
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  // True while music is heard: started, not stopped, not paused, not run out.
  bool isBackgroundMusicPlaying() const;
  // 0.0 (silent) to 1.0 (full, the default); values outside are clamped, NaN is logged and
  // ignored.
  void setBackgroundMusicVolume(float volume);
  float getBackgroundMusicVolume() const { return musicVolume_; }

  // Plays an effect; returns the id of this playing (for stopEffect), or 0 when nothing plays.
  unsigned playEffect(const std::string& file, bool loop = false);
  void stopEffect(unsigned id);
  void preloadEffect(const std::string& file);
  void unloadEffect(const std::string& file);
  void pauseAllEffects();
  void resumeAllEffects();
  void stopAllEffects();
  // Volume of every effect, 0.0 to 1.0 (default 1.0), clamped like the music volume.
  void setEffectsVolume(float volume);
  float getEffectsVolume() const { return effectsVolume_; }

  // For tests: a fresh RecordingAudioBackend, volumes 1.0, and every file may be logged again.
  void reset();

  // LateContent's notice that `file` is in: music asked for before it came starts now.
  void fileArrived(const std::string& file);

 private:
  AudioEngine();
  // Full path of `file`, or "" after logging (once) that it is missing.
  std::string pathFor(const std::string& file);
  // Logs a problem with `file` unless one was logged already.
  void reportOnce(const std::string& file, const std::string& what);
  bool clampVolume(float& volume, const char* which);

  std::unique_ptr<AudioBackend> backend_;
  std::map<std::string, std::string> paths_;  // file name -> full path, for files found
  std::set<std::string> reported_;            // file names already logged
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  // Music asked for before its file arrived (LateContent), and whether it loops; empty when none.
  std::string awaitedMusic_;
  bool awaitedLoop_ = false;
  bool musicPaused_ = false;  // between pauseBackgroundMusic and resumeBackgroundMusic
};

}  // namespace engine

/*
 * Resolves sound file names to full paths and forwards play, stop, pause and volume calls to the
 * one backend it owns. The constructor and setBackend both leave a backend in place, so the other
 * methods use it without a null check. Volumes are also kept here, which lets a new backend start
 * with the current ones. Music whose file is still expected is remembered by name and started by
 * fileArrived; an effect in the same position is dropped.
 */
#include "engine/audio_engine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio_backend_recording.h"
#include "engine/file_utils.h"
#include "engine/late_content.h"
#include "engine/log.h"

namespace engine {
namespace {

// The static holder outlives the engine it holds, so end() can empty it and a later sharedEngine()
// can fill it again.
std::unique_ptr<AudioEngine>& instance() {
  static std::unique_ptr<AudioEngine> engine;
  return engine;
}

}  // namespace

AudioEngine::AudioEngine() : backend_(std::make_unique<RecordingAudioBackend>()) {}

AudioEngine* AudioEngine::sharedEngine() {
  if (!instance()) instance().reset(new AudioEngine());
  return instance().get();
}

void AudioEngine::end() { instance().reset(); }

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
  if (backend_) {
    // Silence the old backend before the assignment below destroys it.
    backend_->stopMusic();
    backend_->stopAllEffects();
  }
  backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
  backend_->setMusicVolume(musicVolume_);
  backend_->setEffectsVolume(effectsVolume_);
}

RecordingAudioBackend* AudioEngine::recordingBackend() {
  return dynamic_cast<RecordingAudioBackend*>(backend_.get());
}

void AudioEngine::reset() {
  // The volumes must be back at 1.0 before setBackend runs, because it passes them to the new
  // backend.
  musicVolume_ = 1.0f;
  effectsVolume_ = 1.0f;
  paths_.clear();
  reported_.clear();
  awaitedMusic_.clear();
  musicPaused_ = false;
  setBackend(nullptr);
}

void AudioEngine::reportOnce(const std::string& file, const std::string& what) {
  // The key is the file name alone: a file logged as missing is not logged again when playing it
  // fails too.
  if (!reported_.insert(file).second) return;
  log("audio: \"%s\" %s; it plays nothing", file.c_str(), what.c_str());
}

std::string AudioEngine::pathFor(const std::string& file) {
  if (auto it = paths_.find(file); it != paths_.end()) return it->second;
  FileUtils* files = FileUtils::sharedFileUtils();
  // Checked first so that a missing file is logged here once, not on every play.
  if (file.empty() || !files->isFileExist(file)) {
    reportOnce(file, "was not found in the resource search paths");
    return {};
  }
  std::string path = files->fullPathForFilename(file);
  // Only hits are cached. A missing file is looked up again on each request, so it is found once
  // it exists, although its absence was logged just once.
  if (!path.empty()) paths_[file] = path;
  return path;
}

bool AudioEngine::clampVolume(float& volume, const char* which) {
  // NaN has to be caught first, since std::clamp would let it through. Other values are pulled
  // into range: 1.7 becomes 1 and -0.2 becomes 0.
  if (std::isnan(volume)) {
    log("audio: %s volume NaN ignored", which);
    return false;
  }
  volume = std::clamp(volume, 0.0f, 1.0f);
  return true;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  // Drop any earlier wait, or that file's arrival would later replace the music asked for now.
  awaitedMusic_.clear();
  if (LateContent::shared().isExpected(file)) {
    // The music asked for replaces what plays, as soon as it is here.
    backend_->stopMusic();
    awaitedMusic_ = file;
    awaitedLoop_ = loop;
    return;
  }
  std::string error;
  std::string path = pathFor(file);
  if (!backend_->playMusic(file, path, loop, error) && !error.empty()) {
    reportOnce(file, "cannot be played as music (" + error + ")");
  }
}

void AudioEngine::stopBackgroundMusic() {
  // Without this, music stopped while still awaited would start when its file came in.
  awaitedMusic_.clear();
  backend_->stopMusic();
}

void AudioEngine::fileArrived(const std::string& file) {
  if (file.empty() || LateContent::keyOf(awaitedMusic_) != file) return;
  playBackgroundMusic(file, awaitedLoop_);
  if (musicPaused_) backend_->pauseMusic();  // it came while the game was away
}
void AudioEngine::pauseBackgroundMusic() {
  // Remembered here as well as in the backend, because awaited music is not there to be paused
  // yet; fileArrived reads the flag.
  musicPaused_ = true;
  backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
  musicPaused_ = false;
  backend_->resumeMusic();
}
bool AudioEngine::isBackgroundMusicPlaying() const { return backend_->isMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
  if (!clampVolume(volume, "music")) return;
  musicVolume_ = volume;
  backend_->setMusicVolume(volume);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
  if (LateContent::shared().isExpected(file)) return 0;  // not here yet: this once, silence
  std::string error;
  std::string path = pathFor(file);
  unsigned id = backend_->playEffect(file, path, loop, error);
  if (id == 0 && !error.empty()) reportOnce(file, "cannot be played (" + error + ")");
  return id;
}

void AudioEngine::stopEffect(unsigned id) { backend_->stopEffect(id); }

void AudioEngine::preloadEffect(const std::string& file) {
  std::string error;
  std::string path = pathFor(file);
  if (!backend_->preloadEffect(file, path, error) && !error.empty()) {
    reportOnce(file, "cannot be loaded (" + error + ")");
  }
}

void AudioEngine::unloadEffect(const std::string& file) {
  // Uses only a path that is already cached. Unloading a name that was never resolved therefore
  // searches for nothing and logs nothing, and the backend gets an empty path.
  auto it = paths_.find(file);
  backend_->unloadEffect(file, it == paths_.end() ? std::string() : it->second);
}

void AudioEngine::pauseAllEffects() { backend_->pauseAllEffects(); }
void AudioEngine::resumeAllEffects() { backend_->resumeAllEffects(); }
void AudioEngine::stopAllEffects() { backend_->stopAllEffects(); }

void AudioEngine::setEffectsVolume(float volume) {
  if (!clampVolume(volume, "effects")) return;
  effectsVolume_ = volume;
  backend_->setEffectsVolume(volume);
}

}  // namespace engine

/*
 * Stands in for a sound device by logging calls and keeping just enough state to answer queries.
 * The state-changing methods each add a Call to calls_ and update the music fields, the active
 * effects or the preloaded names. The play history is read back from calls_, while questions about
 * the present are answered from the other fields.
 */
#include "engine/audio_backend_recording.h"

namespace engine {

void RecordingAudioBackend::record(Call call) {
  // Drops the oldest call once the log is full, so playedEffects() and timesPlayed() cover only
  // the calls still held.
  if (calls_.size() >= kMaxCalls) calls_.pop_front();
  calls_.push_back(std::move(call));
}

bool RecordingAudioBackend::playMusic(const std::string& name, const std::string& path, bool loop,
                                      std::string&) {
  record({Op::PlayMusic, name, !path.empty(), loop, 0, 0});
  // A missing file plays nothing; the music that played before has been replaced all the same.
  music_ = path.empty() ? std::string() : name;
  musicLoop_ = loop;
  musicPaused_ = false;
  return !path.empty();
}

void RecordingAudioBackend::stopMusic() {
  record({Op::StopMusic, {}, false, false, 0, 0});
  music_.clear();
  musicPaused_ = false;
}

void RecordingAudioBackend::pauseMusic() {
  record({Op::PauseMusic, {}, false, false, 0, 0});
  // With no music there is nothing to pause, so the flag stays false.
  if (!music_.empty()) musicPaused_ = true;
}

void RecordingAudioBackend::resumeMusic() {
  record({Op::ResumeMusic, {}, false, false, 0, 0});
  musicPaused_ = false;
}

bool RecordingAudioBackend::isMusicPlaying() const { return !music_.empty() && !musicPaused_; }

void RecordingAudioBackend::setMusicVolume(float volume) {
  record({Op::MusicVolume, {}, false, false, volume, 0});
}

bool RecordingAudioBackend::preloadEffect(const std::string& name, const std::string& path,
                                          std::string&) {
  record({Op::PreloadEffect, name, !path.empty(), false, 0, 0});
  if (path.empty()) return false;
  preloaded_.insert(name);
  return true;
}

void RecordingAudioBackend::unloadEffect(const std::string& name, const std::string& path) {
  record({Op::UnloadEffect, name, !path.empty(), false, 0, 0});
  preloaded_.erase(name);
  for (auto it = active_.begin(); it != active_.end();) {
    // erase() already returns the next element, so the iterator moves on by itself only when
    // nothing was removed. All playing instances of the name go, not just the first.
    it = it->second == name ? active_.erase(it) : std::next(it);
  }
}

unsigned RecordingAudioBackend::playEffect(const std::string& name, const std::string& path,
                                           bool loop, std::string&) {
  unsigned id = 0;
  // A missing file uses up no id and is logged with id 0.
  if (!path.empty()) {
    id = nextId_++;
    active_[id] = name;
  }
  // Recorded last, unlike in the other methods, because the entry carries the id chosen above.
  record({Op::PlayEffect, name, !path.empty(), loop, 0, id});
  return id;
}

void RecordingAudioBackend::stopEffect(unsigned id) {
  record({Op::StopEffect, {}, false, false, 0, id});
  active_.erase(id);
}

void RecordingAudioBackend::pauseAllEffects() {
  record({Op::PauseAllEffects, {}, false, false, 0, 0});
  effectsPaused_ = true;
}

void RecordingAudioBackend::resumeAllEffects() {
  record({Op::ResumeAllEffects, {}, false, false, 0, 0});
  effectsPaused_ = false;
}

void RecordingAudioBackend::stopAllEffects() {
  record({Op::StopAllEffects, {}, false, false, 0, 0});
  // Preloaded names and the paused flag stay as they are.
  active_.clear();
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
  record({Op::EffectsVolume, {}, false, false, volume, 0});
}

std::vector<std::string> RecordingAudioBackend::playedEffects() const {
  std::vector<std::string> names;
  for (const Call& call : calls_) {
    // Names come in call order, with repeats; plays of missing files are left out.
    if (call.op == Op::PlayEffect && call.found) names.push_back(call.name);
  }
  return names;
}

int RecordingAudioBackend::timesPlayed(const std::string& name) const {
  int count = 0;
  for (const Call& call : calls_) {
    if (call.op == Op::PlayEffect && call.found && call.name == name) ++count;
  }
  return count;
}

const std::string& RecordingAudioBackend::currentMusic() const {
  // The result is a reference, so the empty string has to outlive the call. Paused music counts as
  // none here, though music_ still holds its name for resumeMusic().
  static const std::string none;
  return musicPaused_ ? none : music_;
}

// Nothing here runs to its end, so even an effect that does not loop stays listed until it is
// stopped or unloaded.
std::vector<unsigned> RecordingAudioBackend::activeEffects() const {
  std::vector<unsigned> ids;
  for (const auto& [id, name] : active_) ids.push_back(id);
  return ids;
}

bool RecordingAudioBackend::isPreloaded(const std::string& name) const {
  return preloaded_.count(name) != 0;
}

}  // namespace engine

/*
 * Plays one music track and a fixed number of effects through SDL_mixer. open() is how an object
 * is made: it starts the subsystem and the device, then sizes the channel table that playEffect,
 * channelOf and stopEffect share. Files are loaded on first use and kept. A path that fails to
 * load is remembered, so its error text is handed out once and later tries fail without one.
 */
#include "engine/audio_backend_sdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/log.h"

namespace engine {
namespace {

// Does no clamping, so the caller must pass 0 to 1: 0.5 gives lround(0.5 * 128) = 64.
int mixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log("audio: no sound, SDL audio could not start: %s", SDL_GetError());
    return nullptr;
  }
  // MP3 support may be built into SDL_mixer rather than loaded: failing here is not fatal,
  // the loading of the first MP3 reports it.
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log("audio: no sound, the audio device could not be opened: %s", Mix_GetError());
    // No object exists yet whose destructor could clean up, so a failed open undoes its own steps.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend());
  Mix_AllocateChannels(kChannels);
  // An id of 0 marks a channel with nothing to stop; real ids start at 1.
  backend->channelIds_.assign(kChannels, 0);
  return backend;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
  // Playback halts before the music and chunks are freed, and they are freed while the mixer is
  // still open.
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  if (music_) Mix_FreeMusic(music_);
  for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudioBackend::playMusic(const std::string&, const std::string& path, bool loop,
                                     std::string& error) {
  // Halting comes first, so an empty or broken path still silences the old track.
  Mix_HaltMusic();
  if (path.empty()) return false;
  // The same path reuses the loaded track and just restarts it. Otherwise musicPath_ is cleared
  // together with music_, so a failed load leaves no path that would match a null track.
  if (path != musicPath_) {
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicPath_.clear();
    if (broken_.count(path)) return false;
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
      broken_.insert(path);
      error = Mix_GetError();
      return false;
    }
    musicPath_ = path;
  }
  // Mix_PlayMusic counts plays, so 1 is once; Mix_PlayChannel counts repeats, so 0 is once. -1
  // loops forever in both.
  if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
    error = Mix_GetError();
    return false;
  }
  return true;
}

void SdlMixerAudioBackend::stopMusic() { Mix_HaltMusic(); }
void SdlMixerAudioBackend::pauseMusic() { Mix_PauseMusic(); }
void SdlMixerAudioBackend::resumeMusic() { Mix_ResumeMusic(); }

bool SdlMixerAudioBackend::isMusicPlaying() const {
  // Mix_PlayingMusic stays nonzero while the music is paused, hence the second test.
  return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlMixerAudioBackend::setMusicVolume(float volume) { Mix_VolumeMusic(mixerVolume(volume)); }

Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& path, std::string& error) {
  if (path.empty()) return nullptr;
  if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
  // `error` stays untouched here, which tells the caller that there is nothing new to report.
  if (broken_.count(path)) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    broken_.insert(path);
    error = Mix_GetError();
    return nullptr;
  }
  chunks_[path] = chunk;
  return chunk;
}

bool SdlMixerAudioBackend::preloadEffect(const std::string&, const std::string& path,
                                         std::string& error) {
  return chunkFor(path, error) != nullptr;
}

void SdlMixerAudioBackend::unloadEffect(const std::string&, const std::string& path) {
  auto it = chunks_.find(path);
  if (it == chunks_.end()) return;
  // Freeing a chunk halts every channel that plays it.
  Mix_FreeChunk(it->second);
  // The entry must go with the chunk, or chunkFor would hand out a freed pointer.
  chunks_.erase(it);
}

unsigned SdlMixerAudioBackend::playEffect(const std::string&, const std::string& path, bool loop,
                                          std::string& error) {
  Mix_Chunk* chunk = chunkFor(path, error);
  if (!chunk) return 0;
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0) {
    // Every channel is busy: the oldest effect gives way to the new one.
    int oldest = Mix_GroupOldest(-1);
    if (oldest >= 0) {
      Mix_HaltChannel(oldest);
      channel = Mix_PlayChannel(oldest, chunk, loop ? -1 : 0);
    }
  }
  if (channel < 0 || channel >= static_cast<int>(channelIds_.size())) {
    error = Mix_GetError();
    return 0;
  }
  Mix_Volume(channel, effectsVolume_);
  unsigned id = nextId_++;
  // After the counter wraps, 0 is skipped because it means that nothing plays.
  if (nextId_ == 0) nextId_ = 1;
  channelIds_[channel] = id;
  return id;
}

int SdlMixerAudioBackend::channelOf(unsigned id) const {
  // An effect that ends by itself keeps its id here until the channel is reused; after that the
  // old id finds nothing and cannot stop the newer effect.
  for (size_t channel = 0; channel < channelIds_.size(); ++channel) {
    if (channelIds_[channel] == id) return static_cast<int>(channel);
  }
  return -1;
}

void SdlMixerAudioBackend::stopEffect(unsigned id) {
  // Without this test, 0 would match the first idle channel.
  if (id == 0) return;
  int channel = channelOf(id);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channelIds_[channel] = 0;
}

void SdlMixerAudioBackend::pauseAllEffects() {
  // SDL_mixer marks a paused channel with the tick of the pause, and a mark of 0 reads as "not
  // paused": a pause in the first millisecond after SDL started would be lost.
  if (SDL_GetTicks64() == 0) SDL_Delay(1);
  Mix_Pause(-1);
}
void SdlMixerAudioBackend::resumeAllEffects() { Mix_Resume(-1); }

void SdlMixerAudioBackend::stopAllEffects() {
  Mix_HaltChannel(-1);
  channelIds_.assign(channelIds_.size(), 0);
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
  effectsVolume_ = mixerVolume(volume);
  Mix_Volume(-1, effectsVolume_);
}

}  // namespace engine

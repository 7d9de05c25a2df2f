// Writes the frames a run asks for as PNG files: the last frame (--screenshot FILE) and every Nth
// (--screenshot-every N DIR, named frame-000060.png after the frame's number counted from 1).
//
// The frames are read back from the renderer after each engine frame, before it is presented.
// The last frame is known in advance when the run has a frame count; a run that ends otherwise
// (closed window, scripted quit) gets its last frame from finish(), which draws the scene once
// more as it stands (no time passes, so it shows what the last frame showed).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/pixel_image.h"

namespace engine {
class SdlRenderer;
}

namespace host {

class Screenshotter {
 public:
  // `renderer` is not owned and must outlive this object. `lastFrame` is the index of the run's
  // last frame when it has a frame count.
  Screenshotter(engine::SdlRenderer* renderer, std::string lastFile, int64_t every, std::string everyDir,
                std::optional<int64_t> lastFrame);

  // After engine frame `frame` (0 for the first) has run. A frame that was not drawn (a window
  // catching up draws only its last step) is drawn here when it is to be saved.
  void afterFrame(int64_t frame, bool drawn = true);
  // At the end of the run, before the scene goes: writes the last frame unless it is written.
  void finish();
  // Files written so far.
  int written() const { return written_; }
  // Files that could not be written (each logged), including a folder that could not be made.
  int failed() const { return failed_; }

 private:
  bool save(const engine::PixelImage& image, const std::string& path);
  bool prepareDir();

  enum class DirState { Unknown, Ready, Unusable };

  engine::SdlRenderer* renderer_;  // not owned
  std::string lastFile_;
  int64_t every_;
  std::string everyDir_;
  std::optional<int64_t> lastFrame_;
  bool lastDone_ = false;  // the last frame was written, or its failure logged
  DirState dirState_ = DirState::Unknown;
  int written_ = 0;
  int failed_ = 0;
};

}  // namespace host

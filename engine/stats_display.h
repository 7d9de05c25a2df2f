// The Director's statistics display (Director::setDisplayStats): a small panel in the top-left
// corner, drawn over the running scene, with the figures of the last half second of frames from
// FrameStatistics - frame time p50 / p99 / max, update and draw time, submissions and sprites per
// frame, peak memory. Its text is set twice a second, so the label is re-rendered only then.
#pragma once

#include <string>

#include "engine/frame_statistics.h"
#include "engine/shade_panel.h"

namespace engine {

class LabelTTF;

class StatsDisplay : public ShadePanel {
 public:
  static constexpr float kFontSize = 8;   // points
  static constexpr float kMargin = 3;     // points around the text
  static constexpr int kFramesPerUpdate = 30;

  static StatsDisplay* create();
  bool init() override;

  // After every frame the Director ran while the display is on.
  void addFrame(const FrameSample& sample);
  // Time the host spent showing the last frame (see Director::addPresentSeconds).
  void addDrawTime(double ms) { recent_.addDrawTime(ms); }
  // Game work the host ran after the last frame (see Director::addAfterFrameSeconds).
  void addAfterFrameTime(double ms) { recent_.addAfterFrameTime(ms); }
  // The text shown: "" until the first half second has passed.
  const std::string& text() const { return text_; }

 private:
  void show(const FrameSummary& summary);

  FrameStatistics recent_;
  LabelTTF* label_ = nullptr;  // a child
  std::string text_;
};

}  // namespace engine

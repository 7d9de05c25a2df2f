// The plug-in that adds --stats: at the end of the run the host prints what its frames cost, from
// the session's frame statistics (engine::FrameStatistics, the benchmarks' counters): frames, the
// frame time's p50 / p99 / max, the update, draw and after-frame time per frame (the after-frame
// work is what a game-work hook ran between frames: the social circle's answers), the draw
// submissions and sprites per frame, and the peak memory. A headless run that draws nothing (no screenshots)
// draws into the counting null renderer, so the scene walk and its submissions are measured too.
#pragma once

#include <memory>
#include <ostream>

#include "desktop/host_plugin.h"
#include "engine/null_renderer.h"

namespace host {

class StatsPlugin : public HostPlugin {
 public:
  static constexpr const char* kOption = "--stats";

  // The summary goes to `out` (the program's standard output).
  explicit StatsPlugin(std::ostream& out) : out_(out) {}
  ~StatsPlugin() override;
  std::vector<OptionSpec> options() const override;
  bool attach(HostSession& session) override;
  void finishRun(HostSession& session) override;

 private:
  std::ostream& out_;
  bool wanted_ = false;
  std::unique_ptr<engine::NullRenderer> counting_;  // when nothing else draws
};

}  // namespace host

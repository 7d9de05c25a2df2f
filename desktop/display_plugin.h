// The host's display: the window of runs without --headless (headless when there is no display),
// the offscreen renderer of headless runs that take screenshots, and the screenshots themselves.
// It sets the frame up before the game launches: the design size (--tall), the content scale
// factor 2 of the game's art, and a frame of design x scale pixels.
#pragma once

#include <memory>

#include "desktop/display_options.h"
#include "desktop/host_plugin.h"
#include "desktop/input_script.h"
#include "desktop/screenshot.h"
#include "desktop/window_host.h"
#include "engine/sdl_renderer.h"

namespace host {

class DisplayPlugin : public HostPlugin {
 public:
  // Art is drawn at twice the point size.
  static constexpr float kContentScaleFactor = 2;

  ~DisplayPlugin() override;
  std::vector<OptionSpec> options() const override { return DisplayOptions::specs(); }
  std::string checkOptions(const HostOptions& options) const override;
  bool attach(HostSession& session) override;
  std::unique_ptr<HostRunner> windowRunner() override;
  void finishRun(HostSession& session) override;
  // False when a screenshot asked for could not be written.
  bool runSucceeded() const override;

  // The window of this run, or null (headless, or no display).
  WindowHost* window() const { return window_.get(); }
  // What draws this run's frames (window or offscreen), or null when nothing is drawn.
  engine::SdlRenderer* renderer() const;

 private:
  class Runner;
  void useScriptDesign(const InputScript& script);

  DisplayOptions display_;
  std::unique_ptr<WindowHost> window_;
  std::unique_ptr<engine::SdlRenderer> offscreen_;
  std::unique_ptr<Screenshotter> screenshots_;
};

}  // namespace host

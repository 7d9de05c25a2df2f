// The host's display options: --tall, --scale N, --screenshot FILE and --screenshot-every N DIR,
// read from the words the command line kept for them (HostOptions::extra), and the window size
// they lead to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop/host_options.h"
#include "engine/geometry.h"

namespace host {

struct DisplayOptions {
  static constexpr float kDefaultScale = 2;
  // The game's layouts, in design points.
  static constexpr engine::Size kDesign{320, 480};
  static constexpr engine::Size kTallDesign{320, 568};

  bool tall = false;
  float scale = kDefaultScale;  // window pixels per design point
  std::string screenshotFile;   // empty: none
  int64_t screenshotEvery = 0;  // 0: none
  std::string screenshotDir;

  // The option specs, for the command line and --help.
  static std::vector<OptionSpec> specs();
  // Reads the options; nothing on a bad value, with *error saying what was wrong.
  static std::optional<DisplayOptions> fromHost(const HostOptions& options, std::string* error);

  engine::Size designSize() const { return tall ? kTallDesign : kDesign; }
  // The frame of a headless run: the design at the asked scale, in whole pixels.
  engine::Size headlessFrameSize() const;
  bool wantsScreenshots() const { return !screenshotFile.empty() || screenshotEvery > 0; }
};

// The scale for a window on a screen of `usable` pixels: the asked scale when the window fits,
// else the largest (fractional) scale that fits, but never below 1 (the design size is the
// smallest window).
float fitWindowScale(float asked, const engine::Size& design, const engine::Size& usable);

}  // namespace host

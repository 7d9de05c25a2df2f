/*
 * Turns the words kept for the display options into checked values, and works out frame and window
 * sizes from them. fromHost starts from the defaults, overwrites what was given and stops at the
 * first bad value, so a caller gets either a complete set or an error text. The scale it accepts
 * feeds both headlessFrameSize and, as the asked scale, fitWindowScale.
 */
#include "desktop/display_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace host {
namespace {

// Null means the option was not given. Callers index the words directly, relying on the parser
// having kept as many as the spec's count.
const std::vector<std::string>* wordsOf(const HostOptions& options, const char* name) {
  auto it = options.extra.find(name);
  return it == options.extra.end() ? nullptr : &it->second;
}

template <class T>
std::optional<T> numberOf(const std::string& word) {
  T value{};
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be the number: "2x" stops at the x and is refused, as are an empty word
  // and a value too large for T.
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

}  // namespace

std::vector<OptionSpec> DisplayOptions::specs() {
  return {
      {"--tall", 0, "", "the tall layout: 320 x 568 design points instead of 320 x 480"},
      {"--scale", 1, "N", "window pixels per design point (default 2; less when the screen is smaller)"},
      {"--screenshot", 1, "FILE", "write the last frame as a PNG (headless runs draw offscreen)"},
      {"--screenshot-every", 2, "N DIR", "write every Nth frame as DIR/frame-NNNNNN.png"},
  };
}

std::optional<DisplayOptions> DisplayOptions::fromHost(const HostOptions& options, std::string* error) {
  DisplayOptions display;
  display.tall = wordsOf(options, "--tall") != nullptr;
  if (const auto* words = wordsOf(options, "--scale")) {
    std::optional<float> scale = numberOf<float>((*words)[0]);
    // from_chars also reads "nan", which would pass both range comparisons, hence the isfinite
    // test.
    if (!scale || !std::isfinite(*scale) || *scale < 1 || *scale > 8) {
      *error = "--scale needs a number from 1 to 8, not \"" + (*words)[0] + "\"";
      return std::nullopt;
    }
    display.scale = *scale;
  }
  if (const auto* words = wordsOf(options, "--screenshot")) {
    if ((*words)[0].empty()) {
      *error = "--screenshot needs a file name";
      return std::nullopt;
    }
    display.screenshotFile = (*words)[0];
  }
  if (const auto* words = wordsOf(options, "--screenshot-every")) {
    std::optional<int64_t> every = numberOf<int64_t>((*words)[0]);
    if (!every || *every < 1) {
      *error = "--screenshot-every needs a whole number of frames >= 1, not \"" + (*words)[0] + "\"";
      return std::nullopt;
    }
    if ((*words)[1].empty()) {
      *error = "--screenshot-every needs a folder";
      return std::nullopt;
    }
    display.screenshotEvery = *every;
    display.screenshotDir = (*words)[1];
  }
  return display;
}

engine::Size DisplayOptions::headlessFrameSize() const {
  const engine::Size design = designSize();
  // A fractional scale can give part pixels: 320 x 480 at 1.33 is 425.6 x 638.4, rounded to 426 x
  // 638.
  return {std::round(design.width * scale), std::round(design.height * scale)};
}

float fitWindowScale(float asked, const engine::Size& design, const engine::Size& usable) {
  if (design.width * asked <= usable.width && design.height * asked <= usable.height) return asked;
  // The tighter side decides: 320 x 568 asked at 2 on 1920 x 1080 usable pixels needs a height of
  // 1136, so the scale becomes 1080 / 568, about 1.9.
  const float fits = std::min(usable.width / design.width, usable.height / design.height);
  return std::max(1.0f, std::min(asked, fits));
}

}  // namespace host

// Pieces shared by the drawing benchmarks: the two SDL backends at the benchmark's frame size,
// a sprite atlas made in code, the game's sizes on the Director, and timing helpers.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/frame_statistics.h"
#include "engine/sdl_renderer.h"
#include "engine/texture.h"

namespace bench {

// Headless drivers by default (the caller's choice of driver is kept): offscreen video, no sound.
inline void useHeadlessDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// Removes `flag` from the command line (before Google Benchmark reads it); true when it was there.
inline bool takeFlag(int& argc, char** argv, const char* flag) {
  bool found = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], flag) != 0) continue;
    found = true;
    std::memmove(&argv[i], &argv[i + 1], sizeof(char*) * static_cast<std::size_t>(argc - i));
    --argc;
    --i;
  }
  return found;
}

inline constexpr int kFrameWidth = 640;
inline constexpr int kFrameHeight = 960;
inline constexpr double kFrameBudgetMs = 16.7;

enum class Backend { Gl, Software };

inline const char* backendName(Backend b) { return b == Backend::Gl ? "offscreen GL" : "software"; }

// One renderer per backend for the whole run (a GL context is slow to make).
inline engine::SdlRenderer* renderer(Backend backend) {
  static std::unique_ptr<engine::SdlRenderer> gl;
  static std::unique_ptr<engine::SdlRenderer> software;
  std::unique_ptr<engine::SdlRenderer>& slot = backend == Backend::Gl ? gl : software;
  if (!slot) {
    slot = backend == Backend::Gl ? engine::SdlRenderer::createOffscreen(kFrameWidth, kFrameHeight)
                                  : engine::SdlRenderer::createSoftware(kFrameWidth, kFrameHeight);
    if (slot && backend == Backend::Gl && slot->kind() != engine::SdlRenderer::Kind::OffscreenGl) {
      std::fprintf(stderr, "note: offscreen GL did not start; the GL column uses %s\n", slot->driverName().c_str());
    }
  }
  return slot.get();
}

// The game's sizes: 320 x 480 design points on the 640 x 960 frame, art at factor 2.
inline void setUpDirector(engine::Renderer* r) {
  engine::Director* director = engine::Director::sharedDirector();
  director->reset();
  director->setFrameSize(kFrameWidth, kFrameHeight);
  director->setDesignResolutionSize(320, 480);
  director->setContentScaleFactor(2);
  director->setClearColor({0, 0, 0, 255});
  director->setRenderer(r);
}

// A 256 x 128 atlas of 32 x 32 pixel cells: soft discs of eight colours, white in the middle, so
// that tint and alpha blending both cost what they cost in the game.
inline engine::Texture* makeSpriteAtlas() {
  constexpr int kW = 256, kH = 128, kCell = 32;
  std::vector<std::uint8_t> px(kW * kH * 4);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float cx = (x % kCell) + 0.5f - kCell / 2.0f, cy = (y % kCell) + 0.5f - kCell / 2.0f;
      const float r = std::sqrt(cx * cx + cy * cy) / (kCell / 2.0f);
      const int cell = (y / kCell) * (kW / kCell) + x / kCell;
      std::uint8_t* p = &px[(y * kW + x) * 4];
      p[0] = static_cast<std::uint8_t>(150 + (cell * 37) % 105);
      p[1] = static_cast<std::uint8_t>(150 + (cell * 59) % 105);
      p[2] = static_cast<std::uint8_t>(150 + (cell * 83) % 105);
      p[3] = static_cast<std::uint8_t>(r >= 1 ? 0 : 255 * std::min(1.0f, (1 - r) * 4));
    }
  return engine::Texture::createWithPixels(kW, kH, px.data(), "bench-atlas");
}

// Milliseconds since `start`.
inline double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The same percentile as the host's --stats and the statistics display report.
inline double percentile(std::vector<double> values, double p) {
  return engine::FrameStatistics::percentile(std::move(values), p);
}

// Milliseconds that `work` takes.
template <class Work>
double timeMs(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return msSince(start);
}

// The search for the largest count that still fits a frame budget, one measurement at a time (so
// that several searches can take turns): doubling from 250 until a count does not fit, then
// halving the gap to within about 2 %.
class CapacitySearch {
 public:
  bool done() const { return done_; }
  // The count to measure next.
  int candidate() const { return growing_ ? hi_ : (lo_ + hi_) / 2; }
  // Whether the candidate fitted the budget.
  void record(bool fits) {
    const int n = candidate();
    if (growing_) {
      if (fits) {
        lo_ = hi_;
        hi_ *= 2;
        if (hi_ > kLimit) done_ = true;
      } else {
        growing_ = false;
      }
    } else if (fits) {
      lo_ = n;
    } else {
      hi_ = n;
    }
    if (!growing_ && hi_ - lo_ <= std::max(8, lo_ / 50)) done_ = true;
  }
  int capacity() const { return lo_; }

 private:
  static constexpr int kLimit = 1 << 20;
  int lo_ = 0;
  int hi_ = 250;
  bool growing_ = true;
  bool done_ = false;
};

}  // namespace bench

// Frame statistics: what each frame cost (time updating, time drawing, the work the host ran on
// the engine thread after it, draw submissions, sprites drawn) gathered frame by frame, and their
// summary - the frame time's median, 99th percentile and maximum, the mean update, draw and
// after-frame times, the submissions and sprites per frame - with the process's peak memory. The benchmarks, the host's --stats and the Director's statistics display
// all report through this one class.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct FrameSample {
  double updateMs = 0;  // scheduler and actions
  double drawMs = 0;    // the scene walk and submissions, and presenting where the host presents
  int submissions = 0;  // draw submissions to the backend
  int sprites = 0;      // quads drawn: sprites, letters, particles
  double frameMs() const { return updateMs + drawMs; }
};

struct FrameSummary {
  std::size_t frames = 0;
  double frameP50Ms = 0, frameP99Ms = 0, frameMaxMs = 0;
  double updateMeanMs = 0, drawMeanMs = 0, afterFrameMeanMs = 0;
  double submissionsPerFrame = 0, spritesPerFrame = 0;
  long peakMemoryKb = 0;  // the process's peak resident memory; 0 where it cannot be read

  // Several lines, one figure each: "frames 3600", "frame time ms p50 0.41 p99 1.20 max 3.05", ...
  std::string text() const;
};

class FrameStatistics {
 public:
  void add(const FrameSample& sample);
  // Adds time to the last frame's drawing (a host presents after the engine's frame); nothing
  // before the first frame.
  void addDrawTime(double ms);
  // Adds to the last frame the game work the host ran after it, before the next one (a
  // network's answers delivered between frames: the player waits for it as for the frame);
  // nothing before the first frame.
  void addAfterFrameTime(double ms);
  void clear();
  std::size_t frames() const { return frameMs_.size(); }
  FrameSummary summary() const;

  // The p-th percentile (0..100) of `values`, interpolated between neighbours; 0 for none.
  static double percentile(std::vector<double> values, double p);
  // The process's peak resident memory in kilobytes, 0 where it cannot be read.
  static long peakMemoryKb();

 private:
  // Adds `ms` to the last frame's time and to `total`.
  void addToLastFrame(double ms, double& total);

  std::vector<float> frameMs_;  // for the percentiles: four bytes a frame
  double updateMs_ = 0, drawMs_ = 0, afterFrameMs_ = 0, maxFrameMs_ = 0;
  long long submissions_ = 0, sprites_ = 0;
};

}  // namespace engine

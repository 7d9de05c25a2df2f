/*
 * Keeps one time per frame in a list, for the percentiles and the frame count, and everything else
 * as running sums that are divided only when a summary is asked for. Time measured after a frame
 * was added is folded into the last list entry as well as its own sum, so add must come before
 * addDrawTime or addAfterFrameTime.
 */
#include "engine/frame_statistics.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

void FrameStatistics::add(const FrameSample& sample) {
  frameMs_.push_back(static_cast<float>(sample.frameMs()));
  updateMs_ += sample.updateMs;
  drawMs_ += sample.drawMs;
  maxFrameMs_ = std::max(maxFrameMs_, sample.frameMs());
  submissions_ += sample.submissions;
  sprites_ += sample.sprites;
}

void FrameStatistics::addDrawTime(double ms) { addToLastFrame(ms, drawMs_); }

void FrameStatistics::addAfterFrameTime(double ms) { addToLastFrame(ms, afterFrameMs_); }

void FrameStatistics::addToLastFrame(double ms, double& total) {
  // Written as !(ms > 0) so that a NaN is dropped too, along with zero and negative times.
  if (frameMs_.empty() || !(ms > 0)) return;
  frameMs_.back() += static_cast<float>(ms);
  total += ms;
  // The last entry only ever grows here, so comparing it alone keeps the maximum right.
  maxFrameMs_ = std::max(maxFrameMs_, static_cast<double>(frameMs_.back()));
}

void FrameStatistics::clear() { *this = FrameStatistics(); }

FrameSummary FrameStatistics::summary() const {
  FrameSummary s;
  s.frames = frameMs_.size();
  s.peakMemoryKb = peakMemoryKb();
  // Avoids dividing by zero below; peak memory is already filled in, as it does not depend on
  // frames.
  if (s.frames == 0) return s;
  const std::vector<double> times(frameMs_.begin(), frameMs_.end());
  s.frameP50Ms = percentile(times, 50);
  s.frameP99Ms = percentile(times, 99);
  s.frameMaxMs = maxFrameMs_;
  const double n = static_cast<double>(s.frames);
  s.updateMeanMs = updateMs_ / n;
  s.drawMeanMs = drawMs_ / n;
  s.afterFrameMeanMs = afterFrameMs_ / n;
  s.submissionsPerFrame = static_cast<double>(submissions_) / n;
  s.spritesPerFrame = static_cast<double>(sprites_) / n;
  return s;
}

// Takes a copy because it sorts: frameMs_ must stay in frame order for its last entry to be the
// latest frame.
double FrameStatistics::percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // The rank is fractional: for 10, 20, 30, 40 and p 50 it is 1.5, halfway between indexes 1 and
  // 2, giving 25.
  const double rank = std::clamp(p, 0.0, 100.0) / 100 * static_cast<double>(values.size() - 1);
  const std::size_t lo = static_cast<std::size_t>(std::floor(rank));
  // At p 100, lo is already the last index, so hi is held there.
  const std::size_t hi = std::min(values.size() - 1, lo + 1);
  return values[lo] + (values[hi] - values[lo]) * (rank - static_cast<double>(lo));
}

long FrameStatistics::peakMemoryKb() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return usage.ru_maxrss;  // kilobytes on Linux
}

std::string FrameSummary::text() const {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer,
                "frames %zu\n"
                "frame time ms p50 %.3f p99 %.3f max %.3f\n"
                "update ms per frame %.3f\n"
                "draw ms per frame %.3f\n"
                "after-frame ms per frame %.3f\n"
                "submissions per frame %.1f\n"
                "sprites per frame %.1f\n"
                "peak memory MB %.1f\n",
                frames, frameP50Ms, frameP99Ms, frameMaxMs, updateMeanMs, drawMeanMs,
                afterFrameMeanMs, submissionsPerFrame, spritesPerFrame, static_cast<double>(peakMemoryKb) / 1024);
  return buffer;
}

}  // namespace engine

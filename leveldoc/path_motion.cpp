/*
 * Turns a described path into a position over time. fromDescription validates the points and
 * settles the time of one pass, the constructor measures the path, advance moves the clock and
 * handles pass ends, and position converts the clock to a point. Speed is constant along the whole
 * length, however unevenly the points are spaced.
 */
#include "leveldoc/path_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace leveldoc {

std::optional<PathMotion> PathMotion::fromDescription(const PathDescription& path,
                                                      const engine::Vec2& start,
                                                      const std::string& file,
                                                      const std::string& spriteName) {
  std::vector<engine::Vec2> points = path.points;
  if (points.size() < 2) {
    engine::log("%s: sprite '%s' path: needs at least two points; no path movement", file.c_str(),
                spriteName.c_str());
    return std::nullopt;
  }
  if (path.relative) {
    for (engine::Vec2& p : points) p += start;
  }
  double length = 0;
  for (std::size_t i = 1; i < points.size(); ++i) length += points[i].distance(points[i - 1]);
  float duration = 0;
  // A usable duration wins over speed; otherwise length 300 at speed 150 gives 2 seconds.
  if (path.duration && *path.duration > 0 && std::isfinite(*path.duration)) {
    duration = *path.duration;
  } else if (path.speed && *path.speed > 0 && length > 0) {
    duration = static_cast<float>(length / *path.speed);
  }
  // Written as a negation so NaN is refused too. position() and advance() divide by this value and
  // rely on it being positive.
  if (!(duration > 0) || !std::isfinite(duration) || !std::isfinite(length)) {
    engine::log("%s: sprite '%s' path: no usable pass time (zero length or speed); no path movement",
                file.c_str(), spriteName.c_str());
    return std::nullopt;
  }
  return PathMotion(std::move(points), duration, path.ends);
}

PathMotion::PathMotion(std::vector<engine::Vec2> points, float passDuration, PathEnds ends)
    : points_(std::move(points)), duration_(passDuration), ends_(ends) {
  float total = 0;
  cumulative_.reserve(points_.size());
  for (std::size_t i = 0; i < points_.size(); ++i) {
    // Each entry is the distance from the start to that point: (0,0), (30,0), (30,40) give 0, 30,
    // 70.
    if (i > 0) total += points_[i].distance(points_[i - 1]);
    cumulative_.push_back(total);
  }
}

bool PathMotion::advance(float dt) {
  if (finished_ || !(dt > 0) || !std::isfinite(dt)) return false;
  time_ += dt;
  if (time_ < duration_) return false;
  // A long frame can end several passes, yet the caller hears of them once. With a duration of 2,
  // time 4.5 is 2 passes with 0.5 left over.
  double passes = std::floor(time_ / duration_);
  switch (ends_) {
    case PathEnds::Stop:
      time_ = duration_;
      finished_ = true;
      break;
    case PathEnds::Restart:
      time_ -= passes * duration_;
      break;
    case PathEnds::Reverse:
      time_ -= passes * duration_;
      // Only an odd number of passes turns the direction round; after two the sprite is heading
      // the same way again.
      if (std::fmod(passes, 2.0) != 0) forward_ = !forward_;
      break;
  }
  time_ = std::clamp(time_, 0.0, static_cast<double>(duration_));
  return true;
}

engine::Vec2 PathMotion::pointAt(float distance) const {
  // Finds the first point beyond the distance, which also skips repeated points. With 0, 30, 70,
  // distance 50 falls in the last segment at t = 0.5, giving (30,20).
  auto upper = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
  if (upper == cumulative_.begin()) return points_.front();
  if (upper == cumulative_.end()) return points_.back();
  std::size_t i = static_cast<std::size_t>(upper - cumulative_.begin());  // segment i-1 .. i
  float segment = cumulative_[i] - cumulative_[i - 1];
  float t = segment > 0 ? (distance - cumulative_[i - 1]) / segment : 1;
  return points_[i - 1] + (points_[i] - points_[i - 1]) * t;
}

engine::Vec2 PathMotion::position() const {
  float fraction = static_cast<float>(time_ / duration_);
  // The clock counts up on the way back as well, so a quarter of a reverse pass is 0.75 of the
  // path.
  if (!forward_) fraction = 1 - fraction;
  if (fraction >= 1) return points_.back();
  if (fraction <= 0) return points_.front();
  return pointAt(fraction * cumulative_.back());
}

}  // namespace leveldoc

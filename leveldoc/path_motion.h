// Motion at constant speed along a polyline: the arithmetic of a sprite's path movement, kept
// apart from the sprite so it can be tested on its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "leveldoc/level_description.h"

namespace leveldoc {

class PathMotion {
 public:
  // Builds the motion of `path` for a sprite standing at `start` (the origin of relative points).
  // Logs (naming `file` and the sprite) and returns nothing for a path it cannot run: a speed
  // given for a path of zero length.
  static std::optional<PathMotion> fromDescription(const PathDescription& path,
                                                   const engine::Vec2& start,
                                                   const std::string& file,
                                                   const std::string& spriteName);

  // `passDuration` > 0 seconds; `points` at least two.
  PathMotion(std::vector<engine::Vec2> points, float passDuration, PathEnds ends);

  // Moves on by `dt` seconds. Returns true when at least one pass ended during this step (a
  // frame reports an ended pass once however many fit into it).
  bool advance(float dt);
  engine::Vec2 position() const;
  // A "stop" path that has reached its last point.
  bool finished() const { return finished_; }
  float passDuration() const { return duration_; }
  const std::vector<engine::Vec2>& points() const { return points_; }

 private:
  // The point `distance` points along the path from its first point.
  engine::Vec2 pointAt(float distance) const;

  std::vector<engine::Vec2> points_;
  std::vector<float> cumulative_;  // distance from the first point to each point
  float duration_;
  PathEnds ends_;
  double time_ = 0;       // seconds into the current pass
  bool forward_ = true;   // false while a "reverse" path runs back
  bool finished_ = false;
};

}  // namespace leveldoc

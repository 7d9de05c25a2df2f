// Plain descriptions of a level document (name.plhs), as parsed from JSON and before anything is
// built with the engine. The format is described in docs/level-document.md; defaults here are the
// defaults documented there.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/geometry.h"

namespace leveldoc {

// A sprite's custom properties: key -> text value, exactly as written in the document.
using PropertyDictionary = std::map<std::string, std::string>;

// One sheet of one sprite-sheet document: {"document": "gp.pshs", "name": "gp"}.
struct SheetReference {
  std::string document;
  std::string sheet;

  bool operator==(const SheetReference&) const = default;
};

enum class BodyType { Static, Kinematic, Dynamic };
enum class ShapeKind { Box, Circle, Polygon };

// Geometry in points, relative to the sprite's position, in the body's unrotated frame.
struct FixtureDescription {
  ShapeKind shape = ShapeKind::Box;
  std::optional<engine::Size> size;    // box; none: the sprite's scaled size
  std::optional<float> radius;         // circle; none: half the larger scaled side
  engine::Vec2 center{0, 0};           // box and circle
  float angle = 0;                     // box, degrees clockwise
  std::vector<engine::Vec2> points;    // polygon, 3..8 convex corners
  float density = 1;
  float friction = 0.2f;
  float restitution = 0;
  bool sensor = false;
  std::uint16_t categoryBits = 1;
  std::uint16_t maskBits = 0xFFFF;
  std::int16_t groupIndex = 0;
};

struct BodyDescription {
  BodyType type = BodyType::Dynamic;
  bool fixedRotation = false;
  bool bullet = false;
  float gravityScale = 1;
  float linearDamping = 0;
  float angularDamping = 0;
  std::vector<FixtureDescription> fixtures;  // at least one
};

// What a path movement does when it reaches the end of a pass.
enum class PathEnds { Stop, Restart, Reverse };

struct PathDescription {
  std::vector<engine::Vec2> points;  // at least two, in the sprite's parent space
  bool relative = false;             // points are offsets from the sprite's position
  std::optional<float> speed;        // points per second
  std::optional<float> duration;     // seconds per pass; wins over speed
  PathEnds ends = PathEnds::Stop;
  bool startAtLaunch = false;
};

struct AnimationReference {
  std::string name;
  bool startAtLaunch = false;
};

struct SpriteDescription {
  std::string name;  // unique name
  int tag = 0;
  SheetReference sheet;  // for a sprite in a batch, the batch's sheet
  std::string frame;
  engine::Vec2 position{0, 0};
  engine::Vec2 anchor{0.5f, 0.5f};
  engine::Vec2 scale{1, 1};
  float rotation = 0;  // degrees clockwise
  int z = 0;
  std::uint8_t opacity = 255;
  engine::Color3B color{255, 255, 255};
  bool visible = true;
  std::string className;  // empty: no property record
  PropertyDictionary properties;
  std::optional<AnimationReference> animation;
  std::optional<BodyDescription> body;
  std::optional<PathDescription> path;
};

struct BatchDescription {
  std::string name;
  int z = 0;
  bool visible = true;
  SheetReference sheet;
  std::vector<SpriteDescription> sprites;
};

struct LayerDescription {
  std::string name;
  int z = 0;
  bool visible = true;
  std::vector<SpriteDescription> sprites;  // added before the batches
  std::vector<BatchDescription> batches;
};

struct LevelDescription {
  std::string file;  // the document's file name, for messages
  bool paused = false;
  float metersToPoints = 32;
  engine::Vec2 gravity{0, 0};  // metres per second squared; zero: keep the world's
  std::optional<engine::Rect> boundaries;  // points
  std::vector<LayerDescription> layers;
};

}  // namespace leveldoc

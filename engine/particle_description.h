// The settings of one particle system as read from its description file (format in
// docs/particles.md). Plain values, ready for ParticleSystem; a file that cannot be read gives no
// description at all.
#pragma once

#include <optional>
#include <string>

namespace engine {

struct ParticleDescription {
  enum class EmitterMode { Gravity, Radial };
  enum class PositionType { Free, Grouped };
  enum class Blend { Additive, Alpha };

  struct Colour {
    float r = 1, g = 1, b = 1, a = 1;
  };
  struct Pair {
    float x = 0, y = 0;
  };
  // A value and the spread around it: each particle draws value ± variance.
  struct Ranged {
    float value = 0;
    float variance = 0;
  };

  static constexpr int kFormatVersion = 1;

  EmitterMode mode = EmitterMode::Gravity;
  PositionType positionType = PositionType::Free;
  Blend blend = Blend::Additive;
  int maxParticles = 1;
  float emissionRate = 0;  // particles per second
  float duration = -1;     // seconds; negative: endless
  Pair positionVariance;
  Ranged angle{90, 0};
  Ranged life;

  // Gravity mode.
  Ranged speed;
  Pair gravity;
  Ranged radialAcceleration;
  Ranged tangentialAcceleration;

  // Radial mode. An end radius of -1 keeps the start radius.
  Ranged startRadius;
  Ranged endRadius{-1, 0};
  Ranged rotatePerSecond;

  // An end size of -1 keeps the start size.
  Ranged startSize{16, 0};
  Ranged endSize{-1, 0};
  Ranged startSpin;
  Ranged endSpin;
  Colour startColor{1, 1, 1, 1};
  Colour startColorVariance{0, 0, 0, 0};
  Colour endColor{1, 1, 1, 0};
  Colour endColorVariance{0, 0, 0, 0};
  std::string texture;  // image file name; empty for plain squares

  // Reads a description from the text of `fileName` (the name is only used in messages). On any
  // error logs the file name and what is wrong and returns nothing; unknown keys and clamped
  // colours are logged as warnings and the description is still returned.
  static std::optional<ParticleDescription> parse(const std::string& text,
                                                  const std::string& fileName);
  // Reads the file through FileUtils, then parse(); a missing file is logged. Each file is read
  // and parsed once (effects create the same few systems many times a second, one for every
  // cleared star), so a broken or missing file is also logged once; purgeCache() forgets them.
  static std::optional<ParticleDescription> load(const std::string& fileName);
  static void purgeCache();
};

}  // namespace engine

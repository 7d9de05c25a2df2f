// The random source of one particle system: splitmix64, small and fully defined here, so that a
// given seed yields the same particles on every machine and every standard library (the
// distributions of <random> differ between libraries).
#pragma once

#include <cstdint>

namespace engine {

class ParticleRandom {
 public:
  explicit ParticleRandom(uint64_t seed = 0) : state_(seed) {}

  void seed(uint64_t seed) { state_ = seed; }

  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Uniform in [-1, 1].
  float minusOneToOne() { return static_cast<float>(next() >> 40) / 8388608.0f - 1.0f; }

  // value ± variance, uniform.
  float spread(float value, float variance) {
    return variance == 0 ? value : value + variance * minusOneToOne();
  }

 private:
  uint64_t state_;
};

}  // namespace engine

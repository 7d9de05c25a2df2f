// A particle emitter node built from a description file (format: docs/particles.md).
//
// The system runs on the scheduler's per-frame update once it is in the running scene: it ages
// and moves its particles, then emits new ones while it is active. Drawing goes through the
// Renderer as one textured quad (two triangles) per particle, in one submission per system, or
// through the ParticleBatchNode the system is a child of.
//
// Randomness: each system has its own generator, seeded at creation from the process-wide default
// seed (setDefaultSeed) and the number of systems created before it, so a run with a fixed seed
// and fixed frame times shows the same particles every time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/particle_description.h"
#include "engine/particle_random.h"
#include "engine/ref.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine {

class ParticleBatchNode;

class ParticleSystem : public Node {
 public:
  // Loads `descriptionFile` through FileUtils. A missing or broken file is logged (file and
  // what is wrong) and gives nullptr. Auto-released; the system starts active.
  static ParticleSystem* create(const std::string& descriptionFile);
  // From a description already in memory; `name` appears in log messages.
  static ParticleSystem* createWithDescription(const ParticleDescription& description,
                                               const std::string& name);

  // Seeds the generator of every system created from now on (the host passes its --seed).
  static void setDefaultSeed(uint64_t seed);
  // Reseeds this system's generator.
  void setRandomSeed(uint64_t seed) { random_.seed(seed); }

  // Starts emitting again from the beginning of the emission duration; living particles are
  // removed.
  void resetSystem();
  // Stops emitting; living particles finish their life.
  void stopSystem();
  // True while the emitter emits (not stopped, emission duration not over).
  bool isActive() const { return active_; }
  // Particles alive now.
  int particleCount() const { return static_cast<int>(particles_.size()); }
  int getTotalParticles() const { return description_.maxParticles; }

  // Once the emitter has stopped and its last particle has died, the system removes itself from
  // its parent (with cleanup).
  void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
  bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

  // Values the game overrides after creation; they apply to particles emitted afterwards.
  void setStartColor(const Color4F& color);
  Color4F getStartColor() const;
  void setEndColor(const Color4F& color);
  Color4F getEndColor() const;
  void setStartColorVar(const Color4F& color);
  void setEndColorVar(const Color4F& color);
  void setLife(float seconds) { description_.life.value = seconds; }
  float getLife() const { return description_.life.value; }
  void setLifeVar(float seconds) { description_.life.variance = seconds; }
  float getLifeVar() const { return description_.life.variance; }
  // Emission duration in seconds, negative for endless. Counted from the last reset.
  void setDuration(float seconds) { description_.duration = seconds; }
  float getDuration() const { return description_.duration; }
  void setPosVar(const Vec2& variance) { description_.positionVariance = {variance.x, variance.y}; }
  Vec2 getPosVar() const;
  void setEmissionRate(float perSecond) { description_.emissionRate = perSecond; }
  float getEmissionRate() const { return description_.emissionRate; }

  BlendMode getBlendMode() const { return blend_; }
  void setBlendMode(BlendMode blend) { blend_ = blend; }
  // The texture drawn on each particle (retained); nullptr draws plain squares.
  Texture* getTexture() const { return texture_.get(); }
  void setTexture(Texture* texture) { texture_ = texture; }
  const ParticleDescription& description() const { return description_; }
  const std::string& descriptionName() const { return name_; }

  void onEnter() override;
  void update(float dt) override;
  void draw(Renderer& renderer, const AffineTransform& world) override;

  // Appends the quads of the living particles, as triangles, transformed by `world` (the
  // transform of this system's node space to frame pixels). Used by draw() and by the batch.
  void appendTriangles(const AffineTransform& world, std::vector<Vertex>& out) const;

 protected:
  ParticleSystem(const ParticleDescription& description, std::string name);

 private:
  struct Particle {
    Vec2 pos;          // in the system's node space, relative to `origin`
    Vec2 origin;       // where it was emitted: parent space (free) or node space (grouped)
    Vec2 velocity;     // gravity mode
    float radialAccel = 0, tangentialAccel = 0;
    float angle = 0, radius = 0, deltaRadius = 0, degreesPerSecond = 0;  // radial mode
    Vec2 offset;       // radial mode: the position-variance offset
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float spin = 0, deltaSpin = 0;
    float timeLeft = 0, life = 0;
  };

  void emit(int count);
  void initParticle(Particle& p);
  void advance(Particle& p, float dt) const;
  // Room the batch this system draws through leaves for new particles (a large number outside
  // a batch).
  int roomInBatch() const;
  ParticleBatchNode* batch() const;

  ParticleDescription description_;
  std::string name_;
  ParticleRandom random_;
  RefPtr<Texture> texture_;
  BlendMode blend_;
  std::vector<Particle> particles_;
  bool active_ = true;
  bool autoRemoveOnFinish_ = false;
  double elapsed_ = 0;       // seconds since the last reset
  double emitCounter_ = 0;   // particles owed to the emission rate
  std::vector<Vertex> vertices_;  // draw()'s buffer, kept to spare an allocation per frame
};

}  // namespace engine

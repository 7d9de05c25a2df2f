/*
 * Simulates one emitter's particles on the CPU and turns the living ones into triangles. A
 * particle draws all its random values once, at birth, and stores them as a start state plus
 * per-second rates, so later frames only integrate. Each update ages and moves the existing
 * particles, then emits what the rate owes, and last may detach the finished node from its parent.
 * Drawing rebuilds the vertices from that state every time, for the node itself or for the batch
 * it is a child of.
 */
#include "engine/particle_system.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/log.h"
#include "engine/particle_batch_node.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRadiansPerDegree = kPi / 180.0f;
// Slack for sums of float frame times: 6 frames of 1/60 s end a 0.1 s emission, and a particle
// of life 0.5 s dies after exactly 30 such frames.
constexpr double kTimeSlack = 1e-5;

// A function-local static is initialised at first use, so the seed is ready even for a caller that
// runs during static initialisation.
uint64_t& defaultSeed() {
  static uint64_t seed = 0;
  return seed;
}

uint64_t& systemsCreated() {
  static uint64_t count = 0;
  return count;
}

BlendMode blendOf(ParticleDescription::Blend blend) {
  return blend == ParticleDescription::Blend::Alpha ? BlendMode::Alpha : BlendMode::Additive;
}

float clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

Color4F toColor(const ParticleDescription::Colour& c) { return {c.r, c.g, c.b, c.a}; }
ParticleDescription::Colour fromColor(const Color4F& c) {
  return {clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)};
}

}  // namespace

// The count restarts with the seed, so the same seed followed by the same order of creations gives
// each system the same stream again.
void ParticleSystem::setDefaultSeed(uint64_t seed) {
  defaultSeed() = seed;
  systemsCreated() = 0;
}

ParticleSystem* ParticleSystem::create(const std::string& descriptionFile) {
  std::optional<ParticleDescription> description = ParticleDescription::load(descriptionFile);
  if (!description) return nullptr;
  return createWithDescription(*description, descriptionFile);
}

ParticleSystem* ParticleSystem::createWithDescription(const ParticleDescription& description,
                                                      const std::string& name) {
  auto* system = new ParticleSystem(description, name);
  system->autorelease();
  return system;
}

ParticleSystem::ParticleSystem(const ParticleDescription& description, std::string name)
    : description_(description), name_(std::move(name)), blend_(blendOf(description.blend)) {
  // Each system gets its own stream: the default seed mixed with the creation count.
  ParticleRandom mixer(defaultSeed() ^ (0xD1B54A32D192ED03ull * (systemsCreated()++ + 1)));
  // The count above is raised by one before multiplying, so even the first system mixes in a
  // non-zero term, and next() scrambles the result before it becomes the seed.
  random_.seed(mixer.next());
  // Only a starting capacity, capped to keep large limits cheap: a maximum of 5000 reserves 1024
  // and the vector grows if needed.
  particles_.reserve(static_cast<std::size_t>(std::min(description_.maxParticles, 1024)));
  if (!description_.texture.empty()) {
    texture_ = TextureCache::sharedTextureCache()->addImage(description_.texture);
    if (!texture_) {
      log("particles: %s: texture \"%s\" could not be loaded; particles are plain squares",
          name_.c_str(), description_.texture.c_str());
    }
  }
}

// Clamped on the way in, so a red of 1.5 reads back as 1.
void ParticleSystem::setStartColor(const Color4F& color) { description_.startColor = fromColor(color); }
Color4F ParticleSystem::getStartColor() const { return toColor(description_.startColor); }
void ParticleSystem::setEndColor(const Color4F& color) { description_.endColor = fromColor(color); }
Color4F ParticleSystem::getEndColor() const { return toColor(description_.endColor); }
void ParticleSystem::setStartColorVar(const Color4F& color) {
  description_.startColorVariance = fromColor(color);
}
void ParticleSystem::setEndColorVar(const Color4F& color) {
  description_.endColorVariance = fromColor(color);
}
Vec2 ParticleSystem::getPosVar() const {
  return Vec2(description_.positionVariance.x, description_.positionVariance.y);
}

// The random generator is not reseeded, so a restarted system continues its stream and shows
// different particles from the first run.
void ParticleSystem::resetSystem() {
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
  particles_.clear();
}

void ParticleSystem::stopSystem() {
  active_ = false;
  emitCounter_ = 0;
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

// Looked up from the parent at each call, so moving the system into or out of a batch takes effect
// at once.
ParticleBatchNode* ParticleSystem::batch() const {
  return dynamic_cast<ParticleBatchNode*>(getParent());
}

// INT_MAX drops out of the std::min in update(), leaving maxParticles as the only limit outside a
// batch.
int ParticleSystem::roomInBatch() const {
  ParticleBatchNode* owner = batch();
  return owner ? std::max(0, owner->getCapacity() - owner->particleCount()) : INT_MAX;
}

void ParticleSystem::update(float dt) {
  if (dt < 0) dt = 0;
  // Age first: particles emitted in this frame start with their whole life.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [dt](Particle& p) {
                                    p.timeLeft -= dt;
                                    return p.timeLeft <= kTimeSlack;
                                  }),
                   particles_.end());
  for (Particle& p : particles_) advance(p, dt);

  if (active_) {
    double emitting = dt;
    const double duration = description_.duration;
    // Only the part of the frame inside the duration emits: with 0.1 s set and 0.09 s elapsed, a
    // frame of 0.016 s emits for 0.01 s.
    if (duration >= 0) emitting = std::max(0.0, std::min<double>(dt, duration - elapsed_));
    elapsed_ += dt;
    if (description_.emissionRate > 0) {
      emitCounter_ += description_.emissionRate * emitting;
      // The fraction carries over: at 50 per second and 1/60 s frames the counter reaches 0.83 and
      // owes none, then 1.67 and owes one, keeping 0.67. The slack can round up a counter just
      // below a whole number, so the subtraction is held at zero.
      int owed = static_cast<int>(std::floor(emitCounter_ + kTimeSlack));
      emitCounter_ = std::max(0.0, emitCounter_ - owed);
      int room = std::min(description_.maxParticles - particleCount(), roomInBatch());
      // Particles without room are dropped, not owed: a full system does not burst later.
      emit(std::min(owed, std::max(0, room)));
    }
    // Tested after emitting, so the last partial frame still counts. A duration of 0 stops at the
    // first update without emitting.
    if (duration >= 0 && elapsed_ >= duration - kTimeSlack) stopSystem();
  }

  if (!active_ && particles_.empty() && autoRemoveOnFinish_ && getParent()) {
    // The parent may hold the last reference: keep this node alive until the frame ends.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
  }
}

// A particle whose drawn life is not positive is discarded but still uses up its share of the
// count; it is not drawn again.
void ParticleSystem::emit(int count) {
  for (int i = 0; i < count; ++i) {
    Particle p;
    initParticle(p);
    if (p.life > 0) particles_.push_back(p);
  }
}

// The order of the draws is part of the result: adding, removing or moving one changes every later
// particle of a seeded run. spread() takes no number when the variance is 0.
void ParticleSystem::initParticle(Particle& p) {
  const ParticleDescription& d = description_;
  ParticleRandom& r = random_;
  p.life = r.spread(d.life.value, d.life.variance);
  p.timeLeft = p.life;
  // Leaves before the division by life; emit() then discards the particle.
  if (p.life <= 0) return;
  const float perSecond = 1.0f / p.life;

  Vec2 offset(d.positionVariance.x * r.minusOneToOne(), d.positionVariance.y * r.minusOneToOne());
  // A free particle remembers where the node stood in its parent, so it stays behind when the
  // emitter moves; a grouped one has a zero origin and follows the node.
  p.origin = d.positionType == ParticleDescription::PositionType::Free
                 ? nodeToParentTransform().apply(Vec2())
                 : Vec2();

  auto channel = [&r](float value, float variance) {
    return clamp01(r.spread(value, variance));
  };
  const auto& sc = d.startColor;
  const auto& scv = d.startColorVariance;
  const auto& ec = d.endColor;
  const auto& ecv = d.endColorVariance;
  // Braced initialisers are evaluated left to right, which fixes the draw order as r, g, b, a.
  Color4F start{channel(sc.r, scv.r), channel(sc.g, scv.g), channel(sc.b, scv.b),
                channel(sc.a, scv.a)};
  Color4F end{channel(ec.r, ecv.r), channel(ec.g, ecv.g), channel(ec.b, ecv.b),
              channel(ec.a, ecv.a)};
  p.color = start;
  p.deltaColor = {(end.r - start.r) * perSecond, (end.g - start.g) * perSecond,
                  (end.b - start.b) * perSecond, (end.a - start.a) * perSecond};

  float startSize = std::max(0.0f, r.spread(d.startSize.value, d.startSize.variance));
  // The -1 is compared before any draw, so keeping the start size ignores the end variance and
  // gives a rate of 0.
  float endSize = d.endSize.value == -1
                      ? startSize
                      : std::max(0.0f, r.spread(d.endSize.value, d.endSize.variance));
  p.size = startSize;
  // A size going from 16 to 0 over a life of 2 s changes by -8 per second.
  p.deltaSize = (endSize - startSize) * perSecond;

  float startSpin = r.spread(d.startSpin.value, d.startSpin.variance);
  float endSpin = r.spread(d.endSpin.value, d.endSpin.variance);
  p.spin = startSpin;
  p.deltaSpin = (endSpin - startSpin) * perSecond;

  float angle = r.spread(d.angle.value, d.angle.variance) * kRadiansPerDegree;
  if (d.mode == ParticleDescription::EmitterMode::Gravity) {
    float speed = r.spread(d.speed.value, d.speed.variance);
    p.pos = offset;
    p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.radialAccel = r.spread(d.radialAcceleration.value, d.radialAcceleration.variance);
    p.tangentialAccel =
        r.spread(d.tangentialAcceleration.value, d.tangentialAcceleration.variance);
  } else {
    float startRadius = r.spread(d.startRadius.value, d.startRadius.variance);
    float endRadius = d.endRadius.value == -1
                          ? startRadius
                          : r.spread(d.endRadius.value, d.endRadius.variance);
    // The offset shifts the centre of the circle, so the radius is measured from there and not
    // from the origin.
    p.offset = offset;
    p.angle = angle;
    p.radius = startRadius;
    p.deltaRadius = (endRadius - startRadius) * perSecond;
    p.degreesPerSecond = r.spread(d.rotatePerSecond.value, d.rotatePerSecond.variance);
    p.pos = offset + Vec2(std::cos(angle), std::sin(angle)) * startRadius;
  }
}

void ParticleSystem::advance(Particle& p, float dt) const {
  const ParticleDescription& d = description_;
  if (d.mode == ParticleDescription::EmitterMode::Gravity) {
    // At the origin there is no outward direction; a zero vector avoids normalising it and leaves
    // gravity as the only acceleration.
    Vec2 radial = p.pos.lengthSquared() > 0 ? p.pos.normalized() : Vec2();
    Vec2 tangential(-radial.y, radial.x);  // counter-clockwise
    Vec2 acceleration = Vec2(d.gravity.x, d.gravity.y) + radial * p.radialAccel +
                        tangential * p.tangentialAccel;
    // Velocity is updated before position, so the move already uses this frame's acceleration.
    p.velocity += acceleration * dt;
    p.pos += p.velocity * dt;
  } else {
    p.angle += p.degreesPerSecond * kRadiansPerDegree * dt;
    p.radius += p.deltaRadius * dt;
    p.pos = p.offset + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
  }
  // Expired particles were erased before this step, so apart from float rounding the colour does
  // not run past its end value.
  p.color.r += p.deltaColor.r * dt;
  p.color.g += p.deltaColor.g * dt;
  p.color.b += p.deltaColor.b * dt;
  p.color.a += p.deltaColor.a * dt;
  p.size = std::max(0.0f, p.size + p.deltaSize * dt);
  p.spin += p.deltaSpin * dt;
}

void ParticleSystem::appendTriangles(const AffineTransform& world, std::vector<Vertex>& out) const {
  if (particles_.empty()) return;
  const bool free = description_.positionType == ParticleDescription::PositionType::Free;
  // Free particles keep their origin in the parent's space: bring it into today's node space.
  const AffineTransform parentToNode = free ? parentToNodeTransform() : AffineTransform();
  out.reserve(out.size() + particles_.size() * 6);
  for (const Particle& p : particles_) {
    Vec2 centre = (free ? parentToNode.apply(p.origin) : p.origin) + p.pos;
    float half = p.size * 0.5f;
    // With a spin of 90 and a half size of 8, c is 0 and s is 8: right becomes (0, -8) and up (8,
    // 0), a quarter turn clockwise.
    float radians = p.spin * kRadiansPerDegree;
    // Clockwise rotation in a y-up space.
    float c = std::cos(radians) * half, s = std::sin(radians) * half;
    Vec2 right(c, -s);  // the rotated (half, 0)
    Vec2 up(s, c);      // the rotated (0, half)
    Color4B colour = toColor4B(p.color);
    Vertex topLeft{0, 0, 0, 0, colour}, topRight{0, 0, 1, 0, colour};
    Vertex bottomLeft{0, 0, 0, 1, colour}, bottomRight{0, 0, 1, 1, colour};
    auto place = [&world](Vertex& v, const Vec2& point) {
      Vec2 pixel = world.apply(point);
      v.x = pixel.x;
      v.y = pixel.y;
    };
    place(topLeft, centre - right + up);
    place(topRight, centre + right + up);
    place(bottomLeft, centre - right - up);
    place(bottomRight, centre + right - up);
    // Both triangles share the diagonal from bottom left to top right, six vertices a particle as
    // reserved above.
    out.insert(out.end(), {topLeft, bottomLeft, topRight, topRight, bottomLeft, bottomRight});
  }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& world) {
  if (batch() || particles_.empty()) return;  // a batch draws its systems itself
  // clear() keeps the capacity, so a steady particle count needs no new allocation.
  vertices_.clear();
  appendTriangles(world, vertices_);
  renderer.drawTriangles(texture_.get(), vertices_.data(), static_cast<int>(vertices_.size()),
                         blend_);
}

}  // namespace engine

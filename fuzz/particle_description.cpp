// Particle description files are hand-edited: any text must give a description or a logged
// refusal, never a crash, and an accepted description must run as a system.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/autorelease_pool.h"
#include "engine/particle_description.h"
#include "engine/particle_system.h"
#include "engine/ref.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::optional<engine::ParticleDescription> d = engine::ParticleDescription::parse(text, "fuzz");
  if (!d) return 0;
  if (d->maxParticles < 1 || d->life.value <= 0 || d->emissionRate < 0) __builtin_trap();
  d->texture.clear();  // no file access from here
  engine::RefPtr<engine::ParticleSystem> system(
      engine::ParticleSystem::createWithDescription(*d, "fuzz"));
  std::vector<engine::Vertex> vertices;
  for (int frame = 0; frame < 5; ++frame) {
    system->update(1.0f / 60.0f);
    vertices.clear();
    system->appendTriangles(engine::AffineTransform(), vertices);
  }
  if (vertices.size() != static_cast<size_t>(system->particleCount()) * 6) __builtin_trap();
  system = nullptr;
  engine::AutoreleasePool::current().clear();
  return 0;
}

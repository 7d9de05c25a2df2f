/*
 * Gathers the triangles of its child particle systems into one vertex list and submits them with a
 * single texture and blend mode. Adding a child is where the type is checked and the blend
 * settled, so drawing can rely on both. The vertex list is rebuilt on each draw.
 */
#include "engine/particle_batch_node.h"

#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"

namespace engine {

ParticleBatchNode* ParticleBatchNode::create(const std::string& textureFile, int capacity) {
  Texture* texture = TextureCache::sharedTextureCache()->addImage(textureFile);
  if (!texture) {
    log("particles: batch texture \"%s\" could not be loaded; particles are plain squares",
        textureFile.c_str());
  }
  return createWithTexture(texture, capacity);
}

ParticleBatchNode* ParticleBatchNode::createWithTexture(Texture* texture, int capacity) {
  if (capacity < 1) {
    log("particles: batch capacity %d is less than 1; using 1", capacity);
    capacity = 1;
  }
  auto* batch = new ParticleBatchNode(texture, capacity);
  batch->autorelease();
  return batch;
}

ParticleBatchNode::ParticleBatchNode(Texture* texture, int capacity)
    : texture_(texture), capacity_(capacity) {}

void ParticleBatchNode::setBlendMode(BlendMode blend) {
  blend_ = blend;
  blendChosen_ = true;
}

// A null child fails the cast too, so it is logged and not added.
void ParticleBatchNode::addChild(Node* child, int zOrder, int tag) {
  auto* system = dynamic_cast<ParticleSystem*>(child);
  if (!system) {
    log("particles: a particle batch takes only particle systems; child not added");
    return;
  }
  // Settled once: later systems, or a later removal of the first one, do not change the blend
  // here. A system's blend is compared only as it is added.
  if (!blendChosen_) {
    blend_ = system->getBlendMode();
    blendChosen_ = true;
  } else if (system->getBlendMode() != blend_ && !mismatchLogged_) {
    mismatchLogged_ = true;
    log("particles: %s: its blend differs from its batch's; drawn with the batch's",
        system->descriptionName().c_str());
  }
  Node::addChild(child, zOrder, tag);
}

// Walks the children on each call and includes invisible systems, which draw leaves out.
int ParticleBatchNode::particleCount() const {
  int count = 0;
  for (Node* child : getChildren()) {
    if (auto* system = dynamic_cast<ParticleSystem*>(child)) count += system->particleCount();
  }
  return count;
}

void ParticleBatchNode::draw(Renderer& renderer, const AffineTransform& world) {
  // clear keeps the allocated memory, so a steady particle count needs no new allocation.
  vertices_.clear();
  // Children are in drawing order; invisible systems are left out like an invisible subtree.
  for (Node* child : getChildren()) {
    auto* system = dynamic_cast<ParticleSystem*>(child);
    if (!system || !system->isVisible()) continue;
    // Each system's own transform goes into its vertices, which lets systems at different places
    // share one draw call.
    AffineTransform childWorld = AffineTransform::concat(system->nodeToParentTransform(), world);
    system->appendTriangles(childWorld, vertices_);
  }
  if (vertices_.empty()) return;
  renderer.drawTriangles(texture_.get(), vertices_.data(), static_cast<int>(vertices_.size()),
                         blend_);
}

}  // namespace engine

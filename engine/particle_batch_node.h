// Draws the particles of all its child particle systems in one submission: one texture, one
// blend mode, and a capacity (the most particles alive in all its systems together; systems emit
// nothing more while the batch is full).
//
// Children must be ParticleSystems; any other node is logged and not added. A system's own
// texture is ignored inside a batch. The blend mode is the one given with setBlendMode, else the
// blend of the first system added; a system that asks for another blend is logged once.
#pragma once

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/ref.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine {


class ParticleBatchNode : public Node {
 public:
  // `textureFile` is found through the search paths; a missing one is logged and the particles
  // are drawn as plain squares. A capacity below 1 is logged and taken as 1. Auto-released.
  static ParticleBatchNode* create(const std::string& textureFile, int capacity);
  // Uses a texture already loaded (retained; may be null).
  static ParticleBatchNode* createWithTexture(Texture* texture, int capacity);

  void addChild(Node* child, int zOrder = 0, int tag = kInvalidTag) override;
  using Node::addChild;

  int getCapacity() const { return capacity_; }
  // Particles alive in all child systems.
  int particleCount() const;
  Texture* getTexture() const { return texture_.get(); }
  void setTexture(Texture* texture) { texture_ = texture; }
  void setBlendMode(BlendMode blend);
  BlendMode getBlendMode() const { return blend_; }

  void draw(Renderer& renderer, const AffineTransform& world) override;

 private:
  ParticleBatchNode(Texture* texture, int capacity);

  RefPtr<Texture> texture_;
  int capacity_;
  BlendMode blend_ = BlendMode::Additive;
  bool blendChosen_ = false;  // set by setBlendMode or by the first system added
  bool mismatchLogged_ = false;
  std::vector<Vertex> vertices_;  // reused from frame to frame
};

}  // namespace engine

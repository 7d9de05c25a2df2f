// A node that draws all its sprites, which share one texture, as one submission: the quads of its
// children (and their sprite children) are gathered in drawing order and handed to the renderer
// in a single call, with the batch's blend mode and the current scissor.
//
// Only sprites of the batch's texture can be added (with sprite children of the same texture);
// anything else is logged and refused. The batch's own colour and opacity do not reach its
// sprites.
#pragma once

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine {

class SpriteBatchNode : public Node {
 public:
  static constexpr unsigned kDefaultCapacity = 29;

  // The image through the texture cache; null, logged, when it cannot be loaded. `capacity` is
  // the number of sprites room is made for up front (the batch grows beyond it).
  static SpriteBatchNode* create(const std::string& file, unsigned capacity = kDefaultCapacity);
  static SpriteBatchNode* createWithTexture(Texture* texture, unsigned capacity = kDefaultCapacity);
  bool initWithTexture(Texture* texture, unsigned capacity);

  Texture* getTexture() const { return texture_.get(); }
  void setBlendMode(BlendMode blend) { blend_ = blend; }
  BlendMode getBlendMode() const { return blend_; }

  void addChild(Node* child, int zOrder = 0, int tag = kInvalidTag) override;
  void draw(Renderer& renderer, const AffineTransform& world) override;
  void visit(Renderer& renderer, const AffineTransform& parentWorld) override;

 protected:
  // For LabelBMFont, which builds its batch before it knows its texture.
  void setBatchTexture(Texture* texture) { texture_ = texture; }

 private:
  RefPtr<Texture> texture_;
  BlendMode blend_ = BlendMode::Alpha;
  std::vector<Vertex> vertices_;  // reused from frame to frame
};

}  // namespace engine

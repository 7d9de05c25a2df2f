/*
 * Collects the quads of a tree of sprites and submits them once. visit() walks the children
 * itself: it works out the batch's world transform, has each child sprite append its vertices to
 * vertices_, then calls draw(), which sends that buffer. addChild() refuses foreign nodes, so one
 * texture can serve the whole buffer.
 */
#include "engine/sprite_batch_node.h"

#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, unsigned capacity) {
  Texture* texture = TextureCache::sharedTextureCache()->addImage(file);
  if (!texture) return nullptr;  // logged by the cache
  return createWithTexture(texture, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture, unsigned capacity) {
  auto* batch = new SpriteBatchNode();
  if (!batch->initWithTexture(texture, capacity)) {
    delete batch;
    return nullptr;
  }
  batch->autorelease();
  return batch;
}

bool SpriteBatchNode::initWithTexture(Texture* texture, unsigned capacity) {
  if (!texture) {
    log("SpriteBatchNode: no texture given");
    return false;
  }
  if (!init()) return false;
  texture_ = texture;
  // Six vertices to a sprite, so a capacity of 29 reserves room for 174.
  vertices_.reserve(static_cast<std::size_t>(capacity) * 6);
  return true;
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
  // A null child passes this test and is left to Node::addChild.
  if (child && !Sprite::isBatchableSubtree(child, texture_.get())) {
    log("SpriteBatchNode: only sprites of texture \"%s\" can join this batch; child refused",
        texture_ ? texture_->name().c_str() : "(none)");
    return;
  }
  Node::addChild(child, zOrder, tag);
}

// The transform goes unused because visit() has already applied it to the vertices.
void SpriteBatchNode::draw(Renderer& renderer, const AffineTransform&) {
  if (!vertices_.empty()) {
    renderer.drawTriangles(texture_.get(), vertices_.data(), static_cast<int>(vertices_.size()), blend_);
  }
}

void SpriteBatchNode::visit(Renderer& renderer, const AffineTransform& parentWorld) {
  if (!isVisible()) return;
  const AffineTransform world = AffineTransform::concat(nodeToParentTransform(), parentWorld);
  // Clearing keeps the allocated memory, so a frame with no more sprites than before allocates
  // nothing here.
  vertices_.clear();
  for (Node* child : getChildren()) {
    if (auto* sprite = dynamic_cast<Sprite*>(child)) sprite->appendSubtreeQuads(world, vertices_);
  }
  draw(renderer, world);
}

}  // namespace engine

/*
 * Builds sprites and turns the texture area each one shows into two textured, tinted triangles.
 * The factories that take a texture or a frame end in initWithSpriteFrame, and later picture
 * changes go through setDisplayFrame, which keeps the content size in step with the frame.
 * fillQuad computes the six vertices for both ways of drawing: draw hands them to the renderer
 * with the sprite's own texture and blend mode, while appendSubtreeQuads collects a whole subtree
 * into one vertex list. That list carries no texture, so setDisplayFrame and addChild refuse
 * anything that doesn't match the batch's texture.
 */
#include "engine/sprite.h"

#include <utility>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/sprite_batch_node.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace engine {

namespace {

// Runs `init` on a new sprite and deletes it on failure, so callers get either a ready sprite or
// null. The result is autoreleased: a caller that wants to keep it must retain it or add it to a
// parent.
template <class Init>
Sprite* makeSprite(Init init) {
  auto* sprite = new Sprite();
  if (!init(sprite)) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

Rect wholeTexture(const Texture* texture) {
  return Rect(0, 0, static_cast<float>(texture->pixelsWide()), static_cast<float>(texture->pixelsHigh()));
}

}  // namespace

Sprite* Sprite::create() {
  return makeSprite([](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
  Texture* texture = TextureCache::sharedTextureCache()->addImage(file);
  if (!texture) return nullptr;  // logged by the cache
  return createWithTexture(texture);
}

Sprite* Sprite::createWithTexture(Texture* texture) {
  if (!texture) {
    log("Sprite: createWithTexture was given no texture");
    return nullptr;
  }
  return createWithTexture(texture, wholeTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rectInPixels) {
  return makeSprite([&](Sprite* s) { return s->initWithTexture(texture, rectInPixels); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  return makeSprite([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
  SpriteFrame* frame = SpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
  if (!frame) return nullptr;  // logged by the cache
  return createWithSpriteFrame(frame);
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rectInPixels) {
  SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rectInPixels);
  return frame && initWithSpriteFrame(frame);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (!frame) {
    log("Sprite: no sprite frame given");
    return false;
  }
  // init() comes first, so that the anchor and content size set below are not overwritten by it.
  if (!init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setDisplayFrame(frame);
  return true;
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
  if (!frame) {
    log("Sprite: setDisplayFrame was given no frame");
    return;
  }
  SpriteBatchNode* batch = getBatchNode();
  // A refused frame leaves the sprite showing its old one, with its size unchanged.
  if (batch && frame->getTexture() != batch->getTexture()) {
    log("Sprite: frame of texture \"%s\" refused in a batch of texture \"%s\"", frame->getTexture()->name().c_str(),
        batch->getTexture() ? batch->getTexture()->name().c_str() : "(none)");
    return;
  }
  frame_ = frame;
  // The size comes from the untrimmed picture, so trimming a frame does not shift the anchor or
  // the layout. An original of 100 x 80 pixels at scale factor 2 gives 50 x 40 points.
  setContentSize(frame->getOriginalSizeInPixels() / Director::sharedDirector()->getContentScaleFactor());
}

void Sprite::clearDisplayFrame() {
  // Without a frame fillQuad returns false, so the sprite itself draws nothing, but
  // appendSubtreeQuads still visits its children.
  frame_.reset();
  setContentSize(Size());
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
  if (!frame || !frame_) return false;
  if (frame == frame_.get()) return true;
  // Separate frame objects count as the same picture when texture, area, rotation and trim offset
  // all agree.
  return frame->getTexture() == frame_->getTexture() && frame->getRectInPixels() == frame_->getRectInPixels() &&
         frame->isRotated() == frame_->isRotated() && frame->getOffsetInPixels() == frame_->getOffsetInPixels();
}

void Sprite::setTextureRect(const Rect& rectInPixels) {
  if (!frame_) {
    log("Sprite: setTextureRect on a sprite without texture");
    return;
  }
  if (SpriteFrame* frame = SpriteFrame::createWithTexture(frame_->getTexture(), rectInPixels)) setDisplayFrame(frame);
}

void Sprite::setTexture(Texture* texture) {
  if (!texture) {
    log("Sprite: setTexture was given no texture");
    return;
  }
  if (SpriteFrame* frame = SpriteFrame::createWithTexture(texture, wholeTexture(texture))) setDisplayFrame(frame);
}

SpriteBatchNode* Sprite::getBatchNode() const {
  // Climbs through sprite ancestors to the nearest batch. Any other kind of node in between ends
  // the search with null, even if a batch sits higher up.
  for (const Node* up = getParent(); up; up = up->getParent()) {
    if (auto* batch = dynamic_cast<SpriteBatchNode*>(const_cast<Node*>(up))) return batch;
    if (!dynamic_cast<const Sprite*>(up)) return nullptr;
  }
  return nullptr;
}

bool Sprite::isBatchableSubtree(const Node* node, const Texture* texture) {
  auto* sprite = dynamic_cast<const Sprite*>(node);
  if (!sprite || sprite->getTexture() != texture) return false;
  for (const Node* child : node->getChildren()) {
    if (!isBatchableSubtree(child, texture)) return false;
  }
  return true;
}

void Sprite::addChild(Node* child, int zOrder, int tag) {
  // A null child skips the batch check and is left to Node::addChild. The whole subtree is checked
  // because its descendants would join the batch too.
  SpriteBatchNode* batch = child ? getBatchNode() : nullptr;
  if (batch && !isBatchableSubtree(child, batch->getTexture())) {
    log("Sprite: a child of a batched sprite must be sprites of the batch's texture; child refused");
    return;
  }
  Node::addChild(child, zOrder, tag);
}

bool Sprite::fillQuad(const AffineTransform& world, Vertex out[6]) const {
  if (!frame_) return false;
  const Texture* texture = frame_->getTexture();
  const float scale = Director::sharedDirector()->getContentScaleFactor();
  const Rect& r = frame_->getRectInPixels();
  const Size& original = frame_->getOriginalSizeInPixels();
  Vec2 offset = frame_->getOffsetInPixels();
  // Mirroring the picture also mirrors its trimmed margins, so the offset changes sign along with
  // the texture coordinates swapped below.
  if (flipX_) offset.x = -offset.x;
  if (flipY_) offset.y = -offset.y;

  // The picture's box in node space (points): centred in the original picture, moved by the trim offset.
  const float w = r.size.width / scale, h = r.size.height / scale;
  // Example: a 60 x 40 area of a 100 x 80 original, offset (10, -5), scale 2, gives x0 = (20 + 10)
  // / 2 = 15, y0 = (20 - 5) / 2 = 7.5, w = 30 and h = 20. With flipX_ x0 becomes (20 - 10) / 2 =
  // 5.
  const float x0 = ((original.width - r.size.width) / 2 + offset.x) / scale;
  const float y0 = ((original.height - r.size.height) / 2 + offset.y) / scale;
  const Vec2 corners[4] = {world.apply({x0, y0 + h}), world.apply({x0, y0}), world.apply({x0 + w, y0 + h}),
                           world.apply({x0 + w, y0})};  // top-left, bottom-left, top-right, bottom-right

  // Texture coordinates of the picture's corners, same order.
  const float tw = static_cast<float>(texture->pixelsWide()), th = static_cast<float>(texture->pixelsHigh());
  Vec2 uv[4];
  if (!frame_->isRotated()) {
    const float left = r.origin.x / tw, right = (r.origin.x + r.size.width) / tw;
    const float top = r.origin.y / th, bottom = (r.origin.y + r.size.height) / th;
    uv[0] = {left, top}, uv[1] = {left, bottom}, uv[2] = {right, top}, uv[3] = {right, bottom};
  } else {
    // Stored a quarter turn clockwise: the picture's top edge runs down the area's right side.
    const float left = r.origin.x / tw, right = (r.origin.x + r.size.height) / tw;
    const float top = r.origin.y / th, bottom = (r.origin.y + r.size.width) / th;
    uv[0] = {right, top}, uv[1] = {left, top}, uv[2] = {right, bottom}, uv[3] = {left, bottom};
  }
  // Flips swap texture coordinates and leave the corners in place. Since uv is already in the
  // picture's own corner order, this works the same for rotated frames.
  if (flipX_) std::swap(uv[0], uv[2]), std::swap(uv[1], uv[3]);
  if (flipY_) std::swap(uv[0], uv[1]), std::swap(uv[2], uv[3]);

  const Color3B& c = getColor();
  const uint8_t alpha = getOpacity();
  Color4B color{c.r, c.g, c.b, alpha};
  // Premultiplied blending needs the tint scaled by opacity as well, or a fading sprite would stay
  // too bright. The products are computed as int and round down: 200 at alpha 128 gives 100.
  if (blend_ == BlendMode::Premultiplied) {
    color = {static_cast<uint8_t>(c.r * alpha / 255), static_cast<uint8_t>(c.g * alpha / 255),
             static_cast<uint8_t>(c.b * alpha / 255), alpha};
  }
  // Two triangles that share the diagonal from bottom-left (1) to top-right (2).
  static constexpr int kOrder[6] = {0, 1, 2, 2, 1, 3};
  for (int i = 0; i < 6; ++i) {
    const int k = kOrder[i];
    out[i] = Vertex{corners[k].x, corners[k].y, uv[k].x, uv[k].y, color};
  }
  return true;
}

// Appends in painting order: children before the split, then this sprite's quad, then the
// remaining children on top. An invisible sprite hides its whole subtree.
void Sprite::appendSubtreeQuads(const AffineTransform& parentWorld, std::vector<Vertex>& out) {
  if (!isVisible()) return;
  const AffineTransform world = AffineTransform::concat(nodeToParentTransform(), parentWorld);
  const std::vector<Node*>& children = getChildren();
  const std::size_t split = firstNonNegativeChild();
  auto appendChildren = [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      // Only sprites join a batch (checked when added); anything else is skipped.
      if (auto* sprite = dynamic_cast<Sprite*>(children[i])) sprite->appendSubtreeQuads(world, out);
    }
  };
  appendChildren(0, split);
  Vertex quad[6];
  if (fillQuad(world, quad)) out.insert(out.end(), quad, quad + 6);
  appendChildren(split, children.size());
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world) {
  Vertex quad[6];
  // frame_ can be dereferenced here because fillQuad returns true only when there is a frame.
  if (fillQuad(world, quad)) renderer.drawTriangles(frame_->getTexture(), quad, 6, blend_);
}

}  // namespace engine

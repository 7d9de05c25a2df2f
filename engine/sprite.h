// A node that shows one picture: a sprite frame (a rectangle of a texture), tinted by the node's
// colour and faded by its opacity, optionally mirrored, blended by its blend mode.
//
// Size: the content size is the frame's original size in pixels divided by the Director's content
// scale factor, taken when the frame is set (art is made at twice the point size, so a 64-pixel
// frame is 32 points at factor 2). A trimmed frame's picture sits where it was in the original.
//
// Batches: a sprite added to a SpriteBatchNode (directly, or as a child of a sprite in one) draws
// as part of the batch's single submission; it must use the batch's texture, and the batch's blend
// mode applies. getBatchNode() finds that batch through the parents (non-owning; the batch owns
// the sprite through the tree).
#pragma once

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"

namespace engine {

class SpriteBatchNode;

class Sprite : public Node {
 public:
  // A sprite without a picture: draws nothing until a frame or texture is set.
  static Sprite* create();
  // The whole image file, through the texture cache.
  static Sprite* create(const std::string& file);
  static Sprite* createWithTexture(Texture* texture);
  // `rectInPixels` measured from the image's top-left corner, y down.
  static Sprite* createWithTexture(Texture* texture, const Rect& rectInPixels);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  static Sprite* createWithSpriteFrameName(const std::string& name);

  // The factories return null, logged, when the picture is missing.
  bool initWithTexture(Texture* texture, const Rect& rectInPixels);
  bool initWithSpriteFrame(SpriteFrame* frame);

  // --- Picture ----------------------------------------------------------------------------------
  // Shows `frame`; the content size follows it. A null frame is logged and ignored, as is a frame
  // of another texture while the sprite is in a batch.
  void setDisplayFrame(SpriteFrame* frame);
  SpriteFrame* displayFrame() const { return frame_.get(); }
  // Whether `frame` is what the sprite shows (the same frame, or one with the same texture and
  // rectangle).
  bool isFrameDisplayed(const SpriteFrame* frame) const;
  // Shows `rectInPixels` of the current texture, untrimmed.
  void setTextureRect(const Rect& rectInPixels);
  // Shows all of `texture`. Refused, logged, while in a batch of another texture.
  virtual void setTexture(Texture* texture);
  Texture* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

  // --- Appearance -------------------------------------------------------------------------------
  // Mirrors the picture inside the content box (the node's transform and children are unchanged).
  void setFlipX(bool flip) { flipX_ = flip; }
  void setFlipY(bool flip) { flipY_ = flip; }
  bool isFlipX() const { return flipX_; }
  bool isFlipY() const { return flipY_; }
  void setBlendMode(BlendMode blend) { blend_ = blend; }
  BlendMode getBlendMode() const { return blend_; }

  // --- Batches ----------------------------------------------------------------------------------
  SpriteBatchNode* getBatchNode() const;
  // Whether `node` and everything under it are sprites of `texture` (what a batch can draw).
  static bool isBatchableSubtree(const Node* node, const Texture* texture);
  // Children of a batched sprite must be sprites of the batch's texture; others are refused.
  void addChild(Node* child, int zOrder = 0, int tag = kInvalidTag) override;

  // --- Drawing ----------------------------------------------------------------------------------
  // The six vertices (two triangles) of the picture under `world`, in the order the SDL backend's
  // quad recognition expects: top-left, bottom-left, top-right, top-right, bottom-left,
  // bottom-right (node space corners). False when there is nothing to draw.
  bool fillQuad(const AffineTransform& world, Vertex out[6]) const;
  // Appends this sprite's quad and those of its visible sprite children, in drawing order.
  void appendSubtreeQuads(const AffineTransform& parentWorld, std::vector<Vertex>& out);
  void draw(Renderer& renderer, const AffineTransform& world) override;

 protected:
  // Shows nothing (for a label with empty text); the content size becomes zero.
  void clearDisplayFrame();

 private:
  RefPtr<SpriteFrame> frame_;
  bool flipX_ = false;
  bool flipY_ = false;
  BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace engine

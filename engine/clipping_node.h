// Clips its subtree to a rectangle with the renderer's scissor test: nothing drawn by the node's
// children lands outside it. Nested clipping nodes clip to the overlap of their rectangles.
//
// The rectangle is, in order of precedence:
//   - a scissor rectangle in frame pixels (setClippingRectInPixels), as the renderer takes it;
//   - a rectangle in design points (setClippingRectInDesign), mapped through the Director;
//   - by default, the node's own content box (0, 0, content size), taken through the node's
//     transform to the frame (the axis-aligned bounds when the node is rotated).
// The rectangles are rounded outwards to whole pixels.
#pragma once

#include <optional>

#include "engine/node.h"
#include "engine/renderer.h"

namespace engine {

class ClippingNode : public Node {
 public:
  static ClippingNode* create();
  // Clipping to the design rectangle `rect`.
  static ClippingNode* create(const Rect& designRect);

  void setClippingRectInPixels(const ScissorRect& rect);
  void setClippingRectInDesign(const Rect& rect);
  // Back to the node's own content box.
  void clipToContentBox();
  // The rectangle the next draw clips to, in frame pixels, for the node's transform `world`.
  ScissorRect clippingRectInPixels(const AffineTransform& world) const;

  void visit(Renderer& renderer, const AffineTransform& parentWorld) override;

 private:
  std::optional<ScissorRect> pixelRect_;
  std::optional<Rect> designRect_;
};

}  // namespace engine

/*
 * Brackets the drawing of a subtree with a push and a pop of the renderer's scissor. Each setter
 * clears the other stored rectangle, so at most one of the two holds a value; with neither set,
 * the content box is measured afresh at every visit.
 */
#include "engine/clipping_node.h"

#include <cmath>

#include "engine/director.h"
#include "engine/log.h"

namespace engine {

ClippingNode* ClippingNode::create() {
  return initialized(new ClippingNode());
}

ClippingNode* ClippingNode::create(const Rect& designRect) {
  ClippingNode* node = create();
  if (node) node->setClippingRectInDesign(designRect);
  return node;
}

void ClippingNode::setClippingRectInPixels(const ScissorRect& rect) {
  if (rect.w < 0 || rect.h < 0) {
    log("ClippingNode: scissor rectangle %d x %d has a negative size; ignored", rect.w, rect.h);
    // A rejected rectangle leaves the earlier clipping in force.
    return;
  }
  ScissorRect enabled = rect;
  enabled.enabled = true;
  pixelRect_ = enabled;
  designRect_.reset();
}

void ClippingNode::setClippingRectInDesign(const Rect& rect) {
  designRect_ = rect;
  pixelRect_.reset();
}

void ClippingNode::clipToContentBox() {
  pixelRect_.reset();
  designRect_.reset();
}

ScissorRect ClippingNode::clippingRectInPixels(const AffineTransform& world) const {
  if (pixelRect_) return *pixelRect_;
  if (designRect_) return Director::sharedDirector()->designRectToFrameScissor(*designRect_);
  const Rect box = world.applyToRect(Rect(Vec2(0, 0), getContentSize()));
  // Floor and ceil widen the box: x from 10.2 to 20.5 gives left 10, right 21, width 11.
  const int left = static_cast<int>(std::floor(box.minX()));
  const int top = static_cast<int>(std::floor(box.minY()));
  const int right = static_cast<int>(std::ceil(box.maxX()));
  const int bottom = static_cast<int>(std::ceil(box.maxY()));
  return ScissorRect{left, top, right - left, bottom - top, true};
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentWorld) {
  // Leaving before the push keeps pushes and pops paired.
  if (!isVisible()) return;
  const AffineTransform world = AffineTransform::concat(nodeToParentTransform(), parentWorld);
  renderer.pushScissor(clippingRectInPixels(world));
  Node::visit(renderer, parentWorld);
  renderer.popScissor();
}

}  // namespace engine

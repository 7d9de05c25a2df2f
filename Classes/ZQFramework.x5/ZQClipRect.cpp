/*
 * Measures a node in frame pixels and flips that rectangle into the y-down form the renderer's
 * scissor takes.
 */
#include "ZQFramework.x5/ZQClipRect.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/node.h"

ZQClipRect ZQClipRect::forNode(const engine::Node& node) {
  engine::Director* director = engine::Director::sharedDirector();
  const engine::Size frame = director->getFrameSize();
  const engine::Size design = director->getDesignResolutionSize();
  const float sx = frame.width / design.width;
  const float sy = frame.height / design.height;
  const engine::Vec2 origin = node.convertToWorldSpace(engine::Vec2(0, 0));
  const engine::Size size = node.boundingBox().size;
  return ZQClipRect{origin.x * sx, origin.y * sy, size.width * sx, size.height * sy};
}

engine::ScissorRect ZQClipRect::scissor(float clipWidth, float clipHeight) const {
  const float frameHeight = engine::Director::sharedDirector()->getFrameSize().height;
  // Edges are rounded, not sizes, so rectangles that share an edge meet without gap or overlap: x
  // 10.4 and width 10.4 give edges 10 and 21, a width of 11. Vertically, frame height 640, y 100
  // and height 50 give top 490, bottom 540.
  const long left = std::lround(x);
  const long right = std::lround(x + std::max(0.0f, clipWidth));
  const long bottom = std::lround(frameHeight - y);  // the bottom edge, in y-down pixels
  const long top = std::lround(frameHeight - (y + std::max(0.0f, clipHeight)));
  return engine::ScissorRect{static_cast<int>(left), static_cast<int>(top),
                             static_cast<int>(right - left), static_cast<int>(bottom - top), true};
}

// The clip rectangle of the widgets that cut their picture with the scissor test (progress bar,
// progress timer, table view).
//
// Units: frame pixels with the origin at the BOTTOM-left, as the widgets measure it: the widget's
// own origin (0, 0) taken to world coordinates and its bounding-box size, both multiplied per
// axis by frame size / design size. scissor() turns it into the renderer's rectangle (frame
// pixels, origin top-left, y down).
#pragma once

#include "engine/renderer.h"

namespace engine {
class Node;
}

struct ZQClipRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  // The rectangle of `node` where it stands now.
  static ZQClipRect forNode(const engine::Node& node);

  // The renderer's scissor for the part of this rectangle that is `width` wide and `height` high,
  // measured from its left and bottom edges (so a bar filling upwards keeps its bottom edge).
  // Negative sizes give an empty scissor, which draws nothing.
  engine::ScissorRect scissor(float clipWidth, float clipHeight) const;
  engine::ScissorRect scissor() const { return scissor(width, height); }
};

// Recognises a sprite quad in a triangle list so that SDL's software renderer can draw it with
// one copy (its fast path for upright rectangles) instead of two textured triangles.
//
// A quad is six vertices in the order sprites emit them: top-left, bottom-left, top-right, then
// top-right, bottom-left, bottom-right (on screen), forming a rectangle (any rotation, mirrored
// or not) with one colour and an axis-aligned rectangle of the texture. Anything else is left to
// the triangle path.
#pragma once

#include "engine/renderer.h"

namespace engine {

struct QuadCopy {
  // Texture rectangle in pixels.
  int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
  // Destination rectangle before rotation, frame pixels; rotation is about its centre.
  float dstX = 0, dstY = 0, dstW = 0, dstH = 0;
  float angleDegreesClockwise = 0;
  bool flipHorizontal = false;
  bool flipVertical = false;
  Color4B color;
};

// True when the six vertices at `v` are such a quad; fills `out`.
bool recogniseQuadCopy(const Vertex* v, int textureWidth, int textureHeight, QuadCopy* out);

}  // namespace engine

#include "engine/sdl_quad_copy.h"

#include <cmath>

namespace engine {

namespace {

bool samePoint(const Vertex& a, const Vertex& b) {
  return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.color == b.color;
}

// Quarter of a pixel: looser than float noise, tighter than anything visible.
constexpr float kTolerance = 0.25f;

}  // namespace

bool recogniseQuadCopy(const Vertex* v, int textureWidth, int textureHeight, QuadCopy* out) {
  const Vertex& tl = v[0];
  const Vertex& bl = v[1];
  const Vertex& tr = v[2];
  const Vertex& br = v[5];
  if (!samePoint(v[3], tr) || !samePoint(v[4], bl)) return false;
  if (tl.color != bl.color || tl.color != tr.color || tl.color != br.color) return false;

  // Geometry: a rectangle.
  const float ex = tr.x - tl.x, ey = tr.y - tl.y;  // along the top edge
  const float fx = bl.x - tl.x, fy = bl.y - tl.y;  // down the left edge
  if (std::fabs(tl.x + ex + fx - br.x) > kTolerance || std::fabs(tl.y + ey + fy - br.y) > kTolerance) return false;
  const float width = std::sqrt(ex * ex + ey * ey);
  const float height = std::sqrt(fx * fx + fy * fy);
  if (width < 0.5f || height < 0.5f) return false;
  if (std::fabs(ex * fx + ey * fy) > kTolerance * (width + height)) return false;
  // Screen y grows downwards, so an unmirrored quad has its left edge a quarter turn clockwise
  // from its top edge: a positive cross product.
  const bool mirrored = ex * fy - ey * fx < 0;

  // Texture: an axis-aligned rectangle, not turned.
  if (tr.v != tl.v || bl.u != tl.u || br.u != tr.u || br.v != bl.v) return false;
  const float u0 = tl.u * textureWidth, u1 = tr.u * textureWidth;
  const float v0 = tl.v * textureHeight, v1 = bl.v * textureHeight;

  out->srcX = static_cast<int>(std::lround(std::fmin(u0, u1)));
  out->srcY = static_cast<int>(std::lround(std::fmin(v0, v1)));
  out->srcW = static_cast<int>(std::lround(std::fabs(u1 - u0)));
  out->srcH = static_cast<int>(std::lround(std::fabs(v1 - v0)));
  if (out->srcW <= 0 || out->srcH <= 0) return false;
  const float cx = (tl.x + br.x) / 2, cy = (tl.y + br.y) / 2;
  out->dstX = cx - width / 2;
  out->dstY = cy - height / 2;
  out->dstW = width;
  out->dstH = height;
  out->angleDegreesClockwise = std::atan2(ey, ex) * 180.0f / static_cast<float>(M_PI);
  out->flipHorizontal = u1 < u0;
  out->flipVertical = (v1 < v0) != mirrored;
  out->color = tl.color;
  return true;
}

}  // namespace engine

/*
 * Fills the node's content rectangle with one colour as two untextured triangles, its corners
 * taken through the world transform so that rotation and scale carry over.
 */
#include "engine/shade_panel.h"

#include "engine/renderer.h"

namespace engine {

ShadePanel* ShadePanel::create(Color4B shade) {
  ShadePanel* panel = initialized(new ShadePanel());
  if (panel) panel->setShade(shade);
  return panel;
}

void ShadePanel::draw(Renderer& renderer, const AffineTransform& world) {
  const Size size = getContentSize();
  const Vec2 corners[4] = {world.apply({0, 0}), world.apply({size.width, 0}),
                           world.apply({size.width, size.height}), world.apply({0, size.height})};
  Vertex v[6];
  // Both triangles share the diagonal from corner 0 to corner 2.
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) {
    v[i].x = corners[order[i]].x;
    v[i].y = corners[order[i]].y;
    v[i].color = shade_;
  }
  renderer.drawTriangles(nullptr, v, 6, BlendMode::Alpha);
}

}  // namespace engine

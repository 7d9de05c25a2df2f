// The radial progress node: shows part of a sprite's picture as a sweep around a midpoint,
// like the hand of a clock. 0 % shows nothing, 100 % the whole picture. The sweep starts
// straight up from the midpoint and runs clockwise (counter-clockwise when reversed); it is drawn
// as a fan of triangles from the midpoint to the picture's edge.
//
// The sprite is retained and drawn by the timer at the timer's own place: the timer's content
// size is the sprite's, and the sprite's own position, scale and rotation are not used. Colour,
// opacity, flip and blend are the sprite's; setting colour or opacity on the timer sets them on
// the sprite.
#pragma once

#include <vector>

#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/sprite.h"

namespace engine {

class ProgressTimer : public Node {
 public:
  // Null, logged, without a sprite.
  static ProgressTimer* create(Sprite* sprite);
  bool initWithSprite(Sprite* sprite);

  Sprite* getSprite() const { return sprite_.get(); }
  void setSprite(Sprite* sprite);
  // Clamped to 0..100.
  void setPercentage(float percentage);
  float getPercentage() const { return percentage_; }
  // The centre of the sweep as fractions of the picture (0..1 each, clamped); default the centre.
  void setMidpoint(const Vec2& midpoint);
  const Vec2& getMidpoint() const { return midpoint_; }
  // Counter-clockwise instead of clockwise.
  void setReverse(bool reverse) { reverse_ = reverse; }
  bool isReverse() const { return reverse_; }

  void setColor(const Color3B& color) override;
  const Color3B& getColor() const override;
  void setOpacity(uint8_t opacity) override;
  uint8_t getOpacity() const override;

  // The fan's vertices under `world` (a multiple of 3; empty at 0 %).
  std::vector<Vertex> fanVertices(const AffineTransform& world) const;
  void draw(Renderer& renderer, const AffineTransform& world) override;

 private:
  RefPtr<Sprite> sprite_;
  float percentage_ = 0;
  Vec2 midpoint_{0.5f, 0.5f};
  bool reverse_ = false;
};

}  // namespace engine

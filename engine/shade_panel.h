// A node that fills its content rectangle with one colour, blended over what lies under it: the
// translucent panels that keep a host's text readable over any scene (the statistics display, the
// window's "Paused" notice). Its children draw over it.
#pragma once

#include "engine/color.h"
#include "engine/node.h"

namespace engine {

class ShadePanel : public Node {
 public:
  static constexpr Color4B kShade{0, 0, 0, 160};

  // A panel of `shade` (kShade unless given); content size (0, 0) until set.
  static ShadePanel* create(Color4B shade = kShade);

  void setShade(Color4B shade) { shade_ = shade; }
  Color4B shade() const { return shade_; }
  void draw(Renderer& renderer, const AffineTransform& world) override;

 protected:
  ShadePanel() = default;

 private:
  Color4B shade_ = kShade;
};

}  // namespace engine

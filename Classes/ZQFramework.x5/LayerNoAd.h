// The level layer every screen and dialog derives from: ZQLayerLHPhysic plus what the screens
// record at initialisation (window size, scale factors against the 320 x 480 layout, origin) and
// the Back key.
//
// A screen's init: LayerNoAd::init(), then the four loading steps (or loadLevel), then its own
// set-up, which finds its widgets by unique name through levelLoader().
#pragma once

#include "ZQFramework.x5/ZQLayerLHPhysic.h"
#include "engine/geometry.h"

class LayerNoAd : public ZQLayerLHPhysic {
 public:
  ~LayerNoAd() override;
  // Records the window size, the scale factors (width / 320, height / 480) and the layer's
  // position as its origin, and enables the Back key. Succeeds whenever the base does.
  bool init() override;
  void gameWillPause() override;
  void gameWillResume() override;

  // ((p.x - origin.x) / scaleX, (p.y - origin.y) / scaleY) and back.
  engine::Vec2 scaledPointFromActualPoint(engine::Vec2 p) const;
  engine::Vec2 actualPointFromScaledPoint(engine::Vec2 p) const;

  engine::Vec2 initialPosition() const { return origin_; }
  engine::Size initialWinSize() const { return winSize_; }
  float layerScaleX() const { return scaleX_; }
  float layerScaleY() const { return scaleY_; }

 protected:
  LayerNoAd() = default;

 private:
  engine::Vec2 origin_;
  engine::Size winSize_;
  float scaleX_ = 1;
  float scaleY_ = 1;
};

/*
 * Captures the window size and layer position once, in init, and converts points with them; moving
 * the layer later does not change the mapping.
 */
#include "ZQFramework.x5/LayerNoAd.h"

#include "engine/director.h"

LayerNoAd::~LayerNoAd() = default;

bool LayerNoAd::init() {
  if (!ZQLayerLHPhysic::init()) return false;
  winSize_ = engine::Director::sharedDirector()->getWinSize();
  scaleX_ = winSize_.width / 320.0f;
  scaleY_ = winSize_.height / 480.0f;
  origin_ = getPosition();
  setKeypadEnabled(true);
  return true;
}

void LayerNoAd::gameWillPause() { ZQLayerLHPhysic::gameWillPause(); }
void LayerNoAd::gameWillResume() { ZQLayerLHPhysic::gameWillResume(); }

// With a 640 x 960 window and origin (0, 0), (320, 480) becomes (160, 240).
engine::Vec2 LayerNoAd::scaledPointFromActualPoint(engine::Vec2 p) const {
  return engine::Vec2((p.x - origin_.x) / scaleX_, (p.y - origin_.y) / scaleY_);
}

engine::Vec2 LayerNoAd::actualPointFromScaledPoint(engine::Vec2 p) const {
  return engine::Vec2(p.x * scaleX_ + origin_.x, p.y * scaleY_ + origin_.y);
}

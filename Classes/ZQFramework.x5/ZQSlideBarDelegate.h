// The receiver interface of the slide bar (ZQSlideBar). Told the bar's value (0..1) when the knob
// is released.
//
// Every level layer (ZQLayerLHPhysic) implements it and is set as the receiver of its widgets by
// its loading step 3; the widget keeps a plain, non-owning pointer (the layer owns the widget
// through the node tree, so it outlives it). Unique names are passed by value.
#pragma once

#include <string>

class ZQSlideBarDelegate {
 public:
  virtual void ZQSlideBarValueChanged(float value, std::string uniqueName) = 0;

 protected:
  // Never deleted through this interface: the layer that implements it is an engine object.
  ~ZQSlideBarDelegate() = default;
};

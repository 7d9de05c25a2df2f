// The receiver interface of the progress timer (ZQProgressTimer). Told the timer's seconds as it
// counts.
//
// Every level layer (ZQLayerLHPhysic) implements it and is set as the receiver of its widgets by
// its loading step 3; the widget keeps a plain, non-owning pointer (the layer owns the widget
// through the node tree, so it outlives it). Unique names are passed by value.
#pragma once

#include <string>

class ZQProgressTimerDelegate {
 public:
  virtual void ZQProgressTimerValueChanged(float seconds, std::string uniqueName) = 0;

 protected:
  // Never deleted through this interface: the layer that implements it is an engine object.
  ~ZQProgressTimerDelegate() = default;
};

// What the board tells the tutorial: the moment a step waits for has come. The tutorial layer
// implements it; the board holds a plain pointer to it (the tutorial is a child of the board
// scene, so it lives as long as the board).
//
// Events: -1 on every tick while the board waits for a touch; 2 a playable group was found (the
// sprite is one of its stars); 4 the UFO progress passed one half; 5 a UFO has just landed (the
// UFO); 6 a UFO was destroyed; 7 danger mode began.
#pragma once

namespace engine {
class Node;
}

class TutorialEventReceiver {
 public:
  virtual void triggerSequentialEvent(int event, engine::Node* sprite) = 0;

 protected:
  // Never deleted through this interface: the receiver is an engine object.
  ~TutorialEventReceiver() = default;
};

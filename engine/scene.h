// The root of a screen's node tree. The Director runs one scene at a time.
// A scene fills the window: content size is the window size in design points, anchor (0.5, 0.5)
// as the pivot for scale and rotation, positioned by its bottom-left corner.
#pragma once

#include "engine/node.h"

namespace engine {

class Scene : public Node {
 public:
  static Scene* create();
  // A scene holding `content` (a screen's layer), or null when `content` is null, so a
  // screen's scene() is one line.
  static Scene* createWith(Node* content);
  bool init() override;
};

}  // namespace engine

// Keeps its target on another node: each frame the target takes the followed node's position
// (a tile's special effect rides on the tile). Done as soon as the followed node is no longer
// in the running scene.
#pragma once

#include "engine/action.h"

namespace engine {
class Node;
}

class ZQFollowNode : public engine::Action {
 public:
  // An auto-released action following `node` (retained until the action is destroyed), or
  // nullptr when `node` is null.
  static ZQFollowNode* actionWithTarget(engine::Node* node);
  ~ZQFollowNode() override;

  void startWithTarget(engine::Node* target) override;
  void step(float dt) override;
  bool isDone() const override;
  engine::Node* getFollowedNode() const { return followed_.get(); }

 private:
  engine::RefPtr<engine::Node> followed_;
};

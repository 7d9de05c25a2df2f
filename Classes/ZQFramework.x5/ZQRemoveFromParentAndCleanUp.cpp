#include "ZQFramework.x5/ZQRemoveFromParentAndCleanUp.h"

#include "engine/node.h"

ZQRemoveFromParentAndCleanUp* ZQRemoveFromParentAndCleanUp::action() {
  auto* remove = new ZQRemoveFromParentAndCleanUp();
  remove->autorelease();
  return remove;
}

void ZQRemoveFromParentAndCleanUp::update(float /*t*/) {
  // Removing happens when the action runs, not inside runAction, so a sequence reaching this
  // step is the last thing that touches the node.
  if (engine::Node* target = getTarget()) target->removeFromParentAndCleanup(true);
}

// An instant action that removes its target from its parent with clean-up (its actions and
// scheduled callbacks stop). The last step of every self-removing effect sprite.
#pragma once

#include "engine/action_instant.h"

class ZQRemoveFromParentAndCleanUp : public engine::ActionInstant {
 public:
  static ZQRemoveFromParentAndCleanUp* action();
  void update(float t) override;
};

/*
 * Copies the followed node's position to the target at the start and on each step, until the
 * followed node stops running.
 */
#include "ZQFramework.x5/ZQFollowNode.h"

#include "engine/log.h"
#include "engine/node.h"

ZQFollowNode* ZQFollowNode::actionWithTarget(engine::Node* node) {
  if (!node) {
    engine::log("ZQFollowNode: no node to follow");
    return nullptr;
  }
  auto* follow = new ZQFollowNode();
  follow->followed_ = node;
  follow->autorelease();
  return follow;
}

ZQFollowNode::~ZQFollowNode() = default;

void ZQFollowNode::startWithTarget(engine::Node* target) {
  engine::Action::startWithTarget(target);
  step(0.0f);
}

void ZQFollowNode::step(float /*dt*/) {
  // The position is copied without conversion, so both nodes should have parents with the same
  // coordinate space.
  if (target_ && !isDone()) target_->setPosition(followed_->getPosition());
}

bool ZQFollowNode::isDone() const {
  return !followed_ || !followed_->isRunning();
}

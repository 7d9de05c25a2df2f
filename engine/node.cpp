/*
 * Maintains the scene tree, computes transforms and passes entering, leaving and drawing down to
 * the children. The child list stays sorted by z-order, and insertion, reordering and the draw
 * split all depend on that. A running flag decides whether new actions and callbacks start paused,
 * and entering or leaving switches them together. Walks that call life-cycle hooks use retained
 * copies of the child list, because a hook may change the tree.
 */
#include "engine/node.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/action_manager.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/scheduler.h"
#include "engine/touch.h"

namespace engine {
namespace {

// Children with equal z-order keep the order of arrival: a process-wide counter.
unsigned long nextArrival() {
  static unsigned long counter = 0;
  return ++counter;
}

}  // namespace

Node* Node::create() {
  Node* node = new Node();
  if (!node->init()) {
    // A node that failed init has not been given to the autorelease pool, so it is deleted
    // directly.
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}

Node::Node() = default;

Node::~Node() {
  // The scheduler does not retain its targets; make sure it never calls a dead node.
  // (The action manager retains its targets, so a node with running actions is never here.)
  getScheduler()->unscheduleAllForTarget(this);
  for (Node* child : children_) {
    // A child held elsewhere can outlive this node, so its back pointer is cleared before the
    // reference is given up.
    child->parent_ = nullptr;
    child->release();
  }
}

// --- Tree ---------------------------------------------------------------------------------------

void Node::addChild(Node* child, int zOrder, int tag) {
  if (!child) {
    log("Node::addChild: null child ignored");
    return;
  }
  if (child->parent_) {
    log("Node::addChild: the child already has a parent; ignored");
    return;
  }
  if (child == this) {
    log("Node::addChild: a node cannot be its own child; ignored");
    return;
  }
  // This is the reference the tree holds; detachChild or the destructor gives it back.
  child->retain();
  // The default tag argument leaves a tag set earlier on the child untouched.
  if (tag != kInvalidTag) child->setTag(tag);
  insertChild(child, zOrder);
  child->parent_ = this;
  // Entered last, so the child's onEnter already finds its parent set and itself in the list.
  // Under a stopped parent the child waits for the parent's own onEnter.
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

// Binary search, valid only while the list is sorted. With z-orders -1, 0, 0, 2, a new child at 0
// goes to index 3, after its equals and before the 2.
void Node::insertChild(Node* child, int zOrder) {
  child->zOrder_ = zOrder;
  child->orderOfArrival_ = nextArrival();
  // After every child with a lower or equal z-order: ties go by arrival.
  auto at = std::upper_bound(children_.begin(), children_.end(), zOrder,
                             [](int z, const Node* other) { return z < other->zOrder_; });
  children_.insert(at, child);
}

void Node::removeChild(Node* child, bool cleanup) {
  auto it = std::find(children_.begin(), children_.end(), child);
  // A null pointer or a node that is not a direct child ends here without a log line.
  if (it == children_.end()) return;
  detachChild(child, static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
  // Keep the child alive through its exit even if this was the last reference.
  RefPtr<Node> keep(child);
  // The child leaves the list and loses its parent before its hooks run, so onExit sees a detached
  // node and a nested removal cannot find it again.
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
  child->parent_ = nullptr;
  // Exit comes before cleanup: the first pauses actions and callbacks, the second discards them.
  // Skipping cleanup leaves them paused for a later re-entry.
  if (child->running_) child->onExit();
  if (cleanup) child->cleanup();
  child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) {
    removeChild(child, cleanup);
  } else {
    log("Node::removeChildByTag: no child with tag %d", tag);
  }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  // If the parent held the last reference, this node is destroyed when the call returns, so no
  // member may be used afterwards.
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  // Detach from the end: an exiting child that removes a sibling does not disturb the walk.
  while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

Node* Node::getChildByTag(int tag) const {
  for (Node* child : children_) {
    if (child->tag_ == tag) return child;
  }
  return nullptr;
}

// Only the place in the list changes: reference, parent and running state stay, and no enter or
// exit hook is called. With A and B at 0 and C at 1, moving A to 0 again gives B, A, C.
void Node::reorderChild(Node* child, int zOrder) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) {
    log("Node::reorderChild: not a child of this node; ignored");
    return;
  }
  children_.erase(it);
  // A reordered child arrives anew: it goes after the children already at that z-order.
  insertChild(child, zOrder);
}

// --- Transform ----------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
  position_ = position;
  transformDirty_ = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
  anchorPoint_ = anchor;
  transformDirty_ = true;
}

// A 200 x 100 node with anchor (0.5, 0.5) gives (100, 50).
Vec2 Node::getAnchorPointInPoints() const {
  return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
  contentSize_ = size;
  // Size affects the matrix through the anchor, which is stored as a fraction of it.
  transformDirty_ = true;
}

void Node::setScale(float scale) {
  scaleX_ = scaleY_ = scale;
  transformDirty_ = true;
}

void Node::setScaleX(float scale) {
  scaleX_ = scale;
  transformDirty_ = true;
}

void Node::setScaleY(float scale) {
  scaleY_ = scale;
  transformDirty_ = true;
}

void Node::setRotation(float degrees) {
  rotation_ = degrees;
  transformDirty_ = true;
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
  ignoreAnchorForPosition_ = ignore;
  transformDirty_ = true;
}

const AffineTransform& Node::nodeToParentTransform() const {
  if (!transformDirty_) return transform_;
  // parent = position + R * S * (p - anchor), with R clockwise; when the anchor is ignored for
  // the position, the anchor itself is added back so `position` is the bottom-left corner.
  Vec2 anchor = getAnchorPointInPoints();
  // concat applies its first argument first: scale along the node's own axes, then turn. Swapping
  // them would skew a node with unequal scales.
  AffineTransform linear = AffineTransform::makeScale(scaleX_, scaleY_);
  if (rotation_ != 0) {
    linear = AffineTransform::concat(linear, AffineTransform::makeRotationClockwise(rotation_));
  }
  Vec2 offset = position_;
  if (ignoreAnchorForPosition_) offset += anchor;
  Vec2 turnedAnchor = {linear.a * anchor.x + linear.c * anchor.y,
                       linear.b * anchor.x + linear.d * anchor.y};
  // The translation puts the anchor on the offset. At position (100, 100), size 200 x 100, centre
  // anchor and scale 2, the turned anchor is (200, 100) and the translation (-100, 0), so node
  // point (100, 50) lands on (100, 100). With the anchor ignored and scale 1, the added anchor
  // cancels out and the translation equals the position.
  transform_ = {
      linear.a, linear.b, linear.c, linear.d, offset.x - turnedAnchor.x, offset.y - turnedAnchor.y};
  transformDirty_ = false;
  return transform_;
}

// Nothing is cached here: each call climbs to the root, so the cost grows with depth, and a moved
// ancestor is picked up without any notification.
AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform world = nodeToParentTransform();
  for (const Node* p = parent_; p; p = p->parent_) {
    world = AffineTransform::concat(world, p->nodeToParentTransform());
  }
  return world;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return nodeToWorldTransform().apply(nodePoint);
}

// For a centre anchor, the middle of the node maps to (0, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
  return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
  return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
  if (!touch) {
    log("Node::convertTouchToNodeSpace: null touch");
    return {};
  }
  return convertToNodeSpace(touch->getLocation());
}

// Covers this node's own content rectangle; children reaching beyond it are not included.
Rect Node::boundingBox() const {
  return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

void Node::setUserObject(Ref* object) {
  userObject_ = object;
}

// --- Life cycle ---------------------------------------------------------------------------------

void Node::onEnter() {
  // Running first: a child added while the children enter then enters through addChild.
  running_ = true;
  // Iterate over a retained copy: a child's onEnter may change this node's children.
  std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
  for (const RefPtr<Node>& child : children) {
    // The copy can be out of date by now: a child removed meanwhile is skipped, and one that was
    // removed and added back is already running.
    if (child->parent_ == this && !child->running_) child->onEnter();
  }
  // Resumed after the children have entered, so this node's own callbacks stay paused during their
  // onEnter.
  resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
  std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
  for (const RefPtr<Node>& child : children) {
    if (child->parent_ == this) child->onEnterTransitionDidFinish();
  }
}

void Node::onExit() {
  pauseSchedulerAndActions();
  // Cleared before the children exit, so a child added by one of their hooks does not enter a tree
  // that is leaving.
  running_ = false;
  std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
  for (const RefPtr<Node>& child : children) {
    if (child->parent_ == this && child->running_) child->onExit();
  }
}

// The caller needs its own reference: stopping the actions gives up the action manager's hold on
// this node, which might be the last one. detachChild keeps one for this reason.
void Node::cleanup() {
  stopAllActions();
  unscheduleAllSelectors();
  std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
  for (const RefPtr<Node>& child : children) child->cleanup();
}

// --- Actions ------------------------------------------------------------------------------------

Scheduler* Node::getScheduler() const {
  return Director::sharedDirector()->getScheduler();
}

ActionManager* Node::getActionManager() const {
  return Director::sharedDirector()->getActionManager();
}

Action* Node::runAction(Action* action) {
  if (!action) {
    log("Node::runAction: null action ignored");
    return nullptr;
  }
  // The last argument is the paused flag: on a stopped node the action is added but waits for
  // onEnter to resume it. The scheduling methods below pass the same flag.
  getActionManager()->addAction(action, this, !running_);
  return action;
}

void Node::stopAllActions() {
  getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
  // The target check keeps one node from stopping an action that runs on another.
  if (action && action->getTarget() == this) getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
  getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
  return getActionManager()->getActionByTag(tag, const_cast<Node*>(this));
}

unsigned Node::numberOfRunningActions() const {
  return getActionManager()->numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

// --- Callbacks ----------------------------------------------------------------------------------

void Node::scheduleUpdate() {
  scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
  getScheduler()->scheduleUpdateForTarget(this, priority, !running_);
}

void Node::unscheduleUpdate() {
  getScheduler()->unscheduleUpdateForTarget(this);
}

void Node::update(float) {}

void Node::schedule(SelSchedule selector, float interval, unsigned repeat, float delay) {
  getScheduler()->scheduleSelector(selector, this, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(SelSchedule selector, float delay) {
  // Repeat counts the calls after the first, so 0 means a single call.
  schedule(selector, 0, 0, delay);
}

void Node::unschedule(SelSchedule selector) {
  getScheduler()->unscheduleSelector(selector, this);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval,
                    unsigned repeat, float delay) {
  getScheduler()->schedule(std::move(callback), this, key, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(std::function<void(float)> callback, const std::string& key, float delay) {
  schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
  getScheduler()->unschedule(key, this);
}

void Node::unscheduleAllSelectors() {
  getScheduler()->unscheduleAllForTarget(this);
}

// Scheduler and action manager are switched as a pair, here and in resumeSchedulerAndActions(), so
// callbacks and actions stop and continue together.
void Node::pauseSchedulerAndActions() {
  getScheduler()->pauseTarget(this);
  getActionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
  getScheduler()->resumeTarget(this);
  getActionManager()->resumeTarget(this);
}

// --- Drawing ------------------------------------------------------------------------------------

void Node::draw(Renderer&, const AffineTransform&) {}

// Relies on the sorted list: z-orders -2, -1, 0, 3 give 2. With no negative child the result is 0,
// and with only negative ones it is the child count.
std::size_t Node::firstNonNegativeChild() const {
  auto it = std::lower_bound(children_.begin(), children_.end(), 0,
                             [](const Node* child, int z) { return child->zOrder_ < z; });
  return static_cast<std::size_t>(it - children_.begin());
}

void Node::visitChildren(Renderer& renderer, const AffineTransform& world, std::size_t begin,
                         std::size_t end) {
  // The size is read again at each step because a visited child may shrink the list.
  for (std::size_t i = begin; i < end && i < children_.size(); ++i) {
    children_[i]->visit(renderer, world);
  }
}

void Node::visit(Renderer& renderer, const AffineTransform& parentWorld) {
  if (!visible_) return;
  // Own transform first, then the parent's: a point goes from node space to parent space and on to
  // frame pixels. Children receive this result as their parent matrix, so drawing does not climb
  // the tree for each node.
  AffineTransform world = AffineTransform::concat(nodeToParentTransform(), parentWorld);
  std::size_t split = firstNonNegativeChild();
  visitChildren(renderer, world, 0, split);
  draw(renderer, world);
  visitChildren(renderer, world, split, children_.size());
}

}  // namespace engine

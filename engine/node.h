// The scene-graph node: a transform (position, anchor, size, scale, rotation), visibility, opacity,
// colour, tag, user data, z-ordered children, actions and scheduled callbacks.
//
// Coordinates are design points, origin bottom-left, y up. The anchor point is a fraction of the
// content size: the point of the node that sits at `position` in the parent and around which it
// scales and rotates. Rotation is in degrees, clockwise. Opacity and colour belong to this node
// only; they do not cascade to children.
//
// Ownership: a node retains its children; getParent() is a non-owning back pointer. Actions run
// through the Director's ActionManager (which retains node and action while the action runs), and
// callbacks through the Director's Scheduler (which retains nothing; a node unschedules itself
// when destroyed).
//
// Running: a node is running while it is part of the running scene. Actions and callbacks of a
// node that is not running are paused; onEnter resumes them, onExit pauses them again, cleanup()
// removes them for good.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Action;
class ActionManager;
class Renderer;
class Scheduler;
class Touch;

// Callback repeat count meaning "until unscheduled".
inline constexpr unsigned kRepeatForever = UINT_MAX - 1;

class Node : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  static Node* create();
  Node();
  ~Node() override;
  virtual bool init() { return true; }

  // --- Tree -----------------------------------------------------------------------------------
  // Children are kept sorted by z-order; equal z-orders keep the order in which the children
  // arrived (added, or last reordered). Adding a child that already has a parent, or null, is
  // logged and ignored. A child added to a running node enters at once.
  virtual void addChild(Node* child, int zOrder = 0, int tag = kInvalidTag);
  // With cleanup, the child's actions and callbacks are removed; without, they stay paused and
  // come back when the child is added to a running tree again.
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeFromParentAndCleanup(bool cleanup);
  void removeFromParent() { removeFromParentAndCleanup(true); }
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  // The first child with this tag, in z-order, or null.
  Node* getChildByTag(int tag) const;
  // In drawing order. The vector changes when children are added or removed: copy it before
  // iterating over it while changing the tree.
  const std::vector<Node*>& getChildren() const { return children_; }
  std::size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  virtual void reorderChild(Node* child, int zOrder);
  int getZOrder() const { return zOrder_; }

  // --- Transform --------------------------------------------------------------------------------
  virtual void setPosition(const Vec2& position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  virtual void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return anchorPoint_; }
  // The anchor in points of the node's own space (anchor fraction x content size).
  Vec2 getAnchorPointInPoints() const;
  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return contentSize_; }
  virtual void setScale(float scale);
  virtual void setScaleX(float scale);
  virtual void setScaleY(float scale);
  // getScale() is the x scale; it is only meaningful when both are equal.
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // Degrees, clockwise.
  virtual void setRotation(float degrees);
  float getRotation() const { return rotation_; }
  // When set, `position` is where the node's bottom-left corner goes (the anchor still is the
  // pivot of scale and rotation). Scenes and layers work this way.
  void ignoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

  // Node space -> parent space.
  const AffineTransform& nodeToParentTransform() const;
  AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
  // Node space -> world (design points of the scene; the root is the node without parent).
  AffineTransform nodeToWorldTransform() const;
  AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  // Relative to the anchor point instead of the bottom-left corner.
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  // The touch's location (design points) in node space.
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;
  // The content rectangle (0, 0, content size) in the parent's space (axis-aligned bounds).
  Rect boundingBox() const;

  // --- Appearance -----------------------------------------------------------------------------
  virtual void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }
  virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
  virtual uint8_t getOpacity() const { return opacity_; }
  virtual void setColor(const Color3B& color) { color_ = color; }
  virtual const Color3B& getColor() const { return color_; }

  // --- Identity -------------------------------------------------------------------------------
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  // Not owned, never touched by the engine.
  void setUserData(void* data) { userData_ = data; }
  void* getUserData() const { return userData_; }
  // Retained while set.
  void setUserObject(Ref* object);
  Ref* getUserObject() const { return userObject_.get(); }

  // --- Life cycle -----------------------------------------------------------------------------
  // onEnter: the node became part of the running scene (children enter first). Subclasses call
  // the base method first.
  virtual void onEnter();
  // After a scene replacement has finished (right after onEnter here: there are no transitions).
  virtual void onEnterTransitionDidFinish();
  // The node left the running scene. Subclasses call the base method.
  virtual void onExit();
  // Stops this node's and its children's actions and callbacks for good.
  virtual void cleanup();
  bool isRunning() const { return running_; }

  // --- Actions (run by the Director's ActionManager) ------------------------------------------
  // Starts the action at once (it captures its start values now); it advances from the next
  // frame on. Returns the action, or null for a null action.
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  unsigned numberOfRunningActions() const;

  // --- Callbacks (run by the Director's Scheduler) --------------------------------------------
  // Calls update(dt) every frame, lower priorities first.
  void scheduleUpdate();
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  virtual void update(float dt);
  // Calls the selector every `interval` seconds (0: every frame) after `delay`, `repeat` + 1
  // times in all (kRepeatForever: until unscheduled). Scheduling a selector that is already
  // scheduled only changes its interval.
  void schedule(SelSchedule selector, float interval = 0, unsigned repeat = kRepeatForever,
                float delay = 0);
  // Once, after `delay` seconds.
  void scheduleOnce(SelSchedule selector, float delay);
  void unschedule(SelSchedule selector);
  // std::function callbacks, named by `key` (unique per node).
  void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0,
                unsigned repeat = kRepeatForever, float delay = 0);
  void scheduleOnce(std::function<void(float)> callback, const std::string& key, float delay);
  void unschedule(const std::string& key);
  // Removes every callback including update.
  void unscheduleAllSelectors();
  void pauseSchedulerAndActions();
  void resumeSchedulerAndActions();

  Scheduler* getScheduler() const;
  ActionManager* getActionManager() const;

  // --- Drawing --------------------------------------------------------------------------------
  // Draws this node only. `world` maps node space onto the renderer's frame pixels (see
  // renderer.h). Nothing by default.
  virtual void draw(Renderer& renderer, const AffineTransform& world);
  // Draws the subtree of a visible node: children with negative z first, then this node, then
  // the rest. An invisible node hides its whole subtree.
  virtual void visit(Renderer& renderer, const AffineTransform& parentWorld);

 protected:
  // Visits children [begin, end) of the sorted child list; for subclasses that draw between.
  void visitChildren(Renderer& renderer, const AffineTransform& world, std::size_t begin,
                     std::size_t end);
  // Index of the first child with z >= 0.
  std::size_t firstNonNegativeChild() const;
  void markTransformDirty() { transformDirty_ = true; }

 private:
  void insertChild(Node* child, int zOrder);
  void detachChild(Node* child, std::size_t index, bool cleanup);

  Vec2 position_;
  Vec2 anchorPoint_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool ignoreAnchorForPosition_ = false;
  mutable AffineTransform transform_;
  mutable bool transformDirty_ = true;

  bool visible_ = true;
  uint8_t opacity_ = 255;
  Color3B color_;
  int tag_ = kInvalidTag;
  void* userData_ = nullptr;
  RefPtr<Ref> userObject_;

  Node* parent_ = nullptr;       // non-owning: the parent owns this node
  std::vector<Node*> children_;  // each retained
  int zOrder_ = 0;
  unsigned long orderOfArrival_ = 0;
  bool running_ = false;
};

}  // namespace engine

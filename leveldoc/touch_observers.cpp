/*
 * Connects a sprite's touch observers to the engine's touch dispatcher. The setters store their
 * value and call update(), which compares what is wanted with what is registered and adds, changes
 * or removes the delegate. touchBegan() decides whether to claim a touch, and the later events
 * pass through notify() to the matching observer.
 */
#include "leveldoc/touch_observers.h"

#include "engine/director.h"
#include "engine/node.h"

namespace leveldoc {

TouchObservers::TouchObservers(engine::Node& node, LevelSprite* sprite)
    : node_(node), sprite_(sprite) {}

// The dispatcher was given a pointer to this object, so it must be removed before the object goes.
TouchObservers::~TouchObservers() { detach(); }

void TouchObservers::setObserver(Phase phase, TouchObserver observer) {
  switch (phase) {
    case Phase::Began: began_ = std::move(observer); break;
    case Phase::Moved: moved_ = std::move(observer); break;
    case Phase::Ended: ended_ = std::move(observer); break;
  }
  update();
}

bool TouchObservers::hasObservers() const {
  return static_cast<bool>(began_) || static_cast<bool>(moved_) || static_cast<bool>(ended_);
}

void TouchObservers::removeAll() {
  began_ = nullptr;
  moved_ = nullptr;
  ended_ = nullptr;
  update();
}

void TouchObservers::setPriority(int priority) {
  priority_ = priority;
  update();
}

void TouchObservers::setSwallows(bool swallows) {
  swallows_ = swallows;
  update();
}

void TouchObservers::update() {
  // Observers set before the sprite runs are merely stored; the update() on enter registers them.
  const bool wanted = hasObservers() && node_.isRunning();
  if (registered_ && !wanted) detach();
  engine::TouchDispatcher* dispatcher = engine::Director::sharedDirector()->getTouchDispatcher();
  if (registered_ && (registeredPriority_ != priority_ || registeredSwallows_ != swallows_)) {
    // Changed in place: registering again would put the sprite before everything of its priority
    // that came after it (a dialog's buttons over its screen, say).
    dispatcher->setDelegateOptions(this, priority_, swallows_);
  } else if (wanted && !registered_) {
    dispatcher->addTargetedDelegate(this, priority_, swallows_);
    registered_ = true;
  }
  registeredPriority_ = priority_;
  registeredSwallows_ = swallows_;
}

void TouchObservers::detach() {
  if (!registered_) return;
  engine::Director::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
  registered_ = false;
}

bool TouchObservers::canClaim(const engine::Vec2& worldPoint) const {
  // A hidden ancestor hides the sprite even though its own flag still says visible, hence the walk
  // up to the root.
  for (const engine::Node* n = &node_; n != nullptr; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  const engine::Size& size = node_.getContentSize();
  engine::Vec2 local = node_.convertToNodeSpace(worldPoint);
  // Edges count as inside: a 40 x 40 sprite accepts (40, 40) but not (40.5, 40).
  return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

void TouchObservers::notify(const TouchObserver& observer, engine::Touch* touch, bool cancelled) {
  if (!observer) return;
  // A copy: the observer may replace or remove itself (or every observer) while it runs.
  TouchObserver call = observer;
  // The node owns this object, so an observer that drops the sprite must not destroy it during the
  // call.
  engine::RefPtr<engine::Node> keepAlive(&node_);
  call(TouchInfo{touch, touch->getLocation(), touch->getPreviousLocation(), sprite_, cancelled});
}

bool TouchObservers::touchBegan(engine::Touch* touch) {
  if (!hasObservers() || !node_.isRunning() || !canClaim(touch->getLocation())) return false;
  // The touch is claimed even without a began observer, so that moved and ended observers can work
  // alone.
  notify(began_, touch, false);
  return true;
}

void TouchObservers::touchMoved(engine::Touch* touch) { notify(moved_, touch, false); }

void TouchObservers::touchEnded(engine::Touch* touch) { notify(ended_, touch, false); }

void TouchObservers::touchCancelled(engine::Touch* touch) { notify(ended_, touch, true); }

}  // namespace leveldoc

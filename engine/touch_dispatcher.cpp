/*
 * Routes each finger's events to the delegates that claimed it when it went down. touchesBegan()
 * offers a new touch to the handlers in order and notes the claims; moves, ends and cancellations
 * go through dispatchLater(), which calls only handlers holding a claim. Delegates may register,
 * unregister or be destroyed inside a callback, so both loops run over a snapshot of handlers_ and
 * consult each handler's removed flag. A delegate and its dispatcher point at each other, and
 * whichever dies first clears the link.
 */
#include "engine/touch_dispatcher.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/touch.h"

namespace engine {

struct TouchDispatcher::Handler {
  TouchDelegate* delegate = nullptr;
  int priority = 0;
  bool swallows = false;
  uint64_t arrival = 0;  // the order of registration: among equal priorities the newest first
  bool removed = false;
  std::vector<int> claimed;  // ids of the touches this handler claimed

  bool claims(int id) const {
    return std::find(claimed.begin(), claimed.end(), id) != claimed.end();
  }
  void unclaim(int id) { std::erase(claimed, id); }
};

TouchDelegate::~TouchDelegate() {
  if (dispatcher_) dispatcher_->removeDelegate(this);
}

// Claims nothing by default, so a delegate that does not override this hears nothing of later
// moves or ends.
bool TouchDelegate::touchBegan(Touch*) {
  return false;
}
void TouchDelegate::touchMoved(Touch*) {}
void TouchDelegate::touchEnded(Touch*) {}
void TouchDelegate::touchCancelled(Touch*) {}

TouchDispatcher::~TouchDispatcher() {
  // Clears the delegates' back pointers, which their destructors would otherwise follow to a dead
  // dispatcher.
  removeAllDelegates();
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows) {
  if (!delegate) {
    log("TouchDispatcher::addTargetedDelegate: null delegate ignored");
    return;
  }
  if (isRegistered(delegate)) {
    log("TouchDispatcher::addTargetedDelegate: delegate already registered; ignored");
    return;
  }
  // A delegate has room for one dispatcher only, so registering here takes it away from the
  // previous one.
  if (delegate->dispatcher_ && delegate->dispatcher_ != this) {
    delegate->dispatcher_->removeDelegate(delegate);
  }
  auto handler = std::make_shared<Handler>();
  handler->delegate = delegate;
  handler->priority = priority;
  handler->swallows = swallows;
  handler->arrival = arrivals_++;
  insertInOrder(std::move(handler));
  delegate->dispatcher_ = this;
}

// By priority, and among equal priorities the latest arrival first.
void TouchDispatcher::insertInOrder(std::shared_ptr<Handler> handler) {
  // Lower numbers come first. With (priority 0, arrival 3), (0, 1) and (5, 2) listed, a new (0, 4)
  // goes to the very front. The binary search relies on the list already being in this order.
  auto at = std::lower_bound(handlers_.begin(), handlers_.end(), handler,
                             [](const std::shared_ptr<Handler>& h, const std::shared_ptr<Handler>& n) {
                               return h->priority != n->priority ? h->priority < n->priority
                                                                 : h->arrival > n->arrival;
                             });
  handlers_.insert(at, std::move(handler));
}

void TouchDispatcher::setDelegateOptions(TouchDelegate* delegate, int priority, bool swallows) {
  auto it =
      std::find_if(handlers_.begin(), handlers_.end(),
                   [&](const std::shared_ptr<Handler>& h) { return h->delegate == delegate; });
  if (it == handlers_.end()) {
    log("TouchDispatcher::setDelegateOptions: delegate not registered; ignored");
    return;
  }
  std::shared_ptr<Handler> handler = *it;
  handler->swallows = swallows;
  if (handler->priority == priority) return;
  // The same handler object moves: a dispatch in progress still reaches it, and its claims stay.
  handlers_.erase(it);
  // Changed only while the handler is out of the list, since a changed priority in place would
  // break the order insertInOrder() searches by. The arrival number stays, so among its new equals
  // the handler ranks by when it registered, not by when it moved.
  handler->priority = priority;
  insertInOrder(std::move(handler));
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
  auto it =
      std::find_if(handlers_.begin(), handlers_.end(),
                   [&](const std::shared_ptr<Handler>& h) { return h->delegate == delegate; });
  if (it == handlers_.end()) return;
  // A dispatch in progress may hold this handler in its snapshot: the flag keeps it silent.
  (*it)->removed = true;
  handlers_.erase(it);
  if (delegate->dispatcher_ == this) delegate->dispatcher_ = nullptr;
}

void TouchDispatcher::removeAllDelegates() {
  for (const auto& handler : handlers_) {
    handler->removed = true;
    if (handler->delegate->dispatcher_ == this) handler->delegate->dispatcher_ = nullptr;
  }
  handlers_.clear();
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
  return std::any_of(handlers_.begin(), handlers_.end(),
                     [&](const std::shared_ptr<Handler>& h) { return h->delegate == delegate; });
}

namespace {

// Keeps a delegate that is also a Ref alive while it handles an event (it may remove itself
// from its parent, dropping the last reference, from inside its own handler).
RefPtr<Ref> keepAlive(TouchDelegate* delegate) {
  // For a delegate that is not a Ref the cast gives null and nothing is held.
  return RefPtr<Ref>(dynamic_cast<Ref*>(delegate));
}

}  // namespace

void TouchDispatcher::touchesBegan(int id, const Vec2& location) {
  if (!dispatchEvents_) return;
  if (touches_.count(id)) {
    log("TouchDispatcher: touch %d began while already down; the old touch is cancelled", id);
    // This also takes the id out of touches_ and withdraws its claims, so the new touch starts
    // afresh.
    touchesCancelled(id, touches_[id]->getLocation());
  }
  RefPtr<Touch> touch = RefPtr<Touch>::adopt(new Touch(id, location));
  touches_[id] = touch;
  // Callbacks may change handlers_, which would invalidate a loop over it. The copied pointers
  // keep the handlers themselves alive, and a delegate added meanwhile waits for the next touch.
  std::vector<std::shared_ptr<Handler>> snapshot = handlers_;
  for (const auto& handler : snapshot) {
    if (handler->removed) continue;
    bool claimed;
    {
      RefPtr<Ref> alive = keepAlive(handler->delegate);
      claimed = handler->delegate->touchBegan(touch.get());
    }
    // The inner block has ended, so if that dropped the delegate's last reference, its destructor
    // has already set the removed flag. The delegate must not be used from here on.
    if (!claimed || handler->removed) continue;
    handler->claimed.push_back(id);
    // Only a handler that claimed the touch can swallow it. If A claims without swallowing and B
    // behind it claims and swallows, both follow the touch, and C behind them never hears of it.
    if (handler->swallows) break;
  }
}

void TouchDispatcher::call(Handler& handler, Phase phase, Touch* touch) {
  RefPtr<Ref> alive = keepAlive(handler.delegate);
  switch (phase) {
    case Phase::Moved:
      handler.delegate->touchMoved(touch);
      break;
    case Phase::Ended:
      handler.delegate->touchEnded(touch);
      break;
    case Phase::Cancelled:
      handler.delegate->touchCancelled(touch);
      break;
  }
}

void TouchDispatcher::dispatchLater(int id, const Vec2& location, Phase phase) {
  if (!dispatchEvents_) return;
  auto found = touches_.find(id);
  if (found == touches_.end()) {
    log("TouchDispatcher: event for touch %d, which is not down; ignored", id);
    return;
  }
  // Holds the touch through the callbacks, as the erase below drops the map's reference.
  RefPtr<Touch> touch = found->second;
  touch->moveTo(location);
  // Erased before any delegate is called, so a callback that cancels all touches does not meet
  // this one again.
  if (phase != Phase::Moved) touches_.erase(found);
  std::vector<std::shared_ptr<Handler>> snapshot = handlers_;
  for (const auto& handler : snapshot) {
    if (handler->removed || !handler->claims(id)) continue;
    // The claim goes first for the same reason: a touch begun under this id during the callback
    // must not find an old claim.
    if (phase != Phase::Moved) handler->unclaim(id);
    call(*handler, phase, touch.get());
    if (handler->swallows) break;
  }
}

void TouchDispatcher::touchesMoved(int id, const Vec2& location) {
  dispatchLater(id, location, Phase::Moved);
}

void TouchDispatcher::touchesEnded(int id, const Vec2& location) {
  dispatchLater(id, location, Phase::Ended);
}

void TouchDispatcher::touchesCancelled(int id, const Vec2& location) {
  dispatchLater(id, location, Phase::Cancelled);
}

void TouchDispatcher::cancelAllTouches() {
  // Listed first because each cancellation erases from touches_, which would upset a loop over the
  // map. Nothing is cancelled while dispatchEvents_ is false, so call this before switching it
  // off.
  std::vector<std::pair<int, Vec2>> down;
  for (const auto& [id, touch] : touches_) down.emplace_back(id, touch->getLocation());
  for (const auto& [id, location] : down) touchesCancelled(id, location);
}

}  // namespace engine

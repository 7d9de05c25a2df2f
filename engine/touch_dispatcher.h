// Targeted touch dispatch. Handlers register with a priority and a swallow flag.
//
// When a touch begins, handlers are asked in order (lower priority first; among equal priorities
// the one registered last first; a change of priority or swallowing keeps a handler's arrival) whether they claim it (touchBegan returns true). A claiming
// handler receives that touch's moves, end or cancel; handlers that did not claim it never hear
// of it again. A claiming handler that swallows stops the asking: handlers after it neither get
// the touch's began nor its later events.
//
// Safe during dispatch: a handler added while a touch event is being dispatched is first asked
// at the next event; a handler removed is not called again, not even later in the same event.
// A handler that is a Ref is kept alive for the duration of each call into it.
//
// Handlers are not retained. A TouchDelegate unregisters itself when destroyed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"
#include "engine/touch.h"

namespace engine {

class TouchDispatcher;

class TouchDelegate {
 public:
  virtual ~TouchDelegate();
  // Return true to claim the touch.
  virtual bool touchBegan(Touch* touch);
  virtual void touchMoved(Touch* touch);
  virtual void touchEnded(Touch* touch);
  virtual void touchCancelled(Touch* touch);

 private:
  friend class TouchDispatcher;
  TouchDispatcher* dispatcher_ = nullptr;  // where this delegate is registered, if anywhere
};

class TouchDispatcher {
 public:
  TouchDispatcher() = default;
  ~TouchDispatcher();
  TouchDispatcher(const TouchDispatcher&) = delete;
  TouchDispatcher& operator=(const TouchDispatcher&) = delete;

  // Registering a delegate that is already registered is logged and ignored.
  void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
  // Changes a registered delegate's priority and swallow flag. It keeps its place of arrival: among
  // equal priorities it is asked where it was registered, not as if registered now, and it keeps
  // the touches it claimed. A delegate that is not registered is logged and ignored.
  void setDelegateOptions(TouchDelegate* delegate, int priority, bool swallowsTouches);
  void removeDelegate(TouchDelegate* delegate);
  void removeAllDelegates();
  bool isRegistered(const TouchDelegate* delegate) const;
  // Touch dispatch is on by default; while off, events are dropped.
  void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }
  bool isDispatchEvents() const { return dispatchEvents_; }

  // Events from the host, positions in design points. A touch id that begins while already down
  // first cancels the old touch; moves and ends of an unknown id are logged and ignored.
  void touchesBegan(int id, const Vec2& location);
  void touchesMoved(int id, const Vec2& location);
  void touchesEnded(int id, const Vec2& location);
  void touchesCancelled(int id, const Vec2& location);
  // Cancels every touch that is down (the application went to the background).
  void cancelAllTouches();
  std::size_t activeTouchCount() const { return touches_.size(); }

 private:
  struct Handler;
  enum class Phase { Moved, Ended, Cancelled };

  void dispatchLater(int id, const Vec2& location, Phase phase);
  static void call(Handler& handler, Phase phase, Touch* touch);

  void insertInOrder(std::shared_ptr<Handler> handler);

  std::vector<std::shared_ptr<Handler>> handlers_;  // in asking order
  uint64_t arrivals_ = 0;  // registrations so far: the arrival number of the next one
  std::map<int, RefPtr<Touch>> touches_;            // touches that are down, by id
  bool dispatchEvents_ = true;
};

}  // namespace engine

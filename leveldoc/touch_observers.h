// Per-sprite touch observers (began, moved, ended) through the engine's targeted touch dispatch.
//
// A sprite with at least one observer is registered with the Director's TouchDispatcher while it
// is running, at its priority (default 0; lower is asked first) and with its swallow flag (default
// off). When a touch begins inside the sprite's rectangle and the sprite and all its ancestors are
// visible, the sprite claims the touch: the began observer is called, and that touch's moves and
// end go to the moved and ended observers. A cancelled touch reaches the ended observer with
// `cancelled` set, so a pressed widget always hears that the finger is gone.
#pragma once

#include <functional>

#include "engine/geometry.h"
#include "engine/ref.h"
#include "engine/touch.h"
#include "engine/touch_dispatcher.h"

namespace engine {
class Node;
}

namespace leveldoc {

class LevelSprite;

struct TouchInfo {
  engine::Touch* touch = nullptr;  // valid for the duration of the call
  engine::Vec2 location;           // design points (world space)
  engine::Vec2 previousLocation;   // design points
  LevelSprite* sprite = nullptr;   // the observed sprite
  bool cancelled = false;          // ended because the touch was cancelled
};

using TouchObserver = std::function<void(const TouchInfo&)>;
// Target + member-function form of an observer.
using SelTouch = void (engine::Ref::*)(const TouchInfo&);

class TouchObservers : public engine::TouchDelegate {
 public:
  enum class Phase { Began, Moved, Ended };

  // `node` is the observed sprite (as a node) and `sprite` the same object as the runtime's
  // sprite; it owns this object and outlives it.
  TouchObservers(engine::Node& node, LevelSprite* sprite);
  ~TouchObservers() override;
  TouchObservers(const TouchObservers&) = delete;
  TouchObservers& operator=(const TouchObservers&) = delete;

  // An empty function removes the observer.
  void setObserver(Phase phase, TouchObserver observer);
  bool hasObservers() const;
  void removeAll();

  void setPriority(int priority);
  int priority() const { return priority_; }
  void setSwallows(bool swallows);
  bool swallows() const { return swallows_; }

  // Registers with the dispatcher when there is something to observe and the sprite is running;
  // unregisters otherwise. Called by the sprite on enter, exit and every change.
  void update();
  void detach();

  // Whether a world point lies in the sprite and the sprite can be seen.
  bool canClaim(const engine::Vec2& worldPoint) const;

  bool touchBegan(engine::Touch* touch) override;
  void touchMoved(engine::Touch* touch) override;
  void touchEnded(engine::Touch* touch) override;
  void touchCancelled(engine::Touch* touch) override;

 private:
  void notify(const TouchObserver& observer, engine::Touch* touch, bool cancelled);

  engine::Node& node_;
  LevelSprite* sprite_;
  TouchObserver began_;
  TouchObserver moved_;
  TouchObserver ended_;
  int priority_ = 0;
  bool swallows_ = false;
  bool registered_ = false;
  int registeredPriority_ = 0;
  bool registeredSwallows_ = false;
};

}  // namespace leveldoc

// `touch_selector(MyWidget::onTouch)` for a member `void onTouch(const leveldoc::TouchInfo&)`.
#define touch_selector(SELECTOR) static_cast<::leveldoc::SelTouch>(&SELECTOR)

// Actions change a node over time. An action is started on one target by Node::runAction (through
// the ActionManager), stepped once per frame with the frame's dt, and stopped when done or when
// removed. One action object runs on one target at a time.
//
// Ownership: the ActionManager retains a running action and its target; an action's target
// pointer is non-owning and valid from startWithTarget() until stop().
#pragma once

#include "engine/ref.h"

namespace engine {

class Node;

class Action : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  // Captures the start state from `target`. Restarting an action (a repeat does) calls this again.
  virtual void startWithTarget(Node* target);
  // Called when the action finished or was removed; the target pointer is cleared.
  virtual void stop();
  // One frame: advances by `dt` seconds.
  virtual void step(float dt) = 0;
  // The state at progress `t`: 0 is the start, 1 the end. Eased progress may leave 0..1.
  virtual void update(float t);
  virtual bool isDone() const { return true; }

  Node* getTarget() const { return target_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Node* target_ = nullptr;  // non-owning; see the header comment

 private:
  int tag_ = kInvalidTag;
};

// An action with a known duration in seconds (0 for instant ones).
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  void setDuration(float seconds) { duration_ = seconds; }
  // A new auto-released action that undoes this one, or null (logged) where there is none.
  virtual FiniteTimeAction* reverse() const;

 protected:
  float duration_ = 0;
};

class ActionInterval;

// Runs an interval action faster or slower: speed 2 runs it at twice the rate. Not finite in the
// composition sense (it cannot go into a sequence).
class Speed : public Action {
 public:
  static Speed* create(ActionInterval* inner, float speed);
  ~Speed() override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  bool isDone() const override;
  float getSpeed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed; }
  ActionInterval* getInnerAction() const { return inner_; }

 private:
  ActionInterval* inner_ = nullptr;  // retained
  float speed_ = 1;
};

}  // namespace engine

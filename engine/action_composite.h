// Actions made of actions: sequence, spawn, repeat, repeat forever, and the plain delay.
//
// Time carries over: when a step of a sequence (or one round of a repeat) ends in the middle of a
// frame, the rest of that frame's time goes to the next step, so a composite finishes after the
// sum of its parts, not after a frame per part. Instant actions inside run when the time reaches
// them, exactly once per round.
#pragma once

#include <vector>

#include "engine/action_interval.h"

namespace engine {

// Waits.
class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float seconds);
  void update(float t) override;
  FiniteTimeAction* reverse() const override;
};

// Runs its actions one after the other. Each action is started when its turn comes.
class Sequence : public ActionInterval {
 public:
  // A null-terminated list: Sequence::create(a, b, c, nullptr). Null for an empty list.
  static Sequence* create(FiniteTimeAction* first, ...);
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
  ~Sequence() override;

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  FiniteTimeAction* reverse() const override;

 private:
  bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
  void finishCurrent();

  std::vector<FiniteTimeAction*> actions_;  // retained
  std::vector<float> starts_;               // start time of each action, seconds
  std::size_t current_ = 0;                 // index of the action now running
  bool currentStarted_ = false;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
 public:
  static Spawn* create(FiniteTimeAction* first, ...);
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
  ~Spawn() override;

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  FiniteTimeAction* reverse() const override;

 private:
  bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

  std::vector<FiniteTimeAction*> actions_;  // retained
  std::vector<bool> finished_;
};

// Runs its action `times` times in a row (restarting it each round).
class Repeat : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned times);
  ~Repeat() override;

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  FiniteTimeAction* reverse() const override;
  FiniteTimeAction* getInnerAction() const { return inner_; }

 private:
  FiniteTimeAction* inner_ = nullptr;  // retained
  unsigned times_ = 1;
  unsigned completed_ = 0;
  bool innerRunning_ = false;
};

// Restarts its action whenever it ends, until removed; never done.
class RepeatForever : public ActionInterval {
 public:
  static RepeatForever* create(ActionInterval* action);
  ~RepeatForever() override;

  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  FiniteTimeAction* reverse() const override;
  ActionInterval* getInnerAction() const { return inner_; }

 private:
  ActionInterval* inner_ = nullptr;  // retained
};

}  // namespace engine

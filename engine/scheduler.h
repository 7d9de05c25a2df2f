// Timed callbacks: per-frame updates, interval callbacks with repeat and delay, one-shot callbacks.
//
// Targets are not retained: whoever schedules a callback for a target unschedules it before the
// target goes away (Node does so in its destructor). Scheduling, unscheduling, pausing and
// resuming are all safe from inside a callback: a callback added during update() first runs in
// the next frame, a callback removed during update() is not called again, not even later in the
// same frame.
//
// Order within a frame: update callbacks by priority (lower first; equal priorities in order of
// scheduling), then interval callbacks in order of scheduling.
//
// Timing: an interval callback with delay d first fires once d seconds have passed, then every
// `interval` seconds; without delay, first after one interval. An interval of 0 fires every
// frame. When a frame is longer than the interval, the callback fires once per whole interval
// elapsed (catching up), each time with dt = interval. `repeat` counts the firings after the
// first: the callback fires repeat + 1 times, or until unscheduled with kRepeatForever.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/node.h"
#include "engine/ref.h"

namespace engine {

class Scheduler : public Ref {
 public:
  // Priority of the engine's own per-frame work (the action manager): before everything else.
  static constexpr int kPrioritySystem = INT_MIN;
  static constexpr unsigned kRepeatForever = engine::kRepeatForever;

  Scheduler();
  ~Scheduler() override;

  // --- Interval callbacks -----------------------------------------------------------------------
  // `paused` applies only when the target has nothing scheduled yet; otherwise the target keeps
  // its paused state. A selector already scheduled for the target only gets the new interval.
  void scheduleSelector(SelSchedule selector, Ref* target, float interval, unsigned repeat,
                        float delay, bool paused);
  void scheduleSelector(SelSchedule selector, Ref* target, float interval, bool paused) {
    scheduleSelector(selector, target, interval, kRepeatForever, 0, paused);
  }
  void unscheduleSelector(SelSchedule selector, Ref* target);
  // The std::function form, named by `key` per target (a target may be null for free functions).
  void schedule(std::function<void(float)> callback, Ref* target, const std::string& key,
                float interval, unsigned repeat, float delay, bool paused);
  void unschedule(const std::string& key, Ref* target);
  bool isScheduled(SelSchedule selector, Ref* target) const;
  bool isScheduled(const std::string& key, Ref* target) const;

  // --- Per-frame updates ----------------------------------------------------------------------
  // Calls target->update(dt) every frame. A target has at most one update; scheduling it again
  // is logged and ignored.
  template <class T>
  void scheduleUpdateForTarget(T* target, int priority, bool paused) {
    scheduleUpdate([target](float dt) { target->update(dt); }, target, priority, paused);
  }
  void scheduleUpdate(std::function<void(float)> callback, Ref* target, int priority, bool paused);
  void unscheduleUpdateForTarget(Ref* target);

  // --- Targets --------------------------------------------------------------------------------
  void unscheduleAllForTarget(Ref* target);
  // Everything, including the engine's own updates: only for resets.
  void unscheduleAll();
  void pauseTarget(Ref* target);
  void resumeTarget(Ref* target);
  bool isTargetPaused(Ref* target) const;

  // Runs one frame of callbacks.
  void update(float dt);

 private:
  struct TargetState;
  struct Timer;
  struct UpdateEntry;

  std::shared_ptr<TargetState> stateFor(Ref* target, bool paused);
  Timer* findTimer(Ref* target, SelSchedule selector, const std::string& key) const;
  void addTimer(std::unique_ptr<Timer> timer);
  void removeTimer(Timer* timer);
  void runTimer(Timer& timer, float dt);
  void forgetStateIfUnused(Ref* target);
  void compact();

  std::unordered_map<Ref*, std::shared_ptr<TargetState>> targets_;
  std::vector<std::unique_ptr<UpdateEntry>> updates_;  // sorted by priority, then arrival
  std::vector<std::unique_ptr<Timer>> timers_;         // in order of scheduling
  // Added while update() runs; merged when it is done.
  std::vector<std::unique_ptr<UpdateEntry>> pendingUpdates_;
  std::vector<std::unique_ptr<Timer>> pendingTimers_;
  bool updating_ = false;
  bool needsCompaction_ = false;
  unsigned long arrivals_ = 0;
};

}  // namespace engine

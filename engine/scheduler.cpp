/*
 * Runs the per-frame updates and then the interval timers, while letting their callbacks change
 * the schedule. During a pass the running lists are neither erased from nor inserted into: removal
 * sets a flag, additions wait in the pending lists, and compact() applies both afterwards. Outside
 * a pass changes take effect at once. The live entries of a target share one TargetState, so
 * pausing flips a single flag, and its use count tells when the record in targets_ can go.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {
namespace {

// Accumulated time within this of an interval counts as reaching it (frame times summed in
// floating point land a hair short).
constexpr double kTimeTolerance = 1e-5;

}  // namespace

struct Scheduler::TargetState {
  bool paused = false;
};

struct Scheduler::Timer {
  Ref* target = nullptr;
  SelSchedule selector = nullptr;  // either a selector ...
  std::string key;                 // ... or a keyed function
  std::function<void(float)> function;
  // Holding this pointer counts as a use, which keeps the target's record in targets_ while the
  // timer exists.
  std::shared_ptr<TargetState> state;
  float interval = 0;
  unsigned repeat = kRepeatForever;
  float delay = 0;
  bool delayPending = false;
  // Counts towards the delay while delayPending is set, and towards the next interval afterwards.
  double elapsed = 0;
  unsigned fired = 0;
  bool removed = false;
};

struct Scheduler::UpdateEntry {
  Ref* target = nullptr;
  int priority = 0;
  unsigned long arrival = 0;
  std::function<void(float)> function;
  std::shared_ptr<TargetState> state;
  bool removed = false;
};

// Defined here, where Timer and UpdateEntry are complete types, because destroying the unique_ptr
// members needs that.
Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

std::shared_ptr<Scheduler::TargetState> Scheduler::stateFor(Ref* target, bool paused) {
  auto it = targets_.find(target);
  if (it != targets_.end()) return it->second;
  auto state = std::make_shared<TargetState>();
  state->paused = paused;
  targets_.emplace(target, state);
  return state;
}

// A non-null selector is matched alone and the key ignored; a null one matches keyed timers only.
// The pending list is searched too, so a timer added earlier in the same frame is found and not
// duplicated.
Scheduler::Timer* Scheduler::findTimer(Ref* target, SelSchedule selector,
                                       const std::string& key) const {
  auto matches = [&](const std::unique_ptr<Timer>& t) {
    return !t->removed && t->target == target &&
           (selector ? t->selector == selector : (!t->selector && t->key == key));
  };
  for (const auto& list : {&timers_, &pendingTimers_}) {
    auto it = std::find_if(list->begin(), list->end(), matches);
    if (it != list->end()) return it->get();
  }
  return nullptr;
}

void Scheduler::addTimer(std::unique_ptr<Timer> timer) {
  // Without a delay, runTimer() goes straight to counting the interval. The list is chosen by
  // updating_ because update() rereads timers_.size() on each step and would run a timer appended
  // there in the same frame.
  timer->delayPending = timer->delay > 0;
  (updating_ ? pendingTimers_ : timers_).push_back(std::move(timer));
}

void Scheduler::scheduleSelector(SelSchedule selector, Ref* target, float interval, unsigned repeat,
                                 float delay, bool paused) {
  if (!selector || !target) {
    log("Scheduler::scheduleSelector: null selector or target ignored");
    return;
  }
  if (Timer* existing = findTimer(target, selector, {})) {
    // Elapsed time is kept, so a shorter interval can catch up at once: with 0.9 s elapsed, a
    // change from 1 to 0.2 and a frame of 0.1 s gives five firings.
    existing->interval = std::max(0.0f, interval);
    return;
  }
  auto timer = std::make_unique<Timer>();
  timer->target = target;
  timer->selector = selector;
  timer->state = stateFor(target, paused);
  timer->interval = std::max(0.0f, interval);
  timer->repeat = repeat;
  timer->delay = std::max(0.0f, delay);
  addTimer(std::move(timer));
}

void Scheduler::schedule(std::function<void(float)> callback, Ref* target, const std::string& key,
                         float interval, unsigned repeat, float delay, bool paused) {
  if (!callback) {
    log("Scheduler::schedule: empty callback \"%s\" ignored", key.c_str());
    return;
  }
  if (Timer* existing = findTimer(target, nullptr, key)) {
    existing->interval = std::max(0.0f, interval);
    return;
  }
  auto timer = std::make_unique<Timer>();
  timer->target = target;
  timer->key = key;
  timer->function = std::move(callback);
  // Callbacks with a null target share one record under the null key, so they are paused and
  // resumed together.
  timer->state = stateFor(target, paused);
  timer->interval = std::max(0.0f, interval);
  timer->repeat = repeat;
  timer->delay = std::max(0.0f, delay);
  addTimer(std::move(timer));
}

void Scheduler::removeTimer(Timer* timer) {
  // Only marked: the function may be running right now. compact() destroys it.
  timer->removed = true;
  needsCompaction_ = true;
  // Outside update() this frees the timer, so the caller must not use the pointer afterwards.
  // runTimer() still may, because updating_ is set while it runs.
  if (!updating_) compact();
}

void Scheduler::unscheduleSelector(SelSchedule selector, Ref* target) {
  if (!selector) return;
  if (Timer* timer = findTimer(target, selector, {})) removeTimer(timer);
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
  if (Timer* timer = findTimer(target, nullptr, key)) removeTimer(timer);
}

bool Scheduler::isScheduled(SelSchedule selector, Ref* target) const {
  return selector && findTimer(target, selector, {});
}

bool Scheduler::isScheduled(const std::string& key, Ref* target) const {
  return findTimer(target, nullptr, key) != nullptr;
}

void Scheduler::scheduleUpdate(std::function<void(float)> callback, Ref* target, int priority,
                               bool paused) {
  auto live = [&](const std::unique_ptr<UpdateEntry>& e) {
    return !e->removed && e->target == target;
  };
  if (std::any_of(updates_.begin(), updates_.end(), live) ||
      std::any_of(pendingUpdates_.begin(), pendingUpdates_.end(), live)) {
    log("Scheduler::scheduleUpdate: the target already has an update; ignored");
    return;
  }
  auto entry = std::make_unique<UpdateEntry>();
  entry->target = target;
  entry->priority = priority;
  entry->arrival = ++arrivals_;
  entry->function = std::move(callback);
  entry->state = stateFor(target, paused);
  // update() walks updates_ by index; inserting now could shift the running entry and make it run
  // twice.
  if (updating_) {
    pendingUpdates_.push_back(std::move(entry));
    return;
  }
  // upper_bound puts the entry behind those of equal priority: a new 5 among 0, 5, 10 lands just
  // before the 10.
  auto at = std::upper_bound(
      updates_.begin(), updates_.end(), priority,
      [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
  updates_.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdateForTarget(Ref* target) {
  for (const auto& list : {&updates_, &pendingUpdates_}) {
    for (const auto& entry : *list) {
      if (!entry->removed && entry->target == target) {
        entry->removed = true;
        needsCompaction_ = true;
      }
    }
  }
  if (!updating_) compact();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
  for (const auto& list : {&timers_, &pendingTimers_}) {
    for (const auto& timer : *list) {
      if (!timer->removed && timer->target == target) {
        timer->removed = true;
        needsCompaction_ = true;
      }
    }
  }
  // Called after the timers are marked, since its compact() call sweeps them out as well.
  unscheduleUpdateForTarget(target);
  // This also forgets a pause: what the target schedules next starts from its own `paused`
  // argument.
  targets_.erase(target);
}

void Scheduler::unscheduleAll() {
  for (const auto& list : {&timers_, &pendingTimers_}) {
    for (const auto& timer : *list) {
      timer->removed = true;
    }
  }
  for (const auto& list : {&updates_, &pendingUpdates_}) {
    for (const auto& entry : *list) {
      entry->removed = true;
    }
  }
  targets_.clear();
  needsCompaction_ = true;
  if (!updating_) compact();
}

void Scheduler::pauseTarget(Ref* target) {
  // Remembered even for a target with nothing scheduled yet: what it schedules later waits too.
  auto it = targets_.find(target);
  if (it != targets_.end()) {
    it->second->paused = true;
  } else {
    stateFor(target, true);
  }
}

void Scheduler::resumeTarget(Ref* target) {
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  it->second->paused = false;
  forgetStateIfUnused(target);
}

bool Scheduler::isTargetPaused(Ref* target) const {
  auto it = targets_.find(target);
  return it != targets_.end() && it->second->paused;
}

void Scheduler::forgetStateIfUnused(Ref* target) {
  auto it = targets_.find(target);
  // The map holds one reference; every timer or update entry of the target holds another.
  if (it != targets_.end() && !it->second->paused && it->second.use_count() == 1)
    targets_.erase(it);
}

// Advances one timer by a frame; time left over from the delay counts towards the interval. With
// delay 1, interval 0.5 and a first frame of 2.1 s, it fires once with 1, leaving 1.1, then twice
// with 0.5, leaving 0.1.
void Scheduler::runTimer(Timer& timer, float dt) {
  timer.elapsed += dt;
  auto fire = [&](float seconds) {
    // With repeat 2, counts 1 and 2 are not above it and the third is, so the callback runs three
    // times.
    ++timer.fired;
    // Past its last firing the timer goes before the call, so the callback may schedule the
    // same selector afresh.
    bool last = timer.repeat != kRepeatForever && timer.fired > timer.repeat;
    if (last) removeTimer(&timer);
    if (timer.selector) {
      (timer.target->*timer.selector)(seconds);
    } else {
      timer.function(seconds);
    }
    return !last;
  };
  if (timer.delayPending) {
    if (timer.elapsed + kTimeTolerance < timer.delay) return;
    timer.elapsed -= timer.delay;
    timer.delayPending = false;
    // The callback may have unscheduled its own timer, so the flag is read again after the call.
    if (!fire(timer.delay) || timer.removed) return;
    if (timer.interval <= 0) {
      timer.elapsed = 0;
      return;  // the per-frame firings start with the next frame
    }
  }
  if (timer.interval <= 0) {
    timer.elapsed = 0;
    fire(dt);
    return;
  }
  // The conditions are tested before each catch-up firing because the callback may unschedule or
  // pause its target. After a pause the unfired time stays in `elapsed` and is made up on
  // resuming.
  while (!timer.removed && timer.elapsed + kTimeTolerance >= timer.interval &&
         !timer.state->paused) {
    // Subtracting instead of zeroing carries the remainder over, so firings do not drift. A firing
    // within the tolerance leaves a tiny negative value, which the next interval absorbs.
    timer.elapsed -= timer.interval;
    if (!fire(timer.interval)) return;
  }
}

void Scheduler::update(float dt) {
  // A nested pass would end in compact() and could free entries the outer loop is still using.
  if (updating_) {
    log("Scheduler::update: called from inside a callback; ignored");
    return;
  }
  updating_ = true;
  for (std::size_t i = 0; i < updates_.size(); ++i) {
    UpdateEntry& entry = *updates_[i];
    if (entry.removed || entry.state->paused) continue;
    entry.function(dt);
  }
  for (std::size_t i = 0; i < timers_.size(); ++i) {
    Timer& timer = *timers_[i];
    if (timer.removed || timer.state->paused) continue;
    runTimer(timer, dt);
  }
  updating_ = false;
  // Additions do not set needsCompaction_ themselves, so without this test they would stay in the
  // pending lists.
  needsCompaction_ = needsCompaction_ || !pendingTimers_.empty() || !pendingUpdates_.empty();
  compact();
}

void Scheduler::compact() {
  if (!needsCompaction_) return;
  needsCompaction_ = false;
  // Removed entries are destroyed before the use counts are read at the end, since each one holds
  // its target's state.
  std::erase_if(updates_, [](const std::unique_ptr<UpdateEntry>& e) { return e->removed; });
  std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return t->removed; });
  for (auto& entry : pendingUpdates_) {
    if (entry->removed) continue;
    auto at = std::upper_bound(
        updates_.begin(), updates_.end(), entry->priority,
        [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    updates_.insert(at, std::move(entry));
  }
  pendingUpdates_.clear();
  for (auto& timer : pendingTimers_) {
    if (!timer->removed) timers_.push_back(std::move(timer));
  }
  // Moved timers have left null slots; what is destroyed here are timers removed before they ever
  // ran, which releases their states too.
  pendingTimers_.clear();
  // Drop the paused-state records nobody refers to any more.
  for (auto it = targets_.begin(); it != targets_.end();) {
    // A paused record is kept even with no entries left, so that later scheduling for the target
    // still finds the pause.
    if (!it->second->paused && it->second.use_count() == 1) {
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine

/*
 * Runs composite actions, which drive their children by calling startWithTarget(), update() and
 * stop() on them directly; RepeatForever differs in overriding step() and passing frame time on.
 * The create() functions refuse null children, retain the rest and fix the duration, and the
 * destructors release them. Each update() turns progress t back into seconds or rounds, finishes
 * the children that time has passed and updates those still under way. A child's callback may stop
 * the composite in the middle of this, so the loops test target_ again after running a child.
 */
#include "engine/action_composite.h"

#include <algorithm>
#include <cstdarg>

#include "engine/log.h"

namespace engine {
namespace {

// Reads up to the first null, so the argument list has to end with nullptr. A null in the middle
// cuts the list short and is not reported by allPresent().
std::vector<FiniteTimeAction*> collect(FiniteTimeAction* first, va_list rest) {
  std::vector<FiniteTimeAction*> actions;
  for (FiniteTimeAction* a = first; a; a = va_arg(rest, FiniteTimeAction*)) actions.push_back(a);
  return actions;
}

// Checked before the composite is allocated, so initWithActions() can call the actions without
// null tests and a sequence made by create() has an actions_[0] to start.
bool allPresent(const std::vector<FiniteTimeAction*>& actions, const char* who) {
  if (actions.empty()) {
    log("%s: no actions", who);
    return false;
  }
  if (std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
    log("%s: a null action in the list", who);
    return false;
  }
  return true;
}

// Reverses of all, or an empty list (the failing action logged why) when one has none.
std::vector<FiniteTimeAction*> reverses(const std::vector<FiniteTimeAction*>& actions) {
  std::vector<FiniteTimeAction*> result;
  for (FiniteTimeAction* action : actions) {
    FiniteTimeAction* reversed = action->reverse();
    // create() never stores an empty child list, so an empty result tells the callers that a
    // reverse failed.
    if (!reversed) return {};
    result.push_back(reversed);
  }
  return result;
}

}  // namespace

// --- DelayTime ----------------------------------------------------------------------------------

DelayTime* DelayTime::create(float seconds) {
  auto* action = new DelayTime();
  action->initWithDuration(seconds);
  action->autorelease();
  return action;
}

void DelayTime::update(float) {}

FiniteTimeAction* DelayTime::reverse() const {
  return DelayTime::create(duration_);
}

// --- Sequence -----------------------------------------------------------------------------------

Sequence* Sequence::create(FiniteTimeAction* first, ...) {
  va_list rest;
  va_start(rest, first);
  std::vector<FiniteTimeAction*> actions = collect(first, rest);
  va_end(rest);
  return create(actions);
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
  return create(std::vector<FiniteTimeAction*>{first, second});
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  if (!allPresent(actions, "Sequence::create")) return nullptr;
  auto* sequence = new Sequence();
  sequence->initWithActions(actions);
  sequence->autorelease();
  return sequence;
}

// Start times are running sums of the durations: children of 1, 0 and 2 seconds start at 0, 1 and
// 1, with a total of 3. The sums are taken once, while update() asks each child for its duration
// again, so a child's duration must not change afterwards.
bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
  float total = 0;
  for (FiniteTimeAction* action : actions) {
    action->retain();
    actions_.push_back(action);
    starts_.push_back(total);
    total += action->getDuration();
  }
  return initWithDuration(total);
}

Sequence::~Sequence() {
  for (FiniteTimeAction* action : actions_) action->release();
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Rewinds, because stop() leaves current_ past the end; this lets the same sequence run again.
  current_ = 0;
  // The first action captures its start values now, like an action run on its own.
  actions_[0]->startWithTarget(target);
  currentStarted_ = true;
}

// Only the current child can be running: earlier ones were stopped by finishCurrent() and later
// ones have not started. Moving current_ past the end also ends the loop in update() when a
// child's callback got here.
void Sequence::stop() {
  if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
  current_ = actions_.size();
  currentStarted_ = false;
  ActionInterval::stop();
}

// The child reaches its end values before it is stopped, and the next one is left unstarted, so
// that it captures its start values from the state this child leaves behind. If the child's update
// stopped the sequence, stop() has already stopped the child and moved current_, so neither may
// happen again.
void Sequence::finishCurrent() {
  actions_[current_]->update(1);
  if (!target_) return;  // a callback stopped the sequence
  actions_[current_]->stop();
  ++current_;
  currentStarted_ = false;
}

// With children of 1 and 2 seconds, t = 0.5 gives time 1.5: the first child is finished, then the
// second is started and updated with (1.5 - 1) / 2 = 0.25.
void Sequence::update(float t) {
  // Time since the sequence started; every action whose end it has passed is finished (the rest
  // of the time goes to the next one), then the action it falls in is updated.
  float time = t * duration_;
  while (current_ < actions_.size() && target_) {
    FiniteTimeAction* action = actions_[current_];
    // A child already started by startWithTarget() or in an earlier frame must not be started
    // again, or it would capture new start values halfway.
    if (!currentStarted_) {
      action->startWithTarget(target_);
      currentStarted_ = true;
    }
    float start = starts_[current_];
    float length = action->getDuration();
    bool last = current_ + 1 == actions_.size();
    if (length <= 0) {
      // The child stays current and started, so the next update tries it again. Progress below 0
      // passed in by an ease holds back an instant at start 0 in this way.
      if (time + kTimeTolerance < start) return;  // eased time before the instant
      finishCurrent();
      continue;
    }
    if (last) {
      // The last action follows the (possibly overshooting) progress, and ends on t == 1.
      if (t == 1.0f) {
        finishCurrent();
      } else {
        action->update((time - start) / length);
      }
      return;
    }
    // At t == 1 the remaining children are finished even if rounding leaves time short of an end.
    // Before that the tolerance decides: for an end at 1 second, 0.99995 counts as reached.
    if (t == 1.0f || time + kTimeTolerance >= start + length) {
      finishCurrent();
      continue;
    }
    action->update((time - start) / length);
    return;
  }
}

FiniteTimeAction* Sequence::reverse() const {
  std::vector<FiniteTimeAction*> reversed = reverses(actions_);
  if (reversed.empty()) return nullptr;
  // The order is turned round as well as each child: a then b becomes the reverse of b, then the
  // reverse of a.
  std::reverse(reversed.begin(), reversed.end());
  return create(reversed);
}

// --- Spawn --------------------------------------------------------------------------------------

Spawn* Spawn::create(FiniteTimeAction* first, ...) {
  va_list rest;
  va_start(rest, first);
  std::vector<FiniteTimeAction*> actions = collect(first, rest);
  va_end(rest);
  return create(actions);
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
  return create(std::vector<FiniteTimeAction*>{first, second});
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  if (!allPresent(actions, "Spawn::create")) return nullptr;
  auto* spawn = new Spawn();
  spawn->initWithActions(actions);
  spawn->autorelease();
  return spawn;
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
  float longest = 0;
  for (FiniteTimeAction* action : actions) {
    action->retain();
    actions_.push_back(action);
    longest = std::max(longest, action->getDuration());
  }
  finished_.assign(actions_.size(), false);
  return initWithDuration(longest);
}

Spawn::~Spawn() {
  for (FiniteTimeAction* action : actions_) action->release();
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // The flags are still set from an earlier run, and update() skips a child whose flag is set.
  finished_.assign(actions_.size(), false);
  for (FiniteTimeAction* action : actions_) action->startWithTarget(target);
}

void Spawn::stop() {
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    if (!finished_[i]) actions_[i]->stop();
    finished_[i] = true;
  }
  ActionInterval::stop();
}

void Spawn::update(float t) {
  float time = t * duration_;
  for (std::size_t i = 0; i < actions_.size() && target_; ++i) {
    if (finished_[i]) continue;
    FiniteTimeAction* action = actions_[i];
    float length = action->getDuration();
    if (length <= 0 || t == 1.0f || time + kTimeTolerance >= length) {
      finished_[i] = true;
      action->update(1);
      if (target_) action->stop();
    } else {
      action->update(time / length);
    }
  }
}

FiniteTimeAction* Spawn::reverse() const {
  std::vector<FiniteTimeAction*> reversed = reverses(actions_);
  if (reversed.empty()) return nullptr;
  return create(reversed);
}

// --- Repeat -------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
  if (!action) {
    log("Repeat::create: null action");
    return nullptr;
  }
  if (times == 0) {
    log("Repeat::create: 0 repetitions; the action runs once");
    times = 1;
  }
  auto* repeat = new Repeat();
  repeat->inner_ = action;
  action->retain();
  repeat->times_ = times;
  // Covers all rounds together, which is why t * times_ in update() gives the number of rounds
  // reached.
  repeat->initWithDuration(action->getDuration() * static_cast<float>(times));
  repeat->autorelease();
  return repeat;
}

Repeat::~Repeat() {
  inner_->release();
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  completed_ = 0;
  inner_->startWithTarget(target);
  innerRunning_ = true;
}

void Repeat::stop() {
  // After a completed round the child is already stopped; the flag keeps it from being stopped
  // twice.
  if (innerRunning_) inner_->stop();
  innerRunning_ = false;
  ActionInterval::stop();
}

// With a child of 2 seconds repeated 3 times, t = 0.5 gives 1.5 rounds: round one is finished,
// then the child is restarted and updated with 1.5 - 1 = 0.5. A long frame may pass several
// rounds, and each still gets its own start, update(1) and stop.
void Repeat::update(float t) {
  float length = inner_->getDuration();
  // Rounds done so far, as a fraction; each round passed is finished and the next started.
  float rounds = t * static_cast<float>(times_);
  // Converts the tolerance from seconds to rounds: a child of 0.5 seconds gets 0.0002. A
  // zero-length child passes the loop condition without it, so its rounds all run in one update,
  // and the 1 merely avoids a division by zero.
  float tolerance = length > 0 ? kTimeTolerance / length : 1.0f;
  while (completed_ < times_ && target_ &&
         (length <= 0 || t == 1.0f || rounds + tolerance >= static_cast<float>(completed_ + 1))) {
    if (!innerRunning_) {
      inner_->startWithTarget(target_);
      innerRunning_ = true;
    }
    inner_->update(1);
    // The stop() that cleared target_ has also stopped the child, so the round is neither stopped
    // again nor counted.
    if (!target_) return;
    inner_->stop();
    innerRunning_ = false;
    ++completed_;
  }
  if (completed_ < times_ && target_) {
    if (!innerRunning_) {
      inner_->startWithTarget(target_);
      innerRunning_ = true;
    }
    inner_->update(rounds - static_cast<float>(completed_));
  }
}

FiniteTimeAction* Repeat::reverse() const {
  FiniteTimeAction* reversed = inner_->reverse();
  return reversed ? create(reversed, times_) : nullptr;
}

// --- RepeatForever ------------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
  if (!action) {
    log("RepeatForever::create: null action");
    return nullptr;
  }
  auto* repeat = new RepeatForever();
  repeat->inner_ = action;
  action->retain();
  repeat->initWithDuration(action->getDuration());
  repeat->autorelease();
  return repeat;
}

RepeatForever::~RepeatForever() {
  inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void RepeatForever::stop() {
  if (inner_->getTarget()) inner_->stop();
  ActionInterval::stop();
}

// The child keeps the time itself. A child of 1 second that stands at 0.9 and gets 0.3 reaches
// 1.2, so it is restarted and stepped by the remaining 0.2. If the limit of 1000 restarts is hit,
// the unspent time stays in the child's elapsed time and is worked off in later frames.
void RepeatForever::step(float dt) {
  inner_->step(dt);
  // Each time the inner action ends, restart it and give it the time left over in this frame.
  // A round shorter than the tolerance (an instant) runs once per frame.
  for (int rounds = 0; target_ && inner_->isDone() && rounds < 1000; ++rounds) {
    // Has to be read before the restart, which sets the elapsed time back to 0. It is 0 or less
    // when the child ended within the tolerance just before its duration; the new round then waits
    // for the next frame.
    float overflow = inner_->getElapsed() - inner_->getDuration();
    inner_->stop();
    inner_->startWithTarget(target_);
    if (overflow <= 0 || inner_->getDuration() <= kTimeTolerance) break;
    inner_->step(overflow);
  }
}

FiniteTimeAction* RepeatForever::reverse() const {
  // Only an interval action can be repeated forever, so a reverse that is null or of another kind
  // gives null.
  auto* reversed = dynamic_cast<ActionInterval*>(inner_->reverse());
  return reversed ? create(reversed) : nullptr;
}

}  // namespace engine

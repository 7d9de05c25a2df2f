/*
 * Reshapes the progress of an inner action: the ease keeps the elapsed time, and the inner action
 * is driven through update() alone, not through its own step(). Three macros generate create(),
 * update() and reverse() for the concrete eases, according to whether the curve takes a rate, a
 * period or no parameter. Each create() goes through wrap(), and each reverse() puts the
 * counterpart ease around the inner action's reverse. For the elastic eases, create() replaces a
 * period of 0 or less with 0.3.
 */
#include "engine/action_ease.h"

#include "engine/easing.h"
#include "engine/log.h"

namespace engine {
namespace {

// Takes over a newly made ease: it goes to the autorelease pool, or is deleted when there is no
// inner action. Callers must test the result for null before they set a rate or period on it.
template <class T>
T* wrap(T* ease, ActionInterval* inner, const char* name) {
  if (!inner) {
    log("%s::create: null action", name);
    delete ease;
    return nullptr;
  }
  ease->initWithAction(inner);
  ease->autorelease();
  return ease;
}

}  // namespace

ActionEase::~ActionEase() {
  // Null when the ease was never initialised, as when wrap() deletes it.
  if (inner_) inner_->release();
}

bool ActionEase::initWithAction(ActionInterval* action) {
  if (!action) return false;
  // Retained before the old action is released, so passing the action already held cannot destroy
  // it.
  action->retain();
  if (inner_) inner_->release();
  inner_ = action;
  return initWithDuration(action->getDuration());
}

// The inner action captures its start values here, which has to happen before the first update()
// reaches it.
void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void ActionEase::stop() {
  // Without a target the inner action is not running, for example when the ease is stopped before
  // it was started.
  if (inner_->getTarget()) inner_->stop();
  ActionInterval::stop();
}

void ActionEase::update(float t) {
  inner_->update(t);
}

// The cast yields null both for a missing reverse and for one that is not an interval action; the
// generated reverse() functions then return null too.
ActionInterval* ActionEase::reversedInner() const {
  return dynamic_cast<ActionInterval*>(inner_->reverse());
}

// --- Rate easings -------------------------------------------------------------------------------

#define ENGINE_RATE_EASE(NAME, CURVE, REVERSE)              \
  NAME* NAME::create(ActionInterval* action, float rate) {  \
    NAME* ease = wrap(new NAME(), action, #NAME);           \
    if (ease) ease->rate_ = rate;                           \
    return ease;                                            \
  }                                                         \
  void NAME::update(float t) {                              \
    getInnerAction()->update(easing::CURVE(t, rate_));      \
  }                                                         \
  FiniteTimeAction* NAME::reverse() const {                 \
    ActionInterval* inner = reversedInner();                \
    return inner ? REVERSE::create(inner, rate_) : nullptr; \
  }

// Reversing swaps In and Out, because a slow start played backwards is a slow finish, while InOut
// maps to itself. The rate is handed on unchanged. The elastic and parameterless eases below are
// paired in the same way.
ENGINE_RATE_EASE(EaseIn, easeIn, EaseOut)
ENGINE_RATE_EASE(EaseOut, easeOut, EaseIn)
ENGINE_RATE_EASE(EaseInOut, easeInOut, EaseInOut)
#undef ENGINE_RATE_EASE

// --- Elastic ------------------------------------------------------------------------------------

#define ENGINE_ELASTIC_EASE(NAME, CURVE, REVERSE)             \
  NAME* NAME::create(ActionInterval* action, float period) {  \
    NAME* ease = wrap(new NAME(), action, #NAME);             \
    if (ease) ease->period_ = period > 0 ? period : 0.3f;     \
    return ease;                                              \
  }                                                           \
  void NAME::update(float t) {                                \
    getInnerAction()->update(easing::CURVE(t, period_));      \
  }                                                           \
  FiniteTimeAction* NAME::reverse() const {                   \
    ActionInterval* inner = reversedInner();                  \
    return inner ? REVERSE::create(inner, period_) : nullptr; \
  }

ENGINE_ELASTIC_EASE(EaseElasticIn, elasticIn, EaseElasticOut)
ENGINE_ELASTIC_EASE(EaseElasticOut, elasticOut, EaseElasticIn)
ENGINE_ELASTIC_EASE(EaseElasticInOut, elasticInOut, EaseElasticInOut)
#undef ENGINE_ELASTIC_EASE

// --- Curves without parameters ------------------------------------------------------------------

#define ENGINE_SIMPLE_EASE(NAME, CURVE, REVERSE)     \
  NAME* NAME::create(ActionInterval* action) {       \
    return wrap(new NAME(), action, #NAME);          \
  }                                                  \
  void NAME::update(float t) {                       \
    getInnerAction()->update(easing::CURVE(t));      \
  }                                                  \
  FiniteTimeAction* NAME::reverse() const {          \
    ActionInterval* inner = reversedInner();         \
    return inner ? REVERSE::create(inner) : nullptr; \
  }

ENGINE_SIMPLE_EASE(EaseBounceIn, bounceIn, EaseBounceOut)
ENGINE_SIMPLE_EASE(EaseBounceOut, bounceOut, EaseBounceIn)
ENGINE_SIMPLE_EASE(EaseBounceInOut, bounceInOut, EaseBounceInOut)
ENGINE_SIMPLE_EASE(EaseBackIn, backIn, EaseBackOut)
ENGINE_SIMPLE_EASE(EaseBackOut, backOut, EaseBackIn)
ENGINE_SIMPLE_EASE(EaseBackInOut, backInOut, EaseBackInOut)
ENGINE_SIMPLE_EASE(EaseSineIn, sineIn, EaseSineOut)
ENGINE_SIMPLE_EASE(EaseSineOut, sineOut, EaseSineIn)
ENGINE_SIMPLE_EASE(EaseSineInOut, sineInOut, EaseSineInOut)
ENGINE_SIMPLE_EASE(EaseExponentialIn, exponentialIn, EaseExponentialOut)
ENGINE_SIMPLE_EASE(EaseExponentialOut, exponentialOut, EaseExponentialIn)
ENGINE_SIMPLE_EASE(EaseExponentialInOut, exponentialInOut, EaseExponentialInOut)
#undef ENGINE_SIMPLE_EASE

}  // namespace engine

// Eased actions: an ActionEase runs an inner interval action with its progress reshaped by a curve
// (easing.h). The ease lasts as long as the inner action; it ends exactly on the inner action's
// end values because every curve maps 1 to 1.
//
// Game code may derive its own ease: override update(float t) and pass the reshaped progress to
// getInnerAction()->update().
#pragma once

#include "engine/action_interval.h"

namespace engine {

class ActionEase : public ActionInterval {
 public:
  ~ActionEase() override;
  bool initWithAction(ActionInterval* action);
  void startWithTarget(Node* target) override;
  void stop() override;
  // Passes t through unchanged; subclasses reshape it.
  void update(float t) override;
  ActionInterval* getInnerAction() const { return inner_; }

 protected:
  // The inner action's reverse, for reverse() of subclasses; null when it has none.
  ActionInterval* reversedInner() const;

 private:
  ActionInterval* inner_ = nullptr;  // retained
};

// Easings with a rate (power of the curve).
class EaseRateAction : public ActionEase {
 public:
  float getRate() const { return rate_; }
  void setRate(float rate) { rate_ = rate; }

 protected:
  float rate_ = 2;
};

class EaseIn : public EaseRateAction {
 public:
  static EaseIn* create(ActionInterval* action, float rate);
  void update(float t) override;
  FiniteTimeAction* reverse() const override;
};

class EaseOut : public EaseRateAction {
 public:
  static EaseOut* create(ActionInterval* action, float rate);
  void update(float t) override;
  FiniteTimeAction* reverse() const override;
};

class EaseInOut : public EaseRateAction {
 public:
  static EaseInOut* create(ActionInterval* action, float rate);
  void update(float t) override;
  FiniteTimeAction* reverse() const override;
};

// Elastic easings; period defaults to 0.3 of the action.
class EaseElastic : public ActionEase {
 public:
  float getPeriod() const { return period_; }
  void setPeriod(float period) { period_ = period; }

 protected:
  float period_ = 0.3f;
};

class EaseElasticIn : public EaseElastic {
 public:
  static EaseElasticIn* create(ActionInterval* action, float period = 0.3f);
  void update(float t) override;
  FiniteTimeAction* reverse() const override;
};

class EaseElasticOut : public EaseElastic {
 public:
  static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
  void update(float t) override;
  FiniteTimeAction* reverse() const override;
};

class EaseElasticInOut : public EaseElastic {
 public:
  static EaseElasticInOut* create(ActionInterval* action, float period = 0.3f);
  void update(float t) override;
  FiniteTimeAction* reverse() const override;
};

// Declares an ease without parameters: create(action), update(t), reverse().
#define ENGINE_DECLARE_SIMPLE_EASE(NAME)         \
  class NAME : public ActionEase {               \
   public:                                       \
    static NAME* create(ActionInterval* action); \
    void update(float t) override;               \
    FiniteTimeAction* reverse() const override;  \
  };

ENGINE_DECLARE_SIMPLE_EASE(EaseBounceIn)
ENGINE_DECLARE_SIMPLE_EASE(EaseBounceOut)
ENGINE_DECLARE_SIMPLE_EASE(EaseBounceInOut)
ENGINE_DECLARE_SIMPLE_EASE(EaseBackIn)
ENGINE_DECLARE_SIMPLE_EASE(EaseBackOut)
ENGINE_DECLARE_SIMPLE_EASE(EaseBackInOut)
ENGINE_DECLARE_SIMPLE_EASE(EaseSineIn)
ENGINE_DECLARE_SIMPLE_EASE(EaseSineOut)
ENGINE_DECLARE_SIMPLE_EASE(EaseSineInOut)
ENGINE_DECLARE_SIMPLE_EASE(EaseExponentialIn)
ENGINE_DECLARE_SIMPLE_EASE(EaseExponentialOut)
ENGINE_DECLARE_SIMPLE_EASE(EaseExponentialInOut)

#undef ENGINE_DECLARE_SIMPLE_EASE

}  // namespace engine

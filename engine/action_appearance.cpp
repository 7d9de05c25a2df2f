/*
 * Changes a node's opacity, colour or visibility over a duration. Each create sets the goal and
 * hands the new action to started; startWithTarget then records the node's state at that moment,
 * and update works from that record and the progress t, not from the previous frame. A restarted
 * action therefore begins from what the node shows then.
 */
#include "engine/action_appearance.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"

namespace engine {
namespace {

// Channel value at progress t, rounded; exact at t = 0 and t = 1, clamped to 0..255.
uint8_t mixByte(int a, int b, float t) {
  // Eased progress can leave 0..1: going from 0 to 255, t = 1.1 gives 280.5, which the clamp holds
  // at 255 before the narrowing cast could wrap it.
  float value = (1 - t) * static_cast<float>(a) + t * static_cast<float>(b);
  return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

template <class T>
T* started(T* action, float seconds) {
  action->initWithDuration(seconds);
  action->autorelease();
  return action;
}

}  // namespace

FadeTo* FadeTo::create(float seconds, uint8_t opacity) {
  auto* action = new FadeTo();
  action->end_ = opacity;
  return started(action, seconds);
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getOpacity();
}

void FadeTo::update(float t) {
  target_->setOpacity(mixByte(start_, end_, t));
}

FadeIn* FadeIn::create(float seconds) {
  auto* action = new FadeIn();
  action->end_ = 255;
  return started(action, seconds);
}

FiniteTimeAction* FadeIn::reverse() const {
  // Goes to opacity 0, not back to what the node had before the fade in.
  return FadeOut::create(duration_);
}

FadeOut* FadeOut::create(float seconds) {
  auto* action = new FadeOut();
  action->end_ = 0;
  return started(action, seconds);
}

FiniteTimeAction* FadeOut::reverse() const {
  return FadeIn::create(duration_);
}

TintTo* TintTo::create(float seconds, uint8_t red, uint8_t green, uint8_t blue) {
  auto* action = new TintTo();
  action->end_ = {red, green, blue};
  return started(action, seconds);
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getColor();
}

void TintTo::update(float t) {
  target_->setColor(
      {mixByte(start_.r, end_.r, t), mixByte(start_.g, end_.g, t), mixByte(start_.b, end_.b, t)});
}

TintBy* TintBy::create(float seconds, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
  auto* action = new TintBy();
  action->delta_[0] = deltaRed;
  action->delta_[1] = deltaGreen;
  action->delta_[2] = deltaBlue;
  return started(action, seconds);
}

void TintBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  const Color3B& c = target->getColor();
  start_[0] = c.r;
  start_[1] = c.g;
  start_[2] = c.b;
}

void TintBy::update(float t) {
  // The sums are ints and may pass 255: from 200 with a delta of 100, t = 0.5 gives 250 and t = 1
  // gives 300, stored as 255.
  target_->setColor({mixByte(start_[0], start_[0] + delta_[0], t),
                     mixByte(start_[1], start_[1] + delta_[1], t),
                     mixByte(start_[2], start_[2] + delta_[2], t)});
}

FiniteTimeAction* TintBy::reverse() const {
  return TintBy::create(duration_, static_cast<int16_t>(-delta_[0]),
                        static_cast<int16_t>(-delta_[1]), static_cast<int16_t>(-delta_[2]));
}

Blink* Blink::create(float seconds, unsigned blinks) {
  auto* action = new Blink();
  // With 0 blinks the phase would stay 0 and hide the node between start and end.
  action->blinks_ = std::max(1u, blinks);
  return started(action, seconds);
}

void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  originalVisible_ = target->isVisible();
}

void Blink::stop() {
  // An action removed in mid-blink must not leave the node hidden; this comes first because
  // stopping clears the target.
  if (target_) target_->setVisible(originalVisible_);
  ActionInterval::stop();
}

void Blink::update(float t) {
  if (t >= 1.0f || t <= 0.0f) {
    target_->setVisible(originalVisible_);
    return;
  }
  // Within each blink: hidden during the first half, shown during the second.
  float phase = t * static_cast<float>(blinks_);
  // Keeps the fraction within the current blink: with 2 blinks, t = 0.3 gives 0.6, shown, and t =
  // 0.6 gives 1.2, cut to 0.2, hidden.
  phase -= std::floor(phase);
  target_->setVisible(phase >= 0.5f);
}

FiniteTimeAction* Blink::reverse() const {
  return Blink::create(duration_, blinks_);
}

}  // namespace engine

/*
 * Animates a node's position, scale and rotation between values read from the node and values
 * given at creation. The factories store their parameters and pass the new object to started(),
 * which sets the duration. startWithTarget() has to run before update(): it records the node's
 * state and works out what depends on it, so an action started again begins from wherever the node
 * then is. update() writes to target_ a value computed from that recorded state, not from the
 * previous step; only RotateBy also looks at what the node holds now.
 */
#include "engine/action_transform.h"

#include <cmath>

#include "engine/node.h"

namespace engine {
namespace {

// Exact at both ends: t = 0 gives a, t = 1 gives b; eased t outside 0..1 extrapolates.
float mix(float a, float b, float t) {
  // The shorter a + t * (b - a) can miss b by rounding: with a = 100000000 and b = 1, b - a rounds
  // to -100000000 in float and t = 1 would give 0.
  return (1 - t) * a + t * b;
}
Vec2 mix(const Vec2& a, const Vec2& b, float t) {
  return {mix(a.x, b.x, t), mix(a.y, b.y, t)};
}

// Autorelease gives up the creator's reference, so a caller that wants to keep the action has to
// retain it or hand it to an owner.
template <class T>
T* started(T* action, float seconds) {
  action->initWithDuration(seconds);
  action->autorelease();
  return action;
}

// The four weights add up to 1, and t = 0 gives a, t = 1 gives d. At t = 0.5 they are 1/8, 3/8,
// 3/8 and 1/8, so 0, 0, 10, 10 gives 5.
float bezier(float a, float b, float c, float d, float t) {
  float u = 1 - t;
  return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

}  // namespace

// --- Move ---------------------------------------------------------------------------------------

MoveTo* MoveTo::create(float seconds, const Vec2& position) {
  auto* action = new MoveTo();
  action->end_ = position;
  return started(action, seconds);
}

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

// Sets the position outright, so when two moves run on one node, the one stepped last decides
// where it is.
void MoveTo::update(float t) {
  target_->setPosition(mix(start_, end_, t));
}

MoveBy* MoveBy::create(float seconds, const Vec2& delta) {
  auto* action = new MoveBy();
  action->delta_ = delta;
  return started(action, seconds);
}

void MoveBy::startWithTarget(Node* target) {
  MoveTo::startWithTarget(target);
  // Needs the start_ that the base call has just read. A MoveBy of (10, 0) started twice goes from
  // 0 to 10, then from 10 to 20.
  end_ = start_ + delta_;
}

FiniteTimeAction* MoveBy::reverse() const {
  return MoveBy::create(duration_, -delta_);
}

// --- Scale --------------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float seconds, float scale) {
  return create(seconds, scale, scale);
}

ScaleTo* ScaleTo::create(float seconds, float scaleX, float scaleY) {
  auto* action = new ScaleTo();
  action->endX_ = scaleX;
  action->endY_ = scaleY;
  return started(action, seconds);
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
  target_->setScaleX(mix(startX_, endX_, t));
  target_->setScaleY(mix(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float seconds, float factor) {
  return create(seconds, factor, factor);
}

ScaleBy* ScaleBy::create(float seconds, float factorX, float factorY) {
  auto* action = new ScaleBy();
  action->factorX_ = factorX;
  action->factorY_ = factorY;
  return started(action, seconds);
}

void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  // A factor of 2 on a node found at scale 1.5 ends at 3.
  endX_ = startX_ * factorX_;
  endY_ = startY_ * factorY_;
}

FiniteTimeAction* ScaleBy::reverse() const {
  return ScaleBy::create(duration_, 1 / factorX_, 1 / factorY_);
}

// --- Rotate -------------------------------------------------------------------------------------

RotateTo* RotateTo::create(float seconds, float degrees) {
  auto* action = new RotateTo();
  action->destination_ = degrees;
  return started(action, seconds);
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
  // The shorter way round: a turn of at most half a circle either way.
  float delta = std::fmod(destination_ - start_, 360.0f);
  // fmod keeps the sign of the difference and stays within one turn, so one correction is enough.
  // From 350 to 10 the difference is -340 and becomes 20; from 10 to 350 it is 340 and becomes
  // -20. Exactly 180 either way is left as it is.
  if (delta > 180) delta -= 360;
  if (delta < -180) delta += 360;
  delta_ = delta;
}

void RotateTo::update(float t) {
  // The last step sets the angle asked for (the same direction as start + delta).
  target_->setRotation(t == 1.0f ? destination_ : start_ + delta_ * t);
}

RotateBy* RotateBy::create(float seconds, float degrees) {
  auto* action = new RotateBy();
  action->delta_ = degrees;
  return started(action, seconds);
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
  previous_ = start_;
}

// Adds the turn since the last step, so that rotations running together on one node add up
// (a second endless spin makes a node turn faster). Alone it lands exactly on its end values.
void RotateBy::update(float t) {
  const float next = mix(start_, start_ + delta_, t);
  const float now = target_->getRotation();
  // If the node still has the angle set here last, next is written directly and no rounding error
  // builds up. Otherwise only this step's share is added: with previous_ 45, next 54 and the node
  // at 50, the result is 59.
  target_->setRotation(now == previous_ ? next : now + (next - previous_));
  // Keeps this action's own angle, not the node's, so that the next difference leaves out the
  // turns made by others.
  previous_ = next;
}

FiniteTimeAction* RotateBy::reverse() const {
  return RotateBy::create(duration_, -delta_);
}

// --- Bezier -------------------------------------------------------------------------------------

BezierBy* BezierBy::create(float seconds, const BezierConfig& config) {
  auto* action = new BezierBy();
  action->config_ = config;
  return started(action, seconds);
}

void BezierBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

void BezierBy::update(float t) {
  Vec2 offset{
      bezier(0, config_.controlPoint1.x, config_.controlPoint2.x, config_.endPosition.x, t),
      bezier(0, config_.controlPoint1.y, config_.controlPoint2.y, config_.endPosition.y, t)};
  target_->setPosition(start_ + offset);
}

FiniteTimeAction* BezierBy::reverse() const {
  // The same curve backwards, relative to where the forward curve ends.
  BezierConfig back;
  back.endPosition = -config_.endPosition;
  // The control points swap places and shift by the end position. Controls (2, 5) and (8, 5) with
  // end (10, 0) become (-2, 5) and (-8, 5) with end (-10, 0).
  back.controlPoint1 = config_.controlPoint2 - config_.endPosition;
  back.controlPoint2 = config_.controlPoint1 - config_.endPosition;
  return BezierBy::create(duration_, back);
}

BezierTo* BezierTo::create(float seconds, const BezierConfig& config) {
  auto* action = new BezierTo();
  action->absolute_ = config;
  action->config_ = config;
  return started(action, seconds);
}

void BezierTo::startWithTarget(Node* target) {
  BezierBy::startWithTarget(target);
  // Converts from absolute_, which stays unchanged, so that a second start does not subtract a
  // start position twice.
  config_.controlPoint1 = absolute_.controlPoint1 - start_;
  config_.controlPoint2 = absolute_.controlPoint2 - start_;
  config_.endPosition = absolute_.endPosition - start_;
}

void BezierTo::update(float t) {
  // Computed from the absolute points so that the end lands exactly on endPosition.
  Vec2 p{bezier(start_.x, absolute_.controlPoint1.x, absolute_.controlPoint2.x,
                absolute_.endPosition.x, t),
         bezier(start_.y, absolute_.controlPoint1.y, absolute_.controlPoint2.y,
                absolute_.endPosition.y, t)};
  target_->setPosition(p);
}

FiniteTimeAction* BezierTo::reverse() const {
  // Goes past BezierBy::reverse(), which would build a relative curve from config_.
  return FiniteTimeAction::reverse();
}

}  // namespace engine

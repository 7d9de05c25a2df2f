// Movement, scaling and rotation over time. "To" actions go to absolute values; "By" actions add
// relative amounts to the values found when they start. Positions are in the parent's points,
// angles in degrees clockwise.
#pragma once

#include "engine/action_interval.h"
#include "engine/geometry.h"

namespace engine {

class MoveTo : public ActionInterval {
 public:
  static MoveTo* create(float seconds, const Vec2& position);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  Vec2 start_;
  Vec2 end_;
};

class MoveBy : public MoveTo {
 public:
  static MoveBy* create(float seconds, const Vec2& delta);
  void startWithTarget(Node* target) override;
  FiniteTimeAction* reverse() const override;

 private:
  Vec2 delta_;
};

class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float seconds, float scale);
  static ScaleTo* create(float seconds, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  float startX_ = 1, startY_ = 1;
  float endX_ = 1, endY_ = 1;
};

// Multiplies the scale found at start by the factors.
class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float seconds, float factor);
  static ScaleBy* create(float seconds, float factorX, float factorY);
  void startWithTarget(Node* target) override;
  FiniteTimeAction* reverse() const override;

 private:
  float factorX_ = 1, factorY_ = 1;
};

// Turns the shorter way round to the angle and ends exactly on it.
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float seconds, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float destination_ = 0;
  float start_ = 0;
  float delta_ = 0;
};

// Turns by a number of degrees. Turns running together on one node add up.
class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float seconds, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  FiniteTimeAction* reverse() const override;

 private:
  float delta_ = 0;
  float start_ = 0;
  float previous_ = 0;  // the rotation this action set last
};

// A cubic Bézier curve from the start position through two control points to the end.
struct BezierConfig {
  Vec2 endPosition;
  Vec2 controlPoint1;
  Vec2 controlPoint2;
};

// Control points and end relative to the start position.
class BezierBy : public ActionInterval {
 public:
  static BezierBy* create(float seconds, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  FiniteTimeAction* reverse() const override;

 protected:
  BezierConfig config_;  // relative to start_ while running
  Vec2 start_;
};

// Control points and end in the parent's space.
class BezierTo : public BezierBy {
 public:
  static BezierTo* create(float seconds, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  // An absolute curve has no reverse (logged, null).
  FiniteTimeAction* reverse() const override;

 private:
  BezierConfig absolute_;
};

}  // namespace engine

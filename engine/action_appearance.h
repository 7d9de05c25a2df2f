// Opacity, colour and visibility over time.
#pragma once

#include <cstdint>

#include "engine/action_interval.h"
#include "engine/color.h"

namespace engine {

// Fades from the opacity found at start to `opacity` (0..255).
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float seconds, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  uint8_t start_ = 255;
  uint8_t end_ = 255;
};

// To full opacity, from the opacity found at start.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float seconds);
  FiniteTimeAction* reverse() const override;
};

// To opacity 0, from the opacity found at start.
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float seconds);
  FiniteTimeAction* reverse() const override;
};

class TintTo : public ActionInterval {
 public:
  static TintTo* create(float seconds, uint8_t red, uint8_t green, uint8_t blue);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Color3B start_;
  Color3B end_;
};

// Adds the deltas to the colour found at start (each channel clamped to 0..255).
class TintBy : public ActionInterval {
 public:
  static TintBy* create(float seconds, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  FiniteTimeAction* reverse() const override;

 private:
  int16_t delta_[3] = {0, 0, 0};
  int start_[3] = {255, 255, 255};
};

// Hides and shows the node `blinks` times in `seconds` (each blink: hidden for the first half,
// shown for the second); the node ends, and is left when stopped, with the visibility it had
// at start.
class Blink : public ActionInterval {
 public:
  static Blink* create(float seconds, unsigned blinks);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  FiniteTimeAction* reverse() const override;

 private:
  unsigned blinks_ = 1;
  bool originalVisible_ = true;
};

}  // namespace engine

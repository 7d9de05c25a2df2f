// A whole number in a bitmap font that rolls towards a new value (tag 7, record
// "LHScoreCounter").
//
// Rolling: setValue(v) sets the target and, unless a roll already runs, starts a tick every
// 0.1 s. Each tick moves the shown number one step towards the target, the step being 9 to the
// power n where n counts how often the remaining difference can be divided by 10 before it drops
// below 10 (1 below 10, 9 for 10..99, 81 for 100..999, ...), so the step never passes the target.
// The tick that finds the number arrived stops the roll, resets the style and reports
// ZQScoreCounterValueChanged(target, unique name) once. A new target during a roll redirects it;
// there is still one report, at the end.
//
//   0 -> 1234: 729, 810, 891, 972, 1053, 1134, 1215, 1224, 1233, 1234, report on the 11th tick
//   0 -> 100:  81, 90, 99, 100, report on the 5th tick
//
// Styles while rolling: 0 plain; 1 the label at _ZQFontScaleBM(1.3); 2 every digit gets a random
// anchor y in [0.3, 0.7] on each tick, so the digits jump. Each tick also plays the record's
// sound (if any). The number is shown with ZQString::localizedNumber when "Localized" is set,
// otherwise as plain decimal.
//
// Without its record the widget logs and stays inert: no label, no roll, no report.
#pragma once

#include <string>

#include "ZQFramework.x5/ZQScoreCounterDelegate.h"
#include "engine/label_bmfont.h"
#include "leveldoc/level_sprite.h"

class ZQScoreCounter : public leveldoc::LevelSprite {
 public:
  static constexpr float kRollInterval = 0.1f;

  static leveldoc::LevelSprite* spriteWithDescription(const leveldoc::SpriteDescription& d);
  static leveldoc::LevelSprite* batchSpriteWithDescription(const leveldoc::SpriteDescription& d,
                                                           engine::SpriteBatchNode* batch);

  // The step a roll takes when `difference` (either sign) is left to go.
  static long rollStep(long difference);

  void postInit() override;

  // Non-owning: the level layer that owns this widget through the node tree.
  void setDelegate(ZQScoreCounterDelegate* receiver) { receiver_ = receiver; }
  ZQScoreCounterDelegate* delegate() const { return receiver_; }

  void setValue(long value);
  // Shows `value` at once and stops a running roll; no report.
  void setValueInstantly(long value);

  long currentValue() const { return current_; }
  long targetValue() const { return target_; }
  bool isRolling() const { return rolling_; }
  unsigned style() const { return style_; }
  // The child label (owned by the node tree); null without a record.
  engine::LabelBMFont* label() const { return label_; }
  // The text shown for `value` under this counter's "Localized" setting.
  std::string formatted(long value) const;
  // The placeholder's own picture is never drawn once the record asked for a label: the label
  // stands in its place, or, when its font is missing, nothing does.
  void draw(engine::Renderer& renderer, const engine::AffineTransform& world) override;

 private:
  void rollTick(float dt);
  void startRolling();
  void stopRolling();
  void applyRollingStyle();
  void resetStyle();
  void setDigitAnchors(bool random);

  ZQScoreCounterDelegate* receiver_ = nullptr;  // non-owning (see setDelegate)
  std::string fontFile_;
  unsigned style_ = 0;
  unsigned alignment_ = 0;
  engine::LabelBMFont* label_ = nullptr;  // a child: owned by the node tree
  bool placeholderHidden_ = false;
  bool localized_ = false;
  long current_ = 0;
  std::string sound_;
  long target_ = 0;
  bool rolling_ = false;
};

// A row of copies of its own picture, of which the first N are shown (tag 12, record
// "LHItemCounter"): shield charges, lives and the like.
//
// Post-initialisation makes the sprite transparent and builds "MaxValue" item sprites (at most
// kMaxItems) showing the sprite's own picture as its children, at the sprite's centre height:
// item i at x = centre + i x (width + "Offset") for alignment 0, centre - i x (width + offset) for
// alignment 2 (other codes leave the items at the origin). Item i is visible exactly when
// i < value.
//
// setValue(v) (v different from the value): plays the record's sound; every item that appears
// (value <= i < v) blinks 8 times over 1.6 s and is then shown, every item that goes
// (v <= i < value) blinks and is then hidden; each of them gets a burst of small yellow stars
// (kBurstParticles) in the parent of the level's "MAIN_LAYER" at z 98. Then the value is stored
// and ZQItemCounterValueChanged(v, unique name) reported. setValueInstantly(v) shows the new count
// at once, without sound, blink, burst or report.
//
// Without its record the widget logs and stays inert: no items, no reports.
#pragma once

#include <array>
#include <string>

#include "ZQFramework.x5/ZQItemCounterDelegate.h"
#include "engine/sprite.h"
#include "leveldoc/level_sprite.h"

class ZQItemCounter : public leveldoc::LevelSprite {
 public:
  static constexpr int kMaxItems = 10;
  static constexpr float kBlinkSeconds = 1.6f;
  static constexpr unsigned kBlinks = 8;
  static constexpr int kBurstZ = 98;
  static constexpr const char* kBurstParticles = "explosingYellowStarsInRoundSmall.plist";
  static constexpr const char* kBurstLayer = "MAIN_LAYER";

  static leveldoc::LevelSprite* spriteWithDescription(const leveldoc::SpriteDescription& d);
  static leveldoc::LevelSprite* batchSpriteWithDescription(const leveldoc::SpriteDescription& d,
                                                           engine::SpriteBatchNode* batch);

  void postInit() override;

  // Non-owning: the level layer that owns this widget through the node tree.
  void setDelegate(ZQItemCounterDelegate* receiver) { receiver_ = receiver; }
  ZQItemCounterDelegate* delegate() const { return receiver_; }

  void setValue(int value);
  void setValueInstantly(int value);
  int value() const { return value_; }
  int itemCount() const { return itemCount_; }
  // Item i (a child, owned by the node tree), or null.
  engine::Sprite* item(int i) const;

 private:
  void changeItem(int i, bool show);
  void burstAt(engine::Sprite* item);

  unsigned alignment_ = 0;
  std::string sound_;
  float offset_ = 0;
  int maxValue_ = 0;
  std::array<engine::Sprite*, kMaxItems> items_{};  // children: owned by the node tree
  int itemCount_ = 0;
  ZQItemCounterDelegate* receiver_ = nullptr;  // non-owning (see setDelegate)
  int value_ = 0;
};

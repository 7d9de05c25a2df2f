// A two-state control: a level-document sprite with tag 2 and an LHSwitchButton record. Each touch
// that begins on it flips the state, plays its sound and reports the new state to its receiver
// (ZQSwitchButtonDelegate). The switch sprite shows while on, the sprite named "OffUniqueName"
// while off. Switches ignore the layer's GUI flag and the buttons' click lock.
//
// While off, the switch sprite is hidden and the runtime gives hidden sprites no touches, so the
// off sprite takes the touches then (its touch-began observer flips the switch too). A switch
// without an off sprite cannot be turned back on by touch; setStatus still works.
#pragma once

#include <string>

#include "ZQFramework.x5/ZQSwitchButtonDelegate.h"
#include "engine/ref.h"
#include "engine/sprite_batch_node.h"
#include "engine/touch.h"
#include "leveldoc/level_sprite.h"

class ZQSwitchButton : public leveldoc::LevelSprite {
 public:
  // The runtime's factories for tag 2 (auto-released; null when the frame is missing).
  static leveldoc::LevelSprite* spriteWithDescription(const leveldoc::SpriteDescription& d);
  static leveldoc::LevelSprite* batchSpriteWithDescription(const leveldoc::SpriteDescription& d,
                                                           engine::SpriteBatchNode* batch);

  ~ZQSwitchButton() override;

  void postInit() override;
  // Every frame until the runtime reports the loader; then finds the off sprite, registers the
  // touch observer and shows the state.
  void setupButton(float dt);

  // Shows the state (no report).
  void setStatus(bool status);
  bool status() const { return status_; }

  // Flips the state, plays the sound, reports the new state.
  void btnTouchBegin(const leveldoc::TouchInfo& touch);

  // Non-owning: the level layer that owns this switch through the node tree.
  void setDelegate(ZQSwitchButtonDelegate* receiver) { receiver_ = receiver; }
  ZQSwitchButtonDelegate* delegate() const { return receiver_; }
  leveldoc::LevelSprite* offSprite() const { return offSprite_.get(); }
  const std::string& offUniqueName() const { return offUniqueName_; }
  const std::string& sound() const { return sound_; }

  void cleanup() override;

 private:
  static ZQSwitchButton* make(const leveldoc::SpriteDescription& d);
  void forgetOffSprite();

  ZQSwitchButtonDelegate* receiver_ = nullptr;  // non-owning, see setDelegate
  std::string offUniqueName_;
  // Kept alive while it holds this switch's observer (the observer's target is this switch).
  engine::RefPtr<leveldoc::LevelSprite> offSprite_;
  std::string sound_;
  bool status_ = false;
  engine::RefPtr<engine::Touch> lastTouch_;  // the touch that flipped the switch last

};

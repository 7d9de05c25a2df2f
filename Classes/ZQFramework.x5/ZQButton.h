// The pressable control of every screen: a level-document sprite with tag 1 and an LHButton
// record. It shows optional pressed and disabled looks, plays an optional sound and clicked
// animation on release, then reports the click by its unique name to its receiver (the level
// layer, ZQButtonDelegate).
//
// States and what each touch does (enabled, visible, click lock free and the receiver's GUI
// enabled are the "open" conditions; the lock is shared by every button of the program):
//
//   state      event                       open?  what happens                        next state
//   ---------  --------------------------  -----  ----------------------------------  ----------
//   built      post-initialisation         -      record read, base scales kept,      waiting
//                                                  enabled; no record: logged, inert
//   waiting    frame with a loader         -      observers registered; down and      idle
//                                                  disabled sprites hidden
//   idle       finger down on the button   yes    idle animation stopped; down sprite  pressed
//                                                  shown instead of the button, or the
//                                                  down effect (2 grey, 7 shrink to 90%)
//   idle       finger down                 no     nothing                              idle
//   pressed    finger moves (anywhere)     -      nothing                              pressed
//   pressed    finger lifted (anywhere)    yes    lock taken; sound; look restored;    releasing
//                                                  clicked effect started (0 and 2
//                                                  report at once and free the lock)
//   pressed    finger lifted               no     nothing: the pressed look stays      pressed*
//   pressed    touch cancelled             -      look restored, no click              idle
//   releasing  clicked effect ends         -      click reported, lock freed           idle
//   releasing  any finger on any button    -      nothing (the lock is held)           releasing
//   (*) the next press starts from the pressed look.
//
// Disabling changes only the flag and the look (hidden, disabled sprite or grey); enabling
// restores white, hides the down and disabled sprites and starts the idle animation. The lock is
// freed too when the button holding it leaves the scene mid-animation (or no button could ever
// be pressed again).
#pragma once

#include <string>

#include "ZQFramework.x5/ZQButtonDelegate.h"
#include "engine/color.h"
#include "engine/sprite_batch_node.h"
#include "leveldoc/level_loader.h"
#include "leveldoc/level_sprite.h"

class ZQButton : public leveldoc::LevelSprite {
 public:
  static constexpr engine::Color3B kGreyTint{166, 166, 166};
  static constexpr engine::Color3B kWhite{255, 255, 255};

  // EnableEffect codes.
  static constexpr unsigned kEnableNone = 0, kEnableBreathing = 1, kEnableHopping = 2;
  // DownEffect codes.
  static constexpr unsigned kDownNone = 0, kDownGrey = 2, kDownShrink = 7;
  // DisableEffect codes.
  static constexpr unsigned kDisableNone = 0, kDisableHidden = 1, kDisableGrey = 2;
  // ClickedEffect codes; any other code is an error (logged, no click).
  static constexpr unsigned kClickedNone = 0, kClickedGrey = 2, kClickedJelly = 3,
                            kClickedBlink = 4, kClickedBob = 5, kClickedWiggle = 6,
                            kClickedRebound = 8;

  // The runtime's factories for tag 1 (auto-released; null when the frame is missing).
  static leveldoc::LevelSprite* spriteWithDescription(const leveldoc::SpriteDescription& d);
  static leveldoc::LevelSprite* batchSpriteWithDescription(const leveldoc::SpriteDescription& d,
                                                           engine::SpriteBatchNode* batch);

  ~ZQButton() override;

  void postInit() override;
  // Every frame until the runtime reports the loader; then registers the touch observers.
  void setupButton(float dt);
  // For a button whose fields were set by code instead of a record: schedules setupButton.
  void initUserInfo();

  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  // The enabled flag of every tag-1 sprite of the loader, without any change of look.
  static void enableAllZQButtons(leveldoc::LevelLoader* loader);
  static void disableAllZQButtons(leveldoc::LevelLoader* loader);

  // Reports the click to the receiver (if any), then frees the click lock.
  void buttonClicked();

  void btnTouchBegin(const leveldoc::TouchInfo& touch);
  void btnTouchEnded(const leveldoc::TouchInfo& touch);

  // Non-owning: the level layer that owns this button through the node tree.
  void setDelegate(ZQButtonDelegate* receiver) { receiver_ = receiver; }
  ZQButtonDelegate* delegate() const { return receiver_; }

  static bool isClickLocked() { return clickLock_; }

  // Fields, for buttons set up by code (then call initUserInfo).
  void setEnableEffect(unsigned code) { enableEffect_ = code; }
  void setDownUniqueName(const std::string& name) { downUniqueName_ = name; }
  void setDownEffect(unsigned code) { downEffect_ = code; }
  void setDisableUniqueName(const std::string& name) { disableUniqueName_ = name; }
  void setDisableEffect(unsigned code) { disableEffect_ = code; }
  void setClickedEffect(unsigned code) { clickedEffect_ = code; }
  void setSound(const std::string& file) { sound_ = file; }
  unsigned enableEffect() const { return enableEffect_; }
  unsigned downEffect() const { return downEffect_; }
  unsigned disableEffect() const { return disableEffect_; }
  unsigned clickedEffect() const { return clickedEffect_; }
  const std::string& sound() const { return sound_; }
  const std::string& downUniqueName() const { return downUniqueName_; }
  const std::string& disableUniqueName() const { return disableUniqueName_; }

  void cleanup() override;

 private:
  static ZQButton* make(const leveldoc::SpriteDescription& d);
  bool isOpenForTouches() const;
  // The sprite of this button's document with that name; null for an empty or unknown name.
  leveldoc::LevelSprite* namedSprite(const std::string& name) const;
  void hideNamed(const std::string& name) const;
  void startIdleAnimation();
  void restoreLookAfterPress();
  void cancelPress();
  void playClickedEffect();
  void takeClickLock();
  void freeClickLock();

  ZQButtonDelegate* receiver_ = nullptr;  // non-owning, see setDelegate
  unsigned enableEffect_ = 0;
  std::string downUniqueName_;
  unsigned downEffect_ = 0;
  std::string disableUniqueName_;
  unsigned disableEffect_ = 0;
  unsigned clickedEffect_ = 0;
  std::string sound_;
  float baseScaleX_ = 1;
  float baseScaleY_ = 1;
  bool enabled_ = false;
  bool pressed_ = false;  // a press was accepted and no release or cancel has come yet

  // The click lock of every button, and the button that took it (so that a button leaving
  // mid-animation can free it).
  static bool clickLock_;
  static ZQButton* lockHolder_;
};

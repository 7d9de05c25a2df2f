// The settings panel (document "st"), opened from the board and from the main menu over their own
// settings button "st_btnSettings". The panel's settings button lies on the opener's; from it the
// music, sound, power-up and home buttons fan out to their places (0.05 s, 0.10 s, 0.15 s and
// 0.20 s; the panel takes no touch for the first 0.25 s), and the symbol-mode switch last (0.25 s).
//
//   "st_btnMusic" / "st_btnSfx"  open their slide bar (with its lightning), closing the other;
//                                touched again they close their own
//   "st_musicBar" / "st_sfxBar"  the volume, stored in the profile (in memory) and applied at once;
//                                the sound bar plays one "gemClear2-%d.mp3" at the new volume
//   "st_btnHome"                 closes the panel at once, reporting "st_btnHome" (go home)
//   "st_btnSettings"             closes the panel at once, reporting "st_btnSettings"
//   "st_btnPu"                   slides the power-up shop in from the left; when the shop closes
//                                the panel closes at once, reporting "st_btnPu"
//   "st_btnSymbols"              the symbol-mode switch (its off look "st_btnSymbolsOff"): the
//                                profile's symbolMode, in memory like the volumes; the board's
//                                stars follow at once (Player::kSymbolModeChangedNotification)
//
// Opening (no style-in: the panel animates its own buttons):
//   auto* d = GameSettingsDialog::initWithTarget(this, callfuncO_selector(Owner::closed));
//   addChild(d, 200);
// The panel plays "mainTheme.mp3" (looped) when it enters the scene. On tall screens its eleven
// named controls and the panel behind them go to the top edge, as the owners' settings buttons do.
#pragma once

#include <string>

#include "ZQFramework.x5/ZQDialog.h"

class GameSettingsDialog : public ZQDialog {
 public:
  static constexpr const char* kLevelName = "st";
  static constexpr float kFanOutStep = 0.05f;
  static constexpr float kFanOutSeconds = 0.25f;
  enum Control { kNone = 0, kMusicBar = 1, kSfxBar = 2 };
  // Captions: a word under each button and the switch, one beside each bar.
  static constexpr const char* kCaptionFont = "Showcard-shadow.fnt";
  static constexpr float kCaptionScale = 0.36f;
  static constexpr const char* kFillFrame = "st_barFill";  // the lit part of a volume bar
  static constexpr int kCaptionTag = 0x5c01;
  static constexpr int kFillTag = 0x5c02;

  static GameSettingsDialog* initWithTarget(engine::Ref* target, engine::SelCallFuncO callback);

  void setupDialog() override;
  void onEnter() override;
  void ZQButtonClickedForUniqueName(std::string uniqueName) override;
  // Escape (the Back key) closes the panel as its settings button does: play resumes.
  std::string backButtonName() const override { return "st_btnSettings"; }
  // The fanned-out buttons, the bars and the panel: they lie above the shop's frame. The
  // settings button stays, as the screen's own lies under it.
  std::vector<std::string> peekingPartNames() const override;
  void ZQSlideBarValueChanged(float value, std::string uniqueName) override;
  void ZQSwitchButtonValueChanged(bool status, std::string uniqueName) override;
  // The shop's close callback: closes the panel with "st_btnPu".
  void powerUpShopClosed(engine::Ref* name);

  // The open control: 0 none, 1 the music bar, 2 the sound bar.
  int openControl() const { return m_openControl; }
  // The caption under or beside a control of the panel ("" when it has none), for tests.
  std::string captionOf(const char* name) const;
  // How much of the bar's length its lit part covers, 0 to 1 (-1 without a lit part).
  float filledShare(const char* bar) const;

 protected:
  friend class ZQDialog;
  GameSettingsDialog() = default;

 private:
  void expandButtons();
  void openPowerUpShop();
  void enableAfterFanOut(float dt);
  void toggleControl(int control);
  void showControl(int control, bool show);
  void addCaptions();
  // The bar's lit part ("st_barFill", a child of the bar) stretched from its left end to `value`.
  void fillBar(const char* bar, float value);
  void closeWith(const std::string& name);
  leveldoc::LevelSprite* sprite(const char* name) const;

  int m_openControl = kNone;
  bool m_closing = false;  // a closing button was taken; later touches do nothing
};

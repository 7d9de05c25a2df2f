// The widget gallery (`lumigrid --scene widgets`, document "widgets"): one of each widget of the
// framework on one screen, wired so that every touch shows a reaction, and the level layer's
// contracts in use (receivers, the GUI-enabled flag, a dialog over the screen).
//
//   widget          touch                         reaction
//   g_btnScore      shrink, rebound on release    g_score rolls up by 1234; its arrival is reported
//   g_btnItems      grey, jelly                   g_items shows one star more (0 after 4) and its
//                                                 caption g_capItems the count; g_bar refills and
//                                                 decays again
//   g_btnMeter      breathing, wiggle             g_meter swings to its next stop (0, 0.5, 1);
//                                                 g_radial sweeps a quarter further
//   g_btnBattery    disabled (grey) until         g_battery fills a quarter more, flashing
//                   g_switch is on; then bob
//   g_switch        flips on touch                enables or disables g_btnBattery
//   g_btnDialog     pressed sprite, blink         opens WidgetGalleryDialog (zoom in); the gallery's
//                                                 widgets are dead until it is gone
//   g_slideMusic/Sfx  drag the knob               the value of the release, in the status line
//   g_table         drag, fling, bounce; arrows   the row picked, in the status line
//   g_timer         runs down 10 s by itself      starts again when it reaches 0
#pragma once

#include <string>

#include "ZQFramework.x5/LayerNoAd.h"

namespace engine {
class Scene;
}
class ZQLabelTTF;

class WidgetGalleryScene : public LayerNoAd {
 public:
  static constexpr const char* kLevelName = "widgets";
  static constexpr long kScoreStep = 1234;
  // Drawn for the tall screen: the one sprite that stays put there.
  static constexpr const char* kBackground = "g_bg";

  // A new auto-released scene holding one gallery layer.
  static engine::Scene* scene();
  static WidgetGalleryScene* create();
  bool init() override;

  void ZQButtonClickedForUniqueName(std::string uniqueName) override;
  void ZQSwitchButtonValueChanged(bool status, std::string uniqueName) override;
  void ZQSlideBarValueChanged(float value, std::string uniqueName) override;
  void ZQScoreCounterValueChanged(long value, std::string uniqueName) override;
  void ZQProgressTimerValueChanged(float seconds, std::string uniqueName) override;
  void ZQTableViewButton(std::string spriteName, int index, std::string cellName,
                         std::string tableName) override;
  // The dialog's callback: `closer` is the ZQRefString with the closing button's name.
  void dialogClosed(engine::Ref* closer);

  // The status line's text (what the last reaction said).
  const std::string& status() const { return status_; }

 private:
  WidgetGalleryScene() = default;
  // The widget named `name` of the gallery's document as a Widget; null (logged) when missing.
  template <class Widget>
  Widget* widget(const char* name) const;
  void setStatus(const std::string& text);
  // On a tall screen every sprite but the background moves up by the screen offset (44 points),
  // so the 480-point layout sits in the middle.
  void centreOnTallScreens();
  // The stars button's caption (a bitmap-font label): how many stars show of how many.
  void showStarCount();
  void openDialog();

  std::string status_;
  int meterStop_ = 0;  // index into the meter's stops
};

// The loading scene (document "loading"): the game's first screen. It preloads the sound effects
// in ten small steps behind the progress bar "loadingBar", one step per scheduled call, then
// fades the black sprite "fadeOut" in over the whole screen and replaces itself by the main menu.
//
// Every call of loadResources unschedules itself, does step m_loadStep (then counts it), adds 0.1
// to the bar and schedules itself again in 0.01 s:
//   0  "UIClick.mp3"                     5  "shaking2.mp3", "laserCharge3.mp3"
//   1  "gemClear2-1.mp3", "-2.mp3"       6  "ufoBomb8.mp3"
//   2  "gemClear2-3.mp3", "-4.mp3"       7  "ufoHit1.mp3"
//   3  the social-network utility;       8  "LevelCompleted2.mp3", "missionFail.mp3"
//      "scoreTick1.mp3", "gemClear5.mp3" 9  "ready.mp3", "spark.mp3"
//   4  "stDialog1.mp3", "gemDrop2.mp3"   10 "fadeOut": opacity 0, shown at the screen's middle,
//                                           faded in over 0.6 s, then loadMainMenu
//   11 and later: only the bar and the re-schedule, until the menu replaces the scene.
#pragma once

#include "ZQFramework.x5/LayerNoAd.h"

namespace engine {
class Scene;
}
class ZQProgressBar;

class Loading : public LayerNoAd {
 public:
  static constexpr const char* kLevelName = "loading";
  static constexpr float kStepInterval = 0.01f;
  static constexpr float kBarStep = 0.1f;
  static constexpr float kFadeSeconds = 0.6f;
  // The step that starts the fade into the main menu.
  static constexpr int kFadeStep = 10;

  static Loading* create();
  // A new engine scene holding one loading layer (null when the layer cannot be made).
  static engine::Scene* scene();

  bool init() override;
  // One preload step (see the header comment). Scheduled.
  void loadResources(float dt);
  // Replaces the running scene with the main menu, no transition.
  void loadMainMenu();

  int loadStep() const { return m_loadStep; }
  ZQProgressBar* loadingBar() const { return m_loadingBar; }

 protected:
  Loading() = default;

 private:
  void preloadStep(int step);
  void startFadeOut();

  ZQProgressBar* m_loadingBar = nullptr;  // non-owning: a sprite of the document
  int m_loadStep = 0;
};

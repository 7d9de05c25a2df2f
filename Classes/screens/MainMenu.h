// The main menu (document "mm"): the screen the player starts games from.
//
// Set-up: two pulsing stars, the best score beside its caption, the buttons dropping in one after
// another (2.3 s to 2.9 s), the title popping in (3.2 s), the ornament "mm_two" flashing in
// (from 3.5 s) and from then on throwing sparks and flickering at random moments while the
// menu's widgets are enabled; on tall screens the upper half moves up 44 points. When a daily
// bonus is due, its dialog opens 3 s after the set-up, and until it is closed every button of the
// menu is ignored.
//
// Buttons: "mm_btnPlay" wipes the screen and starts the board; "st_btnSettings" opens the
// settings panel; "mm_btnPowerup" slides the power-up shop in from the left; "mm_btnScore"
// replaces the menu at once by the leaderboard; "mm_btnMoreGames" asks the host to open its
// more-games page.
//
// The Back key saves the profile and ends the game, unless a dialog opened from the menu is up.
// Where the host asks before quitting (a desktop window, engine::Application::asksBeforeQuitting)
// it first asks "Quit the game?" (YNDialog; Escape again answers no): yes quits as above, no
// stays, and a daily bonus that came due meanwhile opens then.
// Quitting while the daily bonus waits to be shown keeps the bonus due for the next start: the
// day it was recorded for is given back before the profile is saved.
//
// Music: entering the menu and closing any of its dialogs apply the two volumes of the profile
// and play "mainTheme.mp3" (the music box ignores a repeat of the playing track).
#pragma once

#include <string>

#include "ZQFramework.x5/LayerNoAd.h"

namespace engine {
class Scene;
}
class Player;

class MainMenu : public LayerNoAd {
 public:
  static constexpr const char* kLevelName = "mm";
  static constexpr const char* kMusic = "mainTheme.mp3";
  static constexpr int kDialogZOrder = 200;
  static constexpr int kSparkZOrder = 98;
  static constexpr float kDailyBonusDelay = 3.0f;
  static constexpr const char* kQuitQuestion = "Quit the game?";

  static MainMenu* create();
  // A new engine scene holding one menu (null when the menu cannot be made).
  static engine::Scene* scene();

  bool init() override;
  void onEnter() override;
  void onExit() override;
  void keyBackClicked() override;
  void gameWillPause() override;
  void gameWillResume() override;
  void ZQButtonClickedForUniqueName(std::string uniqueName) override;

  // Dialog close callbacks (the argument, the closing button's name, is not looked at).
  void gameSettingsClicked(engine::Ref* name);
  void powerUpClicked(engine::Ref* name);
  void dailyBonusClicked(engine::Ref* name);
  // The answer to "Quit the game?".
  void quitAnswered(engine::Ref* answer);

  void popDailyBonusDialog();
  void changeToGameScene();
  void changeToLeaderBoardScene();
  // Scheduled at random intervals once the ornament has flashed in; idle while the widgets are
  // disabled, but always re-arming.
  void playSparkEffect(float dt);
  void playFlashTwoEffect(float dt);

  bool isBackKeyEnabled() const { return m_isBackKeyEnabled; }
  bool isDailyBonusPending() const { return m_isDailyBonusPending; }
  bool isAskingToQuit() const { return m_isAskingToQuit; }

 protected:
  MainMenu() = default;

 private:
  void setupBackground();
  void pulseStar(const char* name, float halfPeriod);
  void dropInButtons();
  void runOrnamentIntro();
  void checkDailyBonus();
  // Saves the profile (a daily bonus not shown yet stays due) and ends the game.
  void quitGame();
  leveldoc::LevelSprite* sprite(const char* name) const;

  Player* m_player = nullptr;  // the profile singleton, which outlives the menu
  bool m_isBackKeyEnabled = true;
  bool m_isAskingToQuit = false;          // "Quit the game?" is up
  bool m_isBonusHeldByQuestion = false;   // the daily bonus came due while it was
  bool m_isDailyBonusPending = false;
  bool m_isLeaving = false;  // the board has been asked for: a second Play does nothing
  // The day record before the check that found a bonus due (given back on a quit before paying).
  int m_lastAwardDayBefore = 0;
  int m_awardedDayBefore = 0;
};

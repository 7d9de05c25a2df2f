// The scene-level events around the game flow: pause and resume (dialogs over the board), the Back
// key, the board's buttons, the settings dialog, and leaving for the main menu.
#include "ZQFramework.x5/ZQDialog.h"
#include "ZQFramework.x5/ZQEffect.h"
#include "ZQFramework.x5/ZQMusicBox.h"
#include "ZQFramework.x5/ZQProgressBar.h"
#include "ZQFramework.x5/ZQRefString.h"
#include "board/GameBoard.h"
#include "board/GameParams.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "leveldoc/level_loader.h"
#include "profile/Player.h"
#include "screens/GameSettingsDialog.h"
#include "screens/MainMenu.h"
#include "screens/Tutorial.h"

namespace {

constexpr const char* kIntenseMusic = "themeIntense.mp3";

}  // namespace

void GameBoard::gameWillPause() {
  isBoardActive = false;
  // Pausing the document also stops fsmUpdate and the rising rows.
  if (leveldoc::LevelLoader* loader = levelLoader()) loader->setPaused(true);
  if (speedBonusBar) speedBonusBar->setPaused(true);
  unschedule(schedule_selector(GameBoard::checkAutoRecharge));
  ZQMusicBox::sharedEngine()->stopBackgroundMusic();
  // The tutorial's countdown to its next message stands still under the dialog too.
  if (tutorial) tutorial->gameWillPause();
  LayerNoAd::gameWillPause();
}

void GameBoard::gameWillResume() {
  isBoardActive = true;
  if (leveldoc::LevelLoader* loader = levelLoader()) loader->setPaused(false);
  if (speedBonusBar) speedBonusBar->setPaused(false);
  schedule(schedule_selector(GameBoard::checkAutoRecharge), kRechargeInterval);
  ZQMusicBox* music = ZQMusicBox::sharedEngine();
  if (isInProgress()) {
    if (dangerMode) {
      music->playBackgroundMusic(kIntenseMusic, true);
    } else {
      music->playBackgroundMusicForLevel(player->gameLevel);
    }
  } else {
    music->stopBackgroundMusic();
  }
  // After the board's own resume: a tutorial message still on screen keeps the board frozen.
  // Before the base hook, so the board's world is the active one afterwards.
  if (tutorial) tutorial->gameWillResume();
  LayerNoAd::gameWillResume();
}

void GameBoard::keyBackClicked() {
  // A tutorial message waits for its own tap; the settings panel would open under it.
  if (tutorial && tutorial->isShowingMessage()) return;
  // An open settings panel closes itself on the Back key (play resumes), as every dialog with a
  // way back does; its home button leaves for the main menu.
  if (isSettingsOpen) return;
  if (isBoardActive && isInProgress()) openSettingsDialog();
}

void GameBoard::ZQButtonClickedForUniqueName(std::string uniqueName) {
  if (!isInProgress()) return;
  if (uniqueName == "st_btnSettings") {
    openSettingsDialog();
  } else if (uniqueName == "gp_laserGunPlate") {
    fireLaserGun();
  }
}

void GameBoard::openSettingsDialog() {
  saveGameState();
  ZQDialog* dialog = GameSettingsDialog::initWithTarget(
      this, callfuncO_selector(GameBoard::gameSettingsDialogClosed));
  if (!dialog) {
    engine::log("GameBoard: the settings dialog could not be opened; the game goes on");
    return;
  }
  isSettingsOpen = true;
  addChild(dialog, kDialogZ);
}

void GameBoard::gameSettingsDialogClosed(engine::Ref* name) {
  isSettingsOpen = false;
  auto* text = dynamic_cast<ZQRefString*>(name);
  if (text && text->getString() == "st_btnHome") {
    changeToMMScene();
  } else if (text && text->getString() == "st_btnPu") {
    showChargesInHand();
  }
}

void GameBoard::gameOverClicked(engine::Ref* name) {
  (void)name;  // every button leaves for the main menu
  ZQEffect::sharedManager()->sceneExitEffectWithTarget(
      this, callfunc_selector(GameBoard::changeToMMScene));
}

void GameBoard::changeToMMScene() {
  engine::Scene* next = MainMenu::scene();
  if (!next) {
    engine::log("GameBoard: the main menu could not be made; the board stays");
    return;
  }
  engine::Director::sharedDirector()->replaceScene(next);
}

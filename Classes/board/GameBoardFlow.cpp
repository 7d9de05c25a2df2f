// The game flow: the board scene's state machine from the continue offer to game over.
//
//   state                    parent             duration -> next          enter / execute / exit
//   -----------------------  -----------------  ------------------------  -----------------------------
//   fsmInit                  -                  2.5 s -> fsmLoadSavedGame  -
//   fsmLoadSavedGame         -                  -                         continue offer, or level 1
//   fsmShowReady             -                  4.2 s -> GameInProgress   HUD reset, introduction
//   fsmGameInProgress        -                  -                         music, new grid and row /
//                                                                         - / stop the shine timer
//   fsmFillTiles             fsmGameInProgress  -                         the level's first tiles
//   fsmLoadTilesFromSave     fsmGameInProgress  -                         the saved board
//   fsmWaitForTouch          fsmGameInProgress  -                         danger check / tutorial
//   fsmDestroyTilesByShield  fsmGameInProgress  -                         the shield
//   fsmDropTiles             fsmGameInProgress  -                         effectDelay 0 / drop pass
//   fsmRemoveEmptyCols       fsmGameInProgress  -                         close empty columns
//   fsmDropSpecialTiles      fsmGameInProgress  -                         land the earned UFOs
//   fsmGameEnd               -                  -                         stop the rising rows
//   fsmLevelUp               fsmGameEnd         -                         level end / dialog at 4 s
//   fsmGameOver              fsmGameEnd         4.0 s -> ShowGODialog     bookkeeping, picture
//   fsmShowGameOverDialog    fsmGameEnd         -                         the game-over dialog
//
// Leaving play for the level end or game over exits the current child, then fsmGameInProgress,
// then enters fsmGameEnd and its child, so the shine timer and the rising rows stop on the way.
#include "ZQFramework.x5/FSMState.h"
#include "ZQFramework.x5/ZQMusicBox.h"
#include "ZQFramework.x5/ZQProgressBar.h"
#include "ZQFramework.x5/ZQRefString.h"
#include "board/Blocks.h"
#include "board/GameBoard.h"
#include "board/GameParams.h"
#include "board/NewRow.h"
#include "board/TileClass.h"
#include "board/TutorialEventReceiver.h"
#include "engine/log.h"
#include "leveldoc/level_loader.h"
#include "profile/Player.h"
#include "screens/GameContinueDialog.h"
#include "screens/GameOverDialog.h"
#include "screens/LevelOverDialog.h"
#include "screens/YNDialog.h"

namespace {

constexpr const char* kNewGameQuestion = "Are you sure to\nstart a new game?";
constexpr const char* kLevelCompletedSound = "LevelCompleted2.mp3";

std::string nameOf(engine::Ref* name) {
  auto* text = dynamic_cast<ZQRefString*>(name);
  return text ? text->getString() : std::string();
}

}  // namespace

void GameBoard::setupFSM() {
  if (!fsm) fsm = FSM::create();
  auto add = [this](const char* name, const char* parent, float duration, const char* next,
                    engine::SelCallFunc enter, engine::SelSchedule execute,
                    engine::SelCallFunc exit) {
    NewFSMState record = FSMState::newFSMStateEmpty();
    record.stateName = name;
    record.parentName = parent;
    record.duration = duration;
    record.nextStateName = next;
    if (enter) record.onEnter = FSMCallback(this, enter);
    if (execute) record.onExecute = FSMFloatCallback(this, execute);
    if (exit) record.onExit = FSMCallback(this, exit);
    fsm->addState(FSMState::newState(record));
  };
  const char* top = "";
  const float never = -1.0f;
  add(kInitState, top, kInitSeconds, kLoadSavedGameState, nullptr, nullptr, nullptr);
  add(kLoadSavedGameState, top, never, "",
      callfunc_selector(GameBoard::fsmLoadSavedGameOnEnter), nullptr, nullptr);
  add(kShowReadyState, top, kShowReadySeconds, kInProgressState,
      callfunc_selector(GameBoard::fsmShowReadyOnEnter), nullptr, nullptr);
  add(kInProgressState, top, never, "", callfunc_selector(GameBoard::fsmGameInProgressOnEnter),
      nullptr, callfunc_selector(GameBoard::fsmGameInProgressOnExit));
  add(kFillTilesState, kInProgressState, never, "",
      callfunc_selector(GameBoard::fsmFillTilesOnEnter), nullptr, nullptr);
  add(kLoadTilesFromSaveState, kInProgressState, never, "",
      callfunc_selector(GameBoard::fsmLoadTilesFromSaveOnEnter), nullptr, nullptr);
  add(kWaitForTouchState, kInProgressState, never, "",
      callfunc_selector(GameBoard::fsmWaitForTouchOnEnter),
      schedule_selector(GameBoard::fsmWaitForTouchOnExecute), nullptr);
  add(kDestroyTilesByShieldState, kInProgressState, never, "",
      callfunc_selector(GameBoard::fsmDestroyTilesByShieldOnEnter), nullptr, nullptr);
  add(kDropTilesState, kInProgressState, never, "",
      callfunc_selector(GameBoard::fsmDropTilesOnEnter),
      schedule_selector(GameBoard::fsmDropTilesOnExecute), nullptr);
  add(kRemoveEmptyColsState, kInProgressState, never, "",
      callfunc_selector(GameBoard::fsmRemoveEmptyColsOnEnter), nullptr, nullptr);
  add(kDropSpecialTilesState, kInProgressState, never, "",
      callfunc_selector(GameBoard::fsmDropSpecialTilesOnEnter), nullptr, nullptr);
  add(kGameEndState, top, never, "", callfunc_selector(GameBoard::fsmGameEndOnEnter), nullptr,
      nullptr);
  add(kLevelUpState, kGameEndState, never, "", callfunc_selector(GameBoard::fsmLevelUpOnEnter),
      schedule_selector(GameBoard::fsmLevelUpOnExecute), nullptr);
  add(kGameOverState, kGameEndState, kGameOverSeconds, kShowGameOverDialogState,
      callfunc_selector(GameBoard::fsmGameOverOnEnter), nullptr, nullptr);
  add(kShowGameOverDialogState, kGameEndState, never, "",
      callfunc_selector(GameBoard::fsmShowGameOverDialogOnEnter), nullptr, nullptr);
  fsm->setInitialState(kInitState);
  schedule(schedule_selector(GameBoard::fsmUpdate));
}

void GameBoard::fsmUpdate(float dt) {
  leveldoc::LevelLoader* loader = levelLoader();
  if (loader && loader->isPaused()) return;
  if (fsm) fsm->tick(dt);
}

// --- Start of a game -----------------------------------------------------------------------------

void GameBoard::fsmLoadSavedGameOnEnter() {
  if (player->gameLevel > 0) {
    showLevelInHud(player->gameLevel);
    GameContinueDialog* dialog = GameContinueDialog::initWithTarget(
        this, callfuncO_selector(GameBoard::gameContinueClicked));
    if (dialog) {
      addChild(dialog, kDialogZ);
      dialog->playStyleIn(ZQDialogStyleInFromRight);
      return;
    }
    engine::log("GameBoard: the continue dialog could not be opened; the saved game goes on");
    continueSavedLevel();
  } else {
    resetToLevelOne();
  }
  changeState(kShowReadyState);
}

void GameBoard::gameContinueClicked(engine::Ref* name) {
  const std::string button = nameOf(name);
  if (button == "dl_btnContinue") {
    continueSavedLevel();
    changeState(kShowReadyState);
  } else if (button == "dl_btnNewGame") {
    YNDialog* dialog =
        YNDialog::initWithTarget(this, callfuncO_selector(GameBoard::reconfirmNewGame));
    if (!dialog) {
      engine::log("GameBoard: the new-game question could not be opened; the saved game goes on");
      continueSavedLevel();
      changeState(kShowReadyState);
      return;
    }
    dialog->setMessage(kNewGameQuestion);
    addChild(dialog, kDialogZ);
    dialog->playStyleIn(ZQDialogStyleInZoom);
  }
}

void GameBoard::reconfirmNewGame(engine::Ref* name) {
  if (nameOf(name) == YNDialog::kYesButton) {
    resetToLevelOne();
  } else {
    continueSavedLevel();
  }
  changeState(kShowReadyState);
}

void GameBoard::resetToLevelOne() {
  params->setGameLevel(1);
  player->setGameLevel(1);
  player->savePlayer();
}

// --- A level -------------------------------------------------------------------------------------

void GameBoard::fsmShowReadyOnEnter() {
  setupGameBoard();
  if (player->levelScore != 0) {  // a level resumed in its middle: straight into play
    changeState(kInProgressState);
    return;
  }
  showLevelIntroduction();
}

void GameBoard::fsmGameInProgressOnEnter() {
  ZQMusicBox::sharedEngine()->playBackgroundMusicForLevel(player->gameLevel);
  if (speedBonusBar) speedBonusBar->setPaused(false);
  resetGrid();
  if (newRow) newRow->prepareWithTileSet(params->tileSet, params->boardCols);
  changeState(player->levelBoardString.empty() ? kFillTilesState : kLoadTilesFromSaveState);
  specialTilesHit = 0;
  schedule(schedule_selector(GameBoard::shineGems), kShineInterval);
}

void GameBoard::fsmGameInProgressOnExit() { unschedule(schedule_selector(GameBoard::shineGems)); }

void GameBoard::fsmFillTilesOnEnter() {
  if (params->levelType == 2) {
    fillBossLevel();
  } else {
    fillOrdinaryLevel();
  }
  startAdvanceNewRow();
  changeState(kWaitForTouchState);
}

void GameBoard::fsmLoadTilesFromSaveOnEnter() {
  loadBoardFromString();
  // Restored once: a second interruption before the next save starts the level's board anew.
  player->levelBoardString = "";
  startAdvanceNewRow();
  changeState(kWaitForTouchState);
}

void GameBoard::fsmWaitForTouchOnExecute(float dt) {
  (void)dt;
  // The tutorial starts its next step when it is due.
  if (player->tutorialEnabled && tutorialReceiver) {
    tutorialReceiver->triggerSequentialEvent(-1, nullptr);
  }
}

// --- The end of a level or of the game ------------------------------------------------------------

void GameBoard::fsmGameEndOnEnter() { stopAdvanceNewRow(); }

void GameBoard::fsmLevelUpOnEnter() {
  ZQMusicBox* music = ZQMusicBox::sharedEngine();
  music->stopBackgroundMusic();
  music->playEffect(kLevelCompletedSound);
  if (speedBonusBar) speedBonusBar->setPaused(true);
  // The level is won: the board empties, so the danger warning and the shield display must not
  // go on flashing over it and behind the level-over dialog.
  endDangerMode();
  resetBoard();
  addChainBonus();
  player->setGameLevel(player->gameLevel + 1);
  player->savePlayer();
  levelOverDialogShown = false;
}

void GameBoard::fsmLevelUpOnExecute(float dt) {
  (void)dt;
  if (levelOverDialogShown || fsm->stateTime < kLevelOverDialogDelay) return;
  levelOverDialogShown = true;
  engine::log("Show LO dialog");
  LevelOverDialog* dialog =
      LevelOverDialog::initWithTarget(this, callfuncO_selector(GameBoard::levelOverClicked));
  if (!dialog) {
    engine::log("GameBoard: the level-over dialog could not be opened; the next level starts");
    levelOverClicked(nullptr);
    return;
  }
  addChild(dialog, kDialogZ);
}

void GameBoard::levelOverClicked(engine::Ref* name) {
  (void)name;  // every button goes on to the next level
  params->setGameLevel(player->gameLevel);
  changeBackgroundForLevel(player->gameLevel);
  showChargesInHand();  // the level-over's shop may have filled them
  changeState(kShowReadyState);
}

void GameBoard::fsmGameOverOnEnter() {
  player->setGameLevel(0);
  player->savePlayer();
  ZQMusicBox::sharedEngine()->stopBackgroundMusic();
  showGameOverPicture();
}

void GameBoard::fsmShowGameOverDialogOnEnter() {
  GameOverDialog* dialog =
      GameOverDialog::initWithTarget(this, callfuncO_selector(GameBoard::gameOverClicked));
  if (!dialog) {
    engine::log("GameBoard: the game-over dialog could not be opened; back to the main menu");
    changeToMMScene();
    return;
  }
  addChild(dialog, kGameOverDialogZ);
}

void GameBoard::resetBoard() {
  if (!blocks) return;
  for (int x = 0; x < Blocks::cols; ++x) {
    for (int y = 0; y < Blocks::rows; ++y) {
      TileClass* tile = tileAt(x, y);
      // A tile already on its way out (a group just cleared) keeps its own deletion: stopping
      // its actions would cancel that and leave it on the board for good.
      if (tile && !tile->isDeleting) {
        tile->stopAllActions();
        tile->effectDeleteDelayRandom();
      }
    }
  }
}

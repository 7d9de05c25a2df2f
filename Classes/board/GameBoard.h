// The board scene: a level layer built from the level document "gp" on which the whole game is
// played. This class is large on purpose (it is the scene and the rules' owner); its methods are
// split over files by concern:
//
//   GameBoard.cpp          creation, destruction, the board context, the grid, geometry
//   GameBoardHud.cpp       the heads-up display widgets of "gp" and what they show
//   GameBoardMatching.cpp  group search, clearing a group, the playable-group search, preview
//   GameBoardScore.cpp     booking a move, the chain bonus, travelling and pop-up scores,
//                          comments, the new-high-score banner, the speed-bonus multiplier
//   GameBoardGravity.cpp   board queries, landing callbacks, the drop pass, closing columns
//   GameBoardRows.cpp      the rising row, danger mode, the shield
//   GameBoardSave.cpp      writing and reading the board string
//
// The game flow (the state table, touches, dialogs, pause and resume, level banners, UFO landing
// and the laser) lives in further GameBoard*.cpp files and drives the rules through the state
// machine `fsm`, whose table init() builds (setupFSM). The rule handlers below are the enter /
// execute callbacks of the play states named by the k*State constants.
//
// Coordinates: cells (x, y) with x the column 0..11 from the left and y the row 0..12 from the
// top; positions are engine points in the board layer's space (the tile batch and the particle
// batch sit at its origin).
//
// Ownership: the scene owns its grid, its new row and its state machine (references held here);
// tiles belong to the tile batch "gp"; widgets, labels and effects belong to the node tree.
// Widget pointers below are non-owning (the document's sprites live as long as the scene).
#pragma once

#include <memory>
#include <string>

#include "ZQFramework.x5/FSM.h"
#include "ZQFramework.x5/LayerNoAd.h"
#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine
namespace leveldoc {
class LevelSprite;
}
class Blocks;
class GameParams;
class NewRow;
class Player;
class TileClass;
class Tutorial;
class TutorialEventReceiver;
class ZQLabelBMFont;
class ZQProgressBar;
class ZQProgressMeter;
class ZQProgressRadial;
class ZQScoreCounter;
class ZQDialog;
class ZQKeyTouch;

class GameBoard : public LayerNoAd {
 public:
  // --- State names the rules change to or ask about -----------------------------------------
  static constexpr const char* kInProgressState = "fsmGameInProgress";
  static constexpr const char* kWaitForTouchState = "fsmWaitForTouch";
  static constexpr const char* kDropTilesState = "fsmDropTiles";
  static constexpr const char* kRemoveEmptyColsState = "fsmRemoveEmptyCols";
  static constexpr const char* kDropSpecialTilesState = "fsmDropSpecialTiles";
  static constexpr const char* kDestroyTilesByShieldState = "fsmDestroyTilesByShield";
  static constexpr const char* kLevelUpState = "fsmLevelUp";
  static constexpr const char* kGameOverState = "fsmGameOver";

  static constexpr int kEffectZ = 98;
  static constexpr int kTileTag = 14;
  static constexpr int kParticleCapacity = 500;
  static constexpr int kSpeedBonusLevels = 4;
  static constexpr int kSpeedBonusMarks = 3;
  // The rising row's timer runs at most once a frame.
  static constexpr float kNewRowInterval = 0.016666668f;

  // ===== Creation and geometry (GameBoard.cpp) ================================================
  static GameBoard* create();
  // A new engine scene holding one board.
  static engine::Scene* scene();
  ~GameBoard() override;
  // Level layer and document "gp" (tiles registered for tag 14), the singletons, the board
  // context (setupBoardContext), speedBonusLevel 1, the tutorial layer at z 1000, the scene's
  // set-up (setupBackground) and the state machine with the game's table, ticked every frame
  // (setupFSM).
  bool init() override;
  void lhStep2RegisterCustomSpriteClass() override;
  // The tutorial layer (Tutorial) at z 1000, the receiver of the board's tutorial events.
  void addTutorial();
  // On screen the board listens for "kGBSaveGameStateNotification" (saveGameState); entering
  // also runs gameWillResume.
  void onEnter() override;
  void onExit() override;

  // GameParams' board context from the document: loader, tile batch "gp" of "MAIN_LAYER", a
  // particle batch of "star.png" (500 particles) at z 98, this layer; the level of the profile
  // (GameParams::setGameLevel); the HUD widgets; the new row (not yet prepared).
  void setupBoardContext();
  // Releases the previous grid and makes a new, empty 12 x 13 one (GameParams::blocks).
  void resetGrid();
  Blocks* getBlocks() const { return blocks.get(); }
  NewRow* getNewRow() const { return newRow.get(); }
  FSM* getFSM() const { return fsm.get(); }

  // Centre of cell (x, y); also for rows outside the board (13 is one row below it).
  engine::Vec2 positionOfTileAtXY(int x, int y) const;
  // The cell under an engine point, or (-1, -1). Truncation toward zero: up to a cell left of
  // the board still maps to column 0, up to a cell above it to row 0.
  engine::Vec2 getTileIndexAtPosition(engine::Vec2 point) const;
  // The tile in cell (x, y) of the current grid, or null (also without a grid).
  TileClass* tileAt(int x, int y) const;

  // ===== Matching (GameBoardMatching.cpp) =====================================================
  // matchMark -1 on every tile of the board.
  void queryResetToNormal();
  // Marks and counts the edge-connected group of equal-coloured stars containing (x, y); 0 for
  // an empty cell, a special tile or an already marked tile. Reset the marks first.
  int findMatchesAtXY(int x, int y);
  // The clearing move: the size of the group cleared, or 0 when it has fewer than 3 stars.
  int checkForMatchesAtXY(int x, int y);
  // The first cell (rows 0.., columns 0..) whose group has 3 or more stars, or (-1, -1).
  engine::Vec2 getValidMove();
  // Group preview: selects every star of the group under the cell when it has 3 or more.
  void selectedTile(engine::Vec2 cell);
  void deSelectAllTiles();
  // Shoots down the special tiles stacked directly above (x, y).
  void checkForSpecialAtXY(int x, int y);

  // ===== Score (GameBoardScore.cpp) ===========================================================
  // Books one move's points and special tiles into the profile and the HUD; earns at most one
  // pending special tile; may change to "fsmLevelUp".
  void scoreUpdated(long points, int specialTiles);
  // Level end: every group cleared this level pays 5 points per star once more (levelBonus).
  void addChainBonus();
  void showTravelScore(engine::Vec2 point, int points, float delay);
  void showPopUpScore(engine::Vec2 point, int points, float delay);
  void showPopUpScoreComment(int points, float delay);
  void showPassHighScore();
  void playScoreTickSound();
  // The comment a move of `points` earns, or null below 130.
  static const char* scoreComment(long points);
  // The speed-bonus hysteresis (reacts to "gp_speedBonusColor" only).
  void ZQProgressBarValueChanged(float value, std::string uniqueName) override;
  // Shows the three marks at `point` and adds one more spin to each, or hides and stops them.
  void moveSpeedBonusMark(engine::Vec2 point, bool show);

  // ===== Gravity (GameBoardGravity.cpp) =======================================================
  bool isColStable(int x) const;
  bool isBoardStable() const;
  bool isColEmpty(int x) const;
  engine::Vec2 holeOnBoard() const;
  // 12 - the first occupied row, 0 for an empty board.
  int highestRow() const;
  // End-of-move callbacks (the tile is the node argument).
  void doneMovingTile(engine::Node* tile);
  void doneMovingTileWithDropSfx(engine::Node* tile);
  // State callbacks of "fsmDropTiles" and "fsmRemoveEmptyCols".
  void fsmDropTilesOnEnter();
  void fsmDropTilesOnExecute(float dt);
  void fsmRemoveEmptyColsOnEnter();
  // One drop pass over the stable columns; true when a tile was moved.
  bool dropTilesPass();
  // Packs both halves of the board against the centre line.
  void removeEmptyCols();

  // ===== Rising rows and the shield (GameBoardRows.cpp) =======================================
  void startAdvanceNewRow();
  void stopAdvanceNewRow();
  void advanceNewRow(float dt);
  // Moves the stack up one row and takes the new row in as row 12; prepares the next row.
  void insertNewRow();
  // Shaking columns and danger mode.
  void shakeFilledCols();
  // Danger mode off: the warning stops and hides, the shield display hides (the music is left
  // to the caller).
  void endDangerMode();
  // "fsmWaitForTouch" on enter: the danger check.
  void fsmWaitForTouchOnEnter();
  // "fsmDestroyTilesByShield" on enter: the shield fires, or the game is over.
  void fsmDestroyTilesByShieldOnEnter();

  // ===== Saved board (GameBoardSave.cpp) ======================================================
  // Writes the board string into the profile ("" unless in play with a tile) and saves it.
  // The notification observer form: the argument is ignored.
  void saveGameState(engine::Ref* observer = nullptr);
  // Rebuilds the grid from the profile's levelBoardString: every tile at rest in its cell.
  void loadBoardFromString();

  // ===== Tutorial hook ========================================================================
  // Sends `event` (with the board object it is about) to the tutorial receiver when the
  // profile's tutorial is enabled and at step `event`.
  void tutorialEventAtStep(int event, engine::Node* sprite);
  // Non-owning: the tutorial layer is a child of this scene. Null: no tutorial.
  TutorialEventReceiver* tutorialReceiver = nullptr;
  // The tutorial layer init() adds at z 1000 (also the receiver); non-owning, a child of this
  // scene. The board's pause hooks reach it, and the Back key waits while it shows a message.
  Tutorial* tutorial = nullptr;

  // ===== Fields ===============================================================================
  Player* player = nullptr;      // the singletons, which outlive the scene
  GameParams* params = nullptr;
  int speedBonusLevel = 1;
  float effectDelay = 0.0f;
  int specialTilesHit = 0;
  int pendingSpecialTiles = 0;
  bool dangerMode = false;
  bool isBoardActive = true;
  bool isSettingsOpen = false;
  bool isNewRowRunning = false;

  // --- HUD of "gp" (GameBoardHud.cpp); null when the document lacks one ----------------------
  ZQScoreCounter* scoreCounter = nullptr;
  ZQProgressBar* speedBonusBar = nullptr;
  ZQProgressRadial* ufoPlateProgress = nullptr;
  ZQLabelBMFont* specialReqLabel = nullptr;
  ZQLabelBMFont* levelLabel = nullptr;
  int backgroundNumber = 0;  // the backdrop shown, 1..6; 0 while there is none
  ZQLabelBMFont* refillTimer = nullptr;
  ZQProgressMeter* laserPointer = nullptr;
  ZQProgressBar* shieldBatteryDisplay = nullptr;
  leveldoc::LevelSprite* shieldBatteryOutline = nullptr;
  leveldoc::LevelSprite* redWarning = nullptr;
  leveldoc::LevelSprite* speedBonusPictures[kSpeedBonusLevels - 1] = {};  // 2x, 3x, 4x
  leveldoc::LevelSprite* speedBonusMarks[kSpeedBonusMarks] = {};
  // Binds every widget above by its unique name (missing ones are logged).
  void bindHudWidgets();
  // What the widgets show (each does nothing without its widget).
  void hudShowScore(long score);
  engine::Vec2 scoreCounterPosition() const;
  // The lower edge of the top panel (world y), which the score feedback keeps below; the design
  // line kHudBottomY when the document has no "gp_hudTop".
  float hudBottomEdge() const;
  static constexpr float kHudBottomY = 430.0f;
  static constexpr float kHudClearance = 2.0f;  // points between the panel and a plaque
  float hudSpeedBonusValue() const;
  void hudSetSpeedBonusValue(float value);
  void hudSetUFOProgress(float value);
  void hudSetSpecialRequired(int left);
  void hudSetShieldDisplay(float value);
  void hudShowShield(bool visible);

  // ############################################################################################
  // ===== Game flow (owner: the game flow; GameBoardFlow*.cpp, GameBoardTouch.cpp,
  // ===== GameBoardSetup.cpp, GameBoardUFO.cpp, GameBoardLaser.cpp, GameBoardBanners.cpp) ======
  // The whole game as one state machine (the table is in GameBoardFlow.cpp):
  //   fsmInit (2.5 s) -> fsmLoadSavedGame -> fsmShowReady (4.2 s) -> fsmGameInProgress
  //   { fsmFillTiles | fsmLoadTilesFromSave, fsmWaitForTouch, fsmDropTiles, fsmRemoveEmptyCols,
  //     fsmDropSpecialTiles, fsmDestroyTilesByShield } -> fsmGameEnd { fsmLevelUp -> back to
  //   fsmShowReady | fsmGameOver (4 s) -> fsmShowGameOverDialog -> main menu }.
  static constexpr const char* kInitState = "fsmInit";
  static constexpr const char* kLoadSavedGameState = "fsmLoadSavedGame";
  static constexpr const char* kShowReadyState = "fsmShowReady";
  static constexpr const char* kFillTilesState = "fsmFillTiles";
  static constexpr const char* kLoadTilesFromSaveState = "fsmLoadTilesFromSave";
  static constexpr const char* kGameEndState = "fsmGameEnd";
  static constexpr const char* kShowGameOverDialogState = "fsmShowGameOverDialog";
  static constexpr float kInitSeconds = 2.5f;
  static constexpr float kShowReadySeconds = 4.2f;
  static constexpr float kGameOverSeconds = 4.0f;
  static constexpr float kLevelOverDialogDelay = 4.0f;
  static constexpr float kShineInterval = 7.0f;
  static constexpr float kRechargeInterval = 1.0f;
  static constexpr int kDialogZ = 200;
  static constexpr int kGameOverDialogZ = 99;
  static constexpr int kDarkenZ = 900;

  // --- Flow (GameBoardFlow.cpp) ---------------------------------------------------------------
  // Builds the state table, starts in "fsmInit" and ticks the machine every frame (fsmUpdate).
  void setupFSM();
  // Nothing while the document is paused (a dialog is up); else one tick of the machine.
  void fsmUpdate(float dt);
  void fsmLoadSavedGameOnEnter();
  void fsmShowReadyOnEnter();
  void fsmGameInProgressOnEnter();
  void fsmGameInProgressOnExit();
  void fsmFillTilesOnEnter();
  void fsmLoadTilesFromSaveOnEnter();
  void fsmWaitForTouchOnExecute(float dt);
  void fsmGameEndOnEnter();
  void fsmLevelUpOnEnter();
  void fsmLevelUpOnExecute(float dt);
  void fsmGameOverOnEnter();
  void fsmShowGameOverDialogOnEnter();
  // The first tiles of an ordinary level / of a boss level (from the boss table)
  // (GameBoardFill.cpp).
  void fillOrdinaryLevel();
  void fillBossLevel();
  // Stores a new tile at (x, y), puts it at row `fromRow` (above the screen) and drops it in:
  // wait `delay`, fall (13 - y) x 0.15 s with the small bounce, land with the drop sound.
  void dropNewTile(TileClass* tile, int x, int y, int fromRow, float delay);

  // Pause hooks: every dialog over the board calls them when it opens and when it goes.
  void gameWillPause() override;
  void gameWillResume() override;
  void keyBackClicked() override;
  // "st_btnSettings" and "gp_laserGunPlate" during play; other names and states: nothing.
  void ZQButtonClickedForUniqueName(std::string uniqueName) override;
  // Dialog callbacks: the argument is the ZQRefString with the closing button's unique name.
  void gameContinueClicked(engine::Ref* name);
  void reconfirmNewGame(engine::Ref* name);
  void levelOverClicked(engine::Ref* name);
  void gameOverClicked(engine::Ref* name);
  void gameSettingsDialogClosed(engine::Ref* name);
  // A new game: level 1 in GameParams and the profile, profile saved.
  void resetToLevelOne();
  // Replaces the running scene with the main menu.
  void changeToMMScene();
  // Every tile stops and vanishes at a random moment within 2 s.
  void resetBoard();
  // Saves the board and opens the settings dialog (Back key and "st_btnSettings" during play).
  void openSettingsDialog();

  // --- UFOs landing, laser gun, recharging (GameBoardUFO.cpp, GameBoardLaser.cpp) ------------
  // "fsmDropSpecialTiles" on enter: lands every pending UFO, then waits for a touch.
  void fsmDropSpecialTilesOnEnter();
  // One pending UFO onto a column with row 1 empty; false when no column qualifies (lost).
  bool dropOneSpecialTile();
  // Fires one laser charge, if there is one: screen shake, one charge less, the shot.
  void fireLaserGun();
  // The shot: up to laserPower x 3 stars, mostly of one colour, from the bottom row up.
  void clearOneTileSubType();
  // Every 1.0 s while the board is active: the laser and shield refill clocks and displays.
  void checkAutoRecharge(float dt);
  // Hides the shield display again unless the board is in danger mode.
  void hideShieldProtector();
  // "gp_pointer" shows gameLaserCount / laserCapacity.
  void showLaserCharges();
  // The gun and the shield display as the charges in hand are now (after a visit to the
  // power-up shop, which may have filled them to a new capacity).
  void showChargesInHand();
  // The gun plate and pointer lit (and the refill timer hidden) or greyed.
  void tintLaserGun(bool charged);

  // --- Touches (GameBoardTouch.cpp) -----------------------------------------------------------
  // Touch-down on a group clears it; a drag previews the group under the finger; a release on a
  // group clears it unless the touch already cleared one. Touches outside the board, or while
  // not in play, are not claimed.
  bool touchBegan(engine::Touch* touch) override;
  void touchMoved(engine::Touch* touch) override;
  void touchEnded(engine::Touch* touch) override;
  void touchCancelled(engine::Touch* touch) override;
  // The cell under a touch, or (-1, -1).
  engine::Vec2 cellOfTouch(engine::Touch* touch) const;
  // The board's document is paused: a dialog or a tutorial message holds the board still.
  bool isFrozen() const;
  TileClass* touchedTile = nullptr;  // non-owning: compared only, never dereferenced later
  bool isTouchConsumed = false;

  // --- Scene set-up (GameBoardSetup.cpp) ------------------------------------------------------
  // The one-time set-up after the board context: background, tall-screen moves, the high-score
  // labels, the scene-enter effect.
  void setupBackground();
  // The HUD reset when a level begins or resumes.
  void setupGameBoard();
  // A new random background picture "gp_bg1..6" (the level number is not used).
  void changeBackgroundForLevel(int level);
  // The backdrop picture "gp_bg<n>" (1..6) in place of the one shown; the number is kept in
  // backgroundNumber for the saved board.
  void showBackground(int n);
  // A continued level as it was left: the saved level's parameters, then its kept colour order.
  void continueSavedLevel();
  // The level and the game's score so far in the HUD (also the saved game's, behind the
  // continue offer).
  void showLevelInHud(int level);
  // The document's sprite of that unique name, or null.
  leveldoc::LevelSprite* namedSprite(const std::string& name) const;
  // Every star on the board and in the incoming row shows its symbol while the profile's
  // symbolMode is on (the notification observer form: the argument is ignored).
  void symbolModeChanged(engine::Ref* observer = nullptr);

  // --- Keys (GameBoardKeys.cpp) ---------------------------------------------------------------
  // The arrows walk the highlight ring over the cells, Space or Enter shows the group under it
  // while held and taps the cell when let go (the keyboard's own touch at its centre), L and P
  // press the laser gun and the settings button. The first key after the ring was hidden only
  // shows it; a finger's touch hides it. Other keys are not taken.
  bool keyPressed(engine::KeyCode key) override;
  void keyReleased(engine::KeyCode key) override;
  bool isKeyRingShown() const;
  void showKeyRing();
  void hideKeyRing();
  static constexpr int kKeyRingZ = 97;      // over the tiles, under the particles
  leveldoc::LevelSprite* keyRing = nullptr;  // "gp_keyRing", a child of the scene; made on first use
  int keyColumn = 6;                          // the ring's cell, from the middle of the board
  int keyRow = 6;
  bool keyPreviewing = false;                 // Space or Enter is held over a shown ring
  std::unique_ptr<ZQKeyTouch> keyWatcher;     // hides the ring on a finger's touch

  // --- Banners and shine (GameBoardBanners.cpp) -----------------------------------------------
  void showLevelIntroduction();
  void showGameOverPicture();
  // One of the four shine sweeps over the stars (every 7.0 s during play).
  void shineGems(float dt);

  bool levelOverDialogShown = false;  // once per visit of "fsmLevelUp"
  // ############################################################################################

 protected:
  GameBoard() = default;

  engine::RefPtr<Blocks> blocks;
  engine::RefPtr<NewRow> newRow;
  engine::RefPtr<FSM> fsm;

 private:
  bool isInProgress() const;
  void changeState(const char* name);
  // Moves the tile in the grid and runs its move to cell (x, y) followed by `done`.
  void moveTileTo(TileClass* tile, int x, int y, float seconds, float delay, bool dropSound);
  void popSpeedBonusPicture(int level);
  void addScoreLabel(engine::Node* label);
};

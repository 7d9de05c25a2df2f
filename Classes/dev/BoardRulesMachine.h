// The play states of the board's state machine, wired to the board's rule handlers: what the
// board demo scene and the rules' tests run the board with. The full game flow (introduction,
// level end, dialogs, UFO landing) builds its own table; this one covers play only:
//
//   "fsmGameInProgress"            parent of the play states; entered first
//     "fsmWaitForTouch"            enter: shakeFilledCols
//     "fsmDropTiles"               enter: effectDelay = 0; execute: one drop pass
//     "fsmRemoveEmptyCols"         enter: close the empty columns, then "fsmDropSpecialTiles"
//     "fsmDropSpecialTiles"        enter: counts the pending UFOs as landed (none are dropped) and
//                                  goes on to "fsmWaitForTouch"
//     "fsmDestroyTilesByShield"    enter: the shield
//   "fsmGameEnd"                   enter: stopAdvanceNewRow
//     "fsmLevelUp", "fsmGameOver"  nothing
//
// The machine is ticked every frame by the engine's scheduler unless the board's document is
// paused; it takes the ticking over from the board (whose own table it replaces). Ownership: whoever creates it keeps it (retains it); it points at the board without
// owning it, so it must not outlive the board.
#pragma once

#include "engine/ref.h"

class GameBoard;

class BoardRulesMachine : public engine::Ref {
 public:
  // Builds the states on board->getFSM(), enters "fsmWaitForTouch" and starts ticking.
  static BoardRulesMachine* create(GameBoard* board);
  ~BoardRulesMachine() override;

  void tick(float dt);
  void dropSpecialTilesOnEnter();
  void gameEndOnEnter();

  // UFOs the board earned while this machine ran (each "fsmDropSpecialTiles" adds the pending).
  int landedSpecialTiles = 0;

 private:
  explicit BoardRulesMachine(GameBoard* board) : board_(board) {}
  void build();

  GameBoard* board_;  // not owned, see the header comment
};

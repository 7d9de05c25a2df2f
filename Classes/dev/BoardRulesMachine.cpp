/*
 * Fills the board's own FSM with a small table of play states and then drives it from a per-frame
 * scheduler callback. Most states call the board's handlers, which pick the next state themselves;
 * landing UFOs and ending the game are handled here. Creation builds the table, enters the waiting
 * state and takes over the ticking, so the board must already have its FSM by then.
 */
#include "dev/BoardRulesMachine.h"

#include "ZQFramework.x5/FSMState.h"
#include "board/GameBoard.h"
#include "engine/director.h"
#include "engine/scheduler.h"
#include "leveldoc/level_loader.h"

namespace {

// An empty parent name makes a top-level state. Callbacks the caller does not fill in stay as the
// empty record has them.
NewFSMState stateRecord(const char* name, const char* parent) {
  NewFSMState record = FSMState::newFSMStateEmpty();
  record.stateName = name;
  record.parentName = parent;
  return record;
}

}  // namespace

// Null for a missing board or a board without an FSM, because build uses both unchecked.
BoardRulesMachine* BoardRulesMachine::create(GameBoard* board) {
  if (!board || !board->getFSM()) return nullptr;
  auto* machine = new BoardRulesMachine(board);
  machine->build();
  machine->autorelease();
  return machine;
}

// Takes the tick off the scheduler, so no callback is left naming a destroyed object.
BoardRulesMachine::~BoardRulesMachine() {
  engine::Director::sharedDirector()->getScheduler()->unscheduleAllForTarget(this);
}

void BoardRulesMachine::build() {
  FSM* fsm = board_->getFSM();
  GameBoard* b = board_;
  const char* play = GameBoard::kInProgressState;

  // Parent states go in before the states that name them as parent.
  fsm->addState(FSMState::newState(stateRecord(play, "")));

  NewFSMState wait = stateRecord(GameBoard::kWaitForTouchState, play);
  wait.onEnter = FSMCallback(b, callfunc_selector(GameBoard::fsmWaitForTouchOnEnter));
  fsm->addState(FSMState::newState(wait));

  NewFSMState drop = stateRecord(GameBoard::kDropTilesState, play);
  drop.onEnter = FSMCallback(b, callfunc_selector(GameBoard::fsmDropTilesOnEnter));
  drop.onExecute = FSMFloatCallback(b, schedule_selector(GameBoard::fsmDropTilesOnExecute));
  fsm->addState(FSMState::newState(drop));

  NewFSMState close = stateRecord(GameBoard::kRemoveEmptyColsState, play);
  close.onEnter = FSMCallback(b, callfunc_selector(GameBoard::fsmRemoveEmptyColsOnEnter));
  fsm->addState(FSMState::newState(close));

  NewFSMState land = stateRecord(GameBoard::kDropSpecialTilesState, play);
  land.onEnter = FSMCallback(this, callfunc_selector(BoardRulesMachine::dropSpecialTilesOnEnter));
  fsm->addState(FSMState::newState(land));

  NewFSMState shield = stateRecord(GameBoard::kDestroyTilesByShieldState, play);
  shield.onEnter = FSMCallback(b, callfunc_selector(GameBoard::fsmDestroyTilesByShieldOnEnter));
  fsm->addState(FSMState::newState(shield));

  NewFSMState end = stateRecord("fsmGameEnd", "");
  end.onEnter = FSMCallback(this, callfunc_selector(BoardRulesMachine::gameEndOnEnter));
  fsm->addState(FSMState::newState(end));
  fsm->addState(FSMState::newState(stateRecord(GameBoard::kLevelUpState, "fsmGameEnd")));
  fsm->addState(FSMState::newState(stateRecord(GameBoard::kGameOverState, "fsmGameEnd")));

  fsm->setInitialState(play);
  fsm->changeState(GameBoard::kWaitForTouchState);
  // This table replaces the board's own: the machine is ticked here, once a frame, and the
  // board's own per-frame tick stops (two ticks a frame would run every drop pass twice).
  b->unschedule(schedule_selector(GameBoard::fsmUpdate));
  // Interval 0 means every frame, and false starts the callback unpaused.
  engine::Director::sharedDirector()->getScheduler()->scheduleSelector(
      schedule_selector(BoardRulesMachine::tick), this, 0, false);
}

// A pause of the document freezes the FSM where it stands; a board with no loader is ticked
// regardless.
void BoardRulesMachine::tick(float dt) {
  leveldoc::LevelLoader* loader = board_->levelLoader();
  if (loader && loader->isPaused()) return;
  board_->getFSM()->tick(dt);
}

// The count is moved and zeroed before the state changes, so no UFO is counted twice: 2 pending on
// a total of 3 leave 5 landed and 0 pending.
void BoardRulesMachine::dropSpecialTilesOnEnter() {
  landedSpecialTiles += board_->pendingSpecialTiles;
  board_->pendingSpecialTiles = 0;
  board_->getFSM()->changeState(GameBoard::kWaitForTouchState);
}

void BoardRulesMachine::gameEndOnEnter() { board_->stopAdvanceNewRow(); }

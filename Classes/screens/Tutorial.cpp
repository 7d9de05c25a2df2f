/*
 * Runs a table of guide steps over the board. A matching board event moves the machine from idle
 * to a timed wait, the end of the wait shows the message, and the awaited tap counts the step and
 * returns to idle. The step number lives in the profile; the target, touch rectangle and tap flags
 * belong to the message on screen. Showing has a fixed order: point at the target, freeze the
 * board, write the text, then shift it, since each part reads what the earlier ones left.
 */
#include "screens/Tutorial.h"

#include <cmath>
#include <vector>

#include "ZQFramework.x5/FSMState.h"
#include "ZQFramework.x5/ZQKeyTouch.h"
#include "ZQFramework.x5/ZQKeyboardFocus.h"
#include "ZQFramework.x5/ZQMath.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "board/GameParams.h"
#include "board/TileClass.h"
#include "engine/action_appearance.h"
#include "engine/label_bmfont.h"
#include "engine/log.h"
#include "engine/touch.h"
#include "leveldoc/level_loader.h"
#include "leveldoc/level_sprite.h"
#include "profile/Player.h"

namespace {

using Pointer = Tutorial::Pointer;

// Event numbers as the board passes them to triggerSequentialEvent; a row naming one of them waits
// for exactly that number.
constexpr int kPlayableGroup = 2;
constexpr int kUFOHalfway = 4;
constexpr int kUFOLanded = 5;
constexpr int kUFODestroyed = 6;
constexpr int kDangerBegan = 7;
constexpr int kAny = Tutorial::kAnyEvent;

// Hidden sprites of "tu" wait here, and the touch rectangle of a step that waits for nothing.
constexpr float kOffScreen = -1000.0f;
// The arrow blinks once a second for as long as anyone could read a message.
constexpr float kBlinkSeconds = 6000.0f;
constexpr unsigned kBlinks = 6000;
constexpr const char* kSheetDocument = "tu.pshs";
constexpr const char* kFingerAnimation = "fingerTap";

// Doubles as "no point" in the step table, so a row cannot use the design origin as a real place
// for its arrow.
const engine::Vec2 kNowhere;

// Converts two opposite corners of the box in its parent's space, which gives the world box as
// long as the parents only move and enlarge or shrink, without turning. A node without a parent is
// taken to be in world space already.
engine::Rect worldBox(const engine::Node* node) {
  const engine::Rect box = node->boundingBox();
  const engine::Node* parent = node->getParent();
  if (!parent) return box;
  const engine::Vec2 low = parent->convertToWorldSpace(box.origin);
  const engine::Vec2 high =
      parent->convertToWorldSpace(engine::Vec2(box.maxX(), box.maxY()));
  return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// The centre of a board tile (a star or a UFO) on the screen.
engine::Vec2 centreOf(const engine::Node* node) {
  const engine::Size& size = node->getContentSize();
  return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// The middle of a tile's lower edge: the finger touches the star from below, so the hand hangs
// under it and the star itself stays in sight.
engine::Vec2 lowerEdgeOf(const engine::Node* node) {
  const engine::Size& size = node->getContentSize();
  return node->convertToWorldSpace(engine::Vec2(size.width / 2, 0));
}

// Where an arrow from `from` first meets a tile: its centre drawn back towards `from` by half the
// tile, so the arrowhead stops at the tile's rim instead of covering it.
engine::Vec2 rimOf(const engine::Node* node, engine::Vec2 from) {
  const engine::Vec2 centre = centreOf(node);
  const float dx = from.x - centre.x;
  const float dy = from.y - centre.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  const float half = worldBox(node).size.height / 2;
  // Also keeps the division below away from a zero length. Otherwise, from (160, 240) to a tile
  // centred at (160, 340) with half 20, the length is 100 and the result is (160, 320).
  if (length <= half) return centre;
  return engine::Vec2(centre.x + dx / length * half, centre.y + dy / length * half);
}

// The world place of the node's anchor point, not of its middle; for a sprite anchored elsewhere
// the two differ.
engine::Vec2 positionOf(const engine::Node* node) {
  const engine::Node* parent = node->getParent();
  return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// A star or UFO is still the one the step is about while it stands on the board.
bool isStillOnBoard(const engine::Node* node) {
  if (!node || !node->getParent()) return false;
  // A tile being cleared can still have its parent, so the flag is checked as well. A node that is
  // no tile, such as the laser gun's plate, counts for as long as it has a parent.
  const auto* tile = dynamic_cast<const TileClass*>(node);
  return !tile || !tile->isDeleting;
}

}  // namespace

// The row index is the number saved in the profile, so inserting or reordering rows changes where
// a half-finished tutorial goes on. A row without OK needs a pointer that leaves targetSprite set;
// msgBox falls back to the button when it is null.
const Tutorial::Step Tutorial::kSteps[Tutorial::kStepCount] = {
    {kAny, 1.0f, false, Pointer::None, nullptr, kNowhere, true,
     "Welcome!\n\nYou will be guided by\na simple tutorial\non your first game"},
    {kAny, 2.0f, false, Pointer::None, nullptr, kNowhere, true,
     "Scoring\n\nTap on 3 or more\nmatching stars"},
    {kPlayableGroup, 0.1f, true, Pointer::FingerAtTarget, nullptr, kNowhere, false,
     "Tap this star"},
    {kAny, 4.0f, false, Pointer::None, nullptr, kNowhere, true,
     "Higher score can be achieved\nby tapping larger group\nof stars"},
    {kUFOHalfway, 0.1f, false, Pointer::ArrowAtBoard, "gp_UFOPlateProgress", kNowhere, true,
     "UFO will land when you\nhave shot enough stars"},
    {kUFOLanded, 1.5f, true, Pointer::ArrowAtTarget, nullptr, kNowhere, true,
     "A UFO has landed!\ndestroy stars below to\nshock the UFO"},
    {kUFODestroyed, 0.5f, false, Pointer::ArrowAtBoard, "specialReqLabel", kNowhere, true,
     "The objective is to\nshoot down the number of\nUFO shown on each level"},
    {kDangerBegan, 0.5f, false, Pointer::ArrowAtBoard, "gp_shieldBatteryOutline", kNowhere, true,
     "Stars will break your shield\nonce they reach the top and\ngame will be over when the\n"
     "shield is completely gone"},
    {kAny, 1.0f, true, Pointer::FingerAtBoard, "gp_laserGunPlate", kNowhere, false,
     "The Laser Gun is\na powerful weapon\nTap the laser gun to\nwipe out some stars"},
    {kAny, 5.0f, false, Pointer::None, nullptr, kNowhere, true,
     "Both Laser Gun and Shield\ncan be upgraded\nwith Star Coins from\nthe Power Up menu"},
    {kAny, 0.3f, false, Pointer::None, nullptr, kNowhere, true,
     "Star Coins can be earned\nfrom daily bonus and\nby destroying UFOs"},
    // The speed-bonus levels lie in the bottom bar, below the board, in our board document; the
    // design point is where the arrow goes when that document lacks them.
    {kAny, 10.0f, false, Pointer::ArrowAtBoard, "gp_speedBonus2x", engine::Vec2(97, 83), true,
     "Rapid scoring can\nlead you to x2 x3 or x4 bonus\n\nGood Luck!"},
};

Tutorial* Tutorial::create() { return engine::initialized(new Tutorial()); }

Tutorial::~Tutorial() {
  // The tick stops before the machine goes; the machine's states hold callbacks into this layer.
  unscheduleAllSelectors();
  fsm.reset();
}

bool Tutorial::init() {
  if (!LayerNoAd::init()) return false;
  player = Player::sharedPlayer();
  params = GameParams::sharedManager();
  loadLevel(kLevelName);
  hideDocumentSprites();
  waitingForTap = false;
  passThrough = false;
  messageLabel = nullptr;
  touchRect = engine::Rect(kOffScreen, kOffScreen, 1, 1);
  setupFSM();
  // Loading turned touches on; an inactive tutorial stays out of touch dispatch altogether.
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  // Decided once, after the player and the document are in place. Without the tick the machine
  // stays in fsmInit, where triggerSequentialEvent turns every event away.
  const bool active = isActive();
  setTouchEnabled(active);
  if (active) schedule(schedule_selector(Tutorial::fsmUpdate));
  return true;
}

void Tutorial::setupFSM() {
  fsm = FSM::create();
  auto add = [this](const char* name, float duration, const char* next, engine::SelCallFunc enter) {
    NewFSMState record = FSMState::newFSMStateEmpty();
    record.stateName = name;
    record.duration = duration;
    record.nextStateName = next;
    if (enter) record.onEnter = FSMCallback(this, enter);
    fsm->addState(FSMState::newState(record));
  };
  const float never = -1.0f;
  // Only a placeholder: fireEventAfterSeconds writes the step's own delay before each entry into
  // the wait.
  const float firstWait = 0.01f;
  add(kInitState, kInitSeconds, kIdleState, nullptr);
  add(kIdleState, never, "", nullptr);
  add(kWaitState, firstWait, kTimedEventState, nullptr);
  add(kTimedEventState, never, "", callfunc_selector(Tutorial::fsmTimedEventOnEnter));
  fsm->setInitialState(kInitState);
}

bool Tutorial::isActive() const {
  return player && player->tutorialEnabled && player->tutorialStep >= 0 &&
         player->tutorialStep < kStepCount;
}

bool Tutorial::isShowingMessage() const { return fsm && fsm->isStateActive(kTimedEventState); }

void Tutorial::fsmUpdate(float dt) {
  leveldoc::LevelLoader* loader = levelLoader();
  // The frame's dt is dropped, not saved up, so time spent under a pause does not count towards a
  // step's delay.
  if (loader && loader->isPaused()) return;
  if (fsm) fsm->tick(dt);
}

// --- When the next message is due ----------------------------------------------------------------

void Tutorial::triggerSequentialEvent(int event, engine::Node* sprite) {
  // Events outside idle are dropped, not queued: one that comes during a wait or a message is lost
  // to the guide, and the step takes the next matching one.
  if (!fsm || !fsm->isStateActive(kIdleState) || !player || !player->tutorialEnabled) return;
  const int step = player->tutorialStep;
  // Confirming step 11 leaves the number at 12 with the machine in idle, so the event after it
  // lands here and closes the guide.
  if (step >= kStepCount) {
    endTutorial();
    return;
  }
  if (step < 0) return;
  const Step& rule = kSteps[step];
  // At step 4 the rule wants event 4, so the -1 of an ordinary tick is ignored; at step 3 the rule
  // is kAnyEvent and that same -1 starts the wait.
  if (rule.event != kAnyEvent && rule.event != event) return;
  // Taken now because the message comes later, 1.5 s for a landed UFO; the reference keeps the
  // sprite valid until then, even if the board drops it.
  if (rule.takesSprite) targetSprite = sprite;
  fireEventAfterSeconds(rule.delay);
}

void Tutorial::fireEventAfterSeconds(float seconds) {
  if (!fsm || !fsm->isStateActive(kIdleState)) return;
  // Written before the change of state, so the wait starts with this step's delay and not with the
  // one left by the last step.
  if (FSMState* wait = fsm->getStateByName(kWaitState)) wait->duration = seconds;
  fsm->changeState(kWaitState);
}

void Tutorial::endTutorial() {
  player->tutorialEnabled = false;
  player->saveTutorialProgress();
  unschedule(schedule_selector(Tutorial::fsmUpdate));
  setTouchEnabled(false);
  engine::log("Tutorial: finished");
}

// --- Showing a step ------------------------------------------------------------------------------

void Tutorial::fsmTimedEventOnEnter() {
  const int step = player->tutorialStep;
  if (step < 0 || step >= kStepCount) {
    fsm->changeState(kIdleState);
    return;
  }
  const Step& rule = kSteps[step];
  // Everything the last message left is cleared before pointing. A leftover sight rectangle would
  // be joined with the new one and push the message away from a place that no longer matters.
  touchRect = engine::Rect(kOffScreen, kOffScreen, 1, 1);
  waitingForTap = false;
  passThrough = false;
  hasSightRect = false;
  if (!pointForStep(rule)) {
    // The star the step was about went while its message was due: the board reports another.
    targetSprite.reset();
    // Nothing is frozen or shown yet, so there is nothing to undo. The step number stays, and the
    // same step waits for its event again.
    fsm->changeState(kIdleState);
    return;
  }
  freezeBoard();
  msgBox(rule.message, rule.withOk);
  // Last, because the message's extent is known only once the label, frame and button have been
  // placed.
  if (hasSightRect) moveMessageClearOf(sightRect);
}

bool Tutorial::pointForStep(const Step& step) {
  const engine::Vec2 centre = ZQUtilMgr->_ZQccp(160, 240);
  // Only the two pointers at the event's sprite can put the step off. A missing board sprite
  // merely costs the pointer, and the message still shows.
  switch (step.pointer) {
    case Pointer::None:
      return true;
    case Pointer::FingerAtTarget:
      if (!isStillOnBoard(targetSprite.get())) return false;
      fingerTapAt(lowerEdgeOf(targetSprite.get()));
      keepInSight(worldBox(targetSprite.get()));
      return true;
    case Pointer::ArrowAtTarget:
      // A UFO shot down while its message was due: the step waits for the next one to land.
      if (!isStillOnBoard(targetSprite.get())) return false;
      arrowPointAt(rimOf(targetSprite.get(), centre));
      keepInSight(worldBox(targetSprite.get()));
      // This step is confirmed by OK, so the UFO is let go. FingerAtTarget keeps its sprite, whose
      // box becomes the touch rectangle.
      targetSprite.reset();
      return true;
    case Pointer::ArrowAtBoard:
      if (leveldoc::LevelSprite* sprite = boardSprite(step.boardSprite)) {
        arrowPointAt(positionOf(sprite));
      } else if (step.point != kNowhere) {
        arrowPointAt(ZQUtilMgr->_ZQccp(step.point));
      }
      return true;
    case Pointer::FingerAtBoard:
      // Replaces whatever sprite came with the event. If the board lacks the plate this becomes
      // null, and msgBox then gives the step an OK button.
      targetSprite = boardSprite(step.boardSprite);
      if (targetSprite) fingerTapAt(positionOf(targetSprite.get()));
      return true;
  }
  return true;
}

void Tutorial::keepInSight(const engine::Rect& box) {
  // The first box replaces the old rectangle, later ones widen it. A star at (100, 100) and a
  // finger at (110, 60), each 40 by 40, give a box at (100, 60) of 50 by 80.
  sightRect = hasSightRect ? sightRect.unionWithRect(box) : box;
  hasSightRect = true;
}

void Tutorial::msgBox(const std::string& text, bool withOk) {
  ZQUtil* util = ZQUtilMgr;
  engine::LabelBMFont* label =
      engine::LabelBMFont::create(text, kFont, 0, engine::TextAlignment::Center);
  if (label) {
    label->setScale(util->_ZQFontScaleBM(kFontScale));
    addChild(label, kMessageZ);
    placeAt(label, util->_ZQccp(160, 240));
  } else {
    // The step goes on without its words: the frame, the touch rectangle and the flags are still
    // set below, so it can be confirmed.
    engine::log("Tutorial: the message could not be written in %s", kFont);
  }
  if (messageLabel) messageLabel->removeFromParentAndCleanup(true);
  messageLabel = label;
  leveldoc::LevelSprite* frame = documentSprite("tu_dialog");
  if (frame) {
    placeAt(frame, util->_ZQccp(160, 240));
    frame->setVisible(true);
  }
  if (!withOk && !targetSprite) {
    // Nothing to tap but the message itself would leave the board frozen for good.
    engine::log("Tutorial: step %d has nothing to point at; it waits for OK instead",
                player->tutorialStep);
    withOk = true;
  }
  if (withOk) {
    leveldoc::LevelSprite* ok = documentSprite("tu_btnOk");
    if (ok) {
      placeAt(ok, util->_ZQccp(160, 160));
      ok->setVisible(true);
      // Measured after the button is placed, since hidden sprites stand far off the screen and
      // their box there would never meet a touch.
      touchRect = worldBox(ok);
      // Enter presses OK: the focus ring says so (a finger's touch hides it, as every ring).
      if (ZQKeyboardFocus* focus = keyboardFocus()) focus->showAround(ok);
    } else {
      touchRect = engine::Rect(0, 0, util->screenSize.width, util->screenSize.height);
      engine::log("Tutorial: \"tu\" has no \"tu_btnOk\"; a tap anywhere goes on");
    }
    waitingForTap = true;
    passThrough = false;
    // Up 30 points from the centre to make room for the button at 160.
    if (label) placeAt(label, util->_ZQccp(160, 270));
    if (frame) placeAt(frame, util->_ZQccp(160, 270));
  } else {
    // The target cannot be null here: the check above has turned such a step into one with OK.
    touchRect = worldBox(targetSprite.get());
    waitingForTap = true;
    passThrough = true;
  }
}

void Tutorial::moveMessageClearOf(const engine::Rect& sight) {
  leveldoc::LevelSprite* frame = documentSprite("tu_dialog");
  leveldoc::LevelSprite* ok = documentSprite("tu_btnOk");
  std::vector<engine::Node*> parts;
  if (messageLabel) parts.push_back(messageLabel);
  // Hidden parts are left out, because they wait at -1000 and would stretch the joined box far off
  // the screen.
  if (frame && frame->isVisible()) parts.push_back(frame);
  if (ok && ok->isVisible()) parts.push_back(ok);
  if (parts.empty()) return;
  engine::Rect message = worldBox(parts.front());
  for (engine::Node* part : parts) message = message.unionWithRect(worldBox(part));
  if (!message.intersectsRect(sight)) return;
  // Above what must be seen, or else below it, whichever fits on the screen and moves less.
  const float top = ZQUtilMgr->screenSize.height - kSightMargin;
  // On a 480-point screen with the message from 180 to 360 and the target from 320 to 350, up is
  // 174 and would end at 534, past the limit of 476. Down is -44 and ends at 136, so the message
  // moves down. When both fit, the shorter way wins, and a tie goes up.
  const float up = sight.maxY() + kSightMargin - message.minY();
  const float down = sight.minY() - kSightMargin - message.maxY();
  const bool upFits = message.maxY() + up <= top;
  const bool downFits = message.minY() + down >= kSightMargin;
  float dy = 0;
  if (upFits && (!downFits || up <= -down)) {
    dy = up;
  } else if (downFits) {
    dy = down;
  } else {
    engine::log("Tutorial: the message cannot leave step %d's target in sight", player->tutorialStep);
    return;
  }
  for (engine::Node* part : parts) placeAt(part, positionOf(part) + engine::Vec2(0, dy));
  // The touch rectangle has to follow the button. In a pass-through step it belongs to the target,
  // which did not move.
  if (ok && ok->isVisible() && !passThrough) touchRect = worldBox(ok);
}

void Tutorial::arrowPointAt(engine::Vec2 point) {
  leveldoc::LevelSprite* arrow = documentSprite("arrow");
  if (!arrow) return;
  arrow->stopAllActions();
  // With the anchor at the middle of the top edge, the position is the arrow's tip and the
  // rotation below turns about it, so the tip stays on the point.
  arrow->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
  placeAt(arrow, point);
  arrow->setRotation(ZQMath::degreesFromPointtoPoint(ZQUtilMgr->_ZQccp(160, 240), point));
  arrow->setVisible(true);
  arrow->runAction(engine::Blink::create(kBlinkSeconds, kBlinks));
  // Measured after the rotation, which changes the box the arrow fills.
  keepInSight(worldBox(arrow));
}

void Tutorial::fingerTapAt(engine::Vec2 point) {
  leveldoc::LevelSprite* finger = documentSprite("fingerTap");
  if (!finger) return;
  finger->stopAllActions();
  // The finger keeps the anchor it already has, unlike the arrow, so that anchor decides which
  // part of the hand meets the point.
  placeAt(finger, point);
  finger->setVisible(true);
  keepInSight(worldBox(finger));
  if (finger->prepareAnimationNamed(kFingerAnimation, kSheetDocument)) finger->playAnimation();
}

// --- The awaited tap -----------------------------------------------------------------------------

bool Tutorial::touchBegan(engine::Touch* touch) {
  if (!player || !player->tutorialEnabled || !waitingForTap) return false;
  // A target that moved under the frozen board (a row still sliding in) is followed.
  if (passThrough && isStillOnBoard(targetSprite.get())) touchRect = worldBox(targetSprite.get());
  // Claimed but without effect: a tap beside the awaited place must not reach the board.
  if (!touchRect.containsPoint(touch->getLocation())) return true;
  // Copied first, because confirmStep clears passThrough. It also lets the board run again, so a
  // tap passed on finds it no longer frozen by the guide.
  const bool goesOn = passThrough;
  confirmStep();
  return !goesOn;
}

bool Tutorial::keyPressed(engine::KeyCode key) {
  const bool press = key == engine::KeyCode::Enter || key == engine::KeyCode::Space;
  if (!press || !waitingForTap || passThrough || !player || !player->tutorialEnabled) return false;
  // The middle of the touch rectangle lies inside it, so touchBegan takes this tap as the awaited
  // one and confirms the step.
  ZQKeyTouch::tap(engine::Vec2(touchRect.midX(), touchRect.midY()));
  return true;
}

void Tutorial::keyReleased(engine::KeyCode key) { (void)key; }

void Tutorial::confirmStep() {
  if (ZQKeyboardFocus* focus = keyboardFocus()) focus->hideRing();
  hideDocumentSprites();
  if (messageLabel) messageLabel->removeFromParentAndCleanup(true);
  messageLabel = nullptr;
  ++player->tutorialStep;
  // Saved while the board is still frozen, so the step is counted before play goes on. The number
  // has already moved up, hence the -1 in the log line.
  player->saveTutorialProgress();
  engine::log("Tutorial: step %d confirmed", player->tutorialStep - 1);
  waitingForTap = false;
  passThrough = false;
  targetSprite.reset();
  releaseBoard();
  // Comes last: idle is the state that accepts events, and by now the old target, label and flags
  // are gone.
  fsm->changeState(kIdleState);
}

void Tutorial::hideDocumentSprites() {
  leveldoc::LevelLoader* loader = levelLoader();
  if (!loader) return;
  for (leveldoc::LevelSprite* sprite : loader->allSprites()) {
    // Stopped before being hidden and moved: a blink left running would switch the arrow visible
    // again, and a path would carry its sprite back.
    sprite->stopAllActions();
    sprite->stopAnimation();
    sprite->stopPathMovement();
    sprite->setVisible(false);
    sprite->setPosition(kOffScreen, kOffScreen);
  }
}

// --- The board under the message -----------------------------------------------------------------

leveldoc::LevelLoader* Tutorial::boardLoader() const {
  // Read anew on each call, not kept, so the guide follows whatever loader the board context
  // holds; callers must expect null.
  return params ? params->levelLoader : nullptr;
}

leveldoc::LevelSprite* Tutorial::boardSprite(const char* name) const {
  leveldoc::LevelLoader* loader = boardLoader();
  leveldoc::LevelSprite* sprite = loader && name ? loader->spriteWithUniqueName(name) : nullptr;
  // Also reached when there is no board loader or the row names no sprite; the empty string stands
  // in because %s must not get null.
  if (!sprite) engine::log("Tutorial: the board has no \"%s\" to point at", name ? name : "");
  return sprite;
}

void Tutorial::freezeBoard() {
  leveldoc::LevelLoader* loader = boardLoader();
  // A board already paused (under a dialog) is resumed by whoever paused it.
  boardFrozen = loader && !loader->isPaused();
  if (boardFrozen) loader->setPaused(true);
}

void Tutorial::releaseBoard() {
  // Does nothing to a pause the guide did not make; clearing the flag then ends the guide's claim
  // in either case.
  if (leveldoc::LevelLoader* loader = boardLoader(); loader && boardFrozen) loader->setPaused(false);
  boardFrozen = false;
}

void Tutorial::gameWillPause() {
  // Pausing its own document is what stops fsmUpdate, so a step's delay stands still as well.
  if (leveldoc::LevelLoader* loader = levelLoader()) loader->setPaused(true);
  LayerNoAd::gameWillPause();
}

void Tutorial::gameWillResume() {
  if (leveldoc::LevelLoader* loader = levelLoader()) loader->setPaused(false);
  if (isShowingMessage()) {
    leveldoc::LevelLoader* board = boardLoader();
    // Catches a board that was resumed under a message. Setting the flag makes the guide the owner
    // of the new pause, even if someone else's pause was in force when the message came; without
    // it confirmStep would leave the board standing still.
    if (board && !board->isPaused()) {
      board->setPaused(true);
      boardFrozen = true;
    }
  }
  LayerNoAd::gameWillResume();
}

leveldoc::LevelSprite* Tutorial::documentSprite(const std::string& name) const {
  leveldoc::LevelLoader* loader = levelLoader();
  // Null without a loaded document as well as for an unknown name, so each use checks before
  // touching the sprite.
  return loader ? loader->spriteWithUniqueName(name) : nullptr;
}

void Tutorial::placeAt(engine::Node* node, engine::Vec2 world) {
  const engine::Node* parent = node->getParent();
  // Positions count from the parent, and sprites of the document need not hang directly on this
  // layer, so the world point is converted for whichever parent the node has.
  node->setPosition(parent ? parent->convertToNodeSpace(world) : world);
}

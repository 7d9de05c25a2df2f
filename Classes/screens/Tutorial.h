// The first game's guide: twelve short messages over the board scene, each shown when the board
// reports that its moment has come. A level layer of the document "tu" ("tu_dialog" behind the
// message, "tu_btnOk" under it, the "arrow" and the tapping finger "fingerTap"), added by the
// board at z-order 1000 above everything else.
//
// Its own state machine, ticked every frame unless this layer's document is paused:
//
//   state            duration -> next                      enter
//   ---------------  ------------------------------------  ----------------------------------
//   fsmInit          1.0 s -> fsmIdle                       -
//   fsmIdle          -                                      -
//   fsmWait          set per step -> fsmTimedEvent          -
//   fsmTimedEvent    - (the awaited tap goes to fsmIdle)    freeze the board, show the message
//
// The board sends events (TutorialEventReceiver): -1 on every tick while it waits for a touch,
// 2, 4, 5, 6, 7 at their moments. In fsmIdle the step table decides whether the event is the one
// the current step waits for; if so the message shows after the step's delay. While a message is
// shown the board's document is paused (its state machine and rising row stand still) and this
// layer, a targeted touch handler at priority -99 ahead of the board and its buttons, swallows
// every touch outside the OK button or the target. The awaited tap hides the guide, counts the
// step in the profile (saved at once, so a restart goes on from the next step), lets the board
// run again and, for the steps that point at a star or the laser gun, is left unclaimed so the
// same tap goes on to the board. A message never confirmed shows again when its moment comes.
//
// Active only while Player.tutorialEnabled is set and Player.tutorialStep is below 12: otherwise
// the layer never claims a touch and never pauses the board. At step 12 the next event clears
// tutorialEnabled and the guide leaves touch dispatch for good.
//
// The board is reached through the GameParams board context (its loader and sprites), which the
// board scene keeps while it runs.
#pragma once

#include <string>

#include "ZQFramework.x5/FSM.h"
#include "ZQFramework.x5/LayerNoAd.h"
#include "board/TutorialEventReceiver.h"
#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {
class LabelBMFont;
class Node;
}  // namespace engine
namespace leveldoc {
class LevelLoader;
class LevelSprite;
}  // namespace leveldoc
class GameParams;
class Player;

class Tutorial : public LayerNoAd, public TutorialEventReceiver {
 public:
  static constexpr const char* kLevelName = "tu";
  static constexpr int kZOrder = 1000;
  static constexpr int kTouchPriority = -99;
  static constexpr int kStepCount = 12;  // tutorialStep 12: finished
  static constexpr int kAnyEvent = -1000;

  static constexpr const char* kInitState = "fsmInit";
  static constexpr const char* kIdleState = "fsmIdle";
  static constexpr const char* kWaitState = "fsmWait";
  static constexpr const char* kTimedEventState = "fsmTimedEvent";
  static constexpr float kInitSeconds = 1.0f;

  static constexpr const char* kFont = "Showcard-shadow.fnt";
  static constexpr float kFontScale = 0.7f;
  static constexpr int kMessageZ = 2;
  // Points kept between the message and what it is about, and between the message and the
  // screen's edges.
  static constexpr float kSightMargin = 4.0f;

  // What a step points at while its message shows.
  enum class Pointer {
    None,
    FingerAtTarget,  // the finger under the sprite of the step's event (the playable star)
    ArrowAtTarget,   // the arrow at the rim of the sprite of the step's event (the landed UFO)
    ArrowAtBoard,    // the arrow at a sprite of the board's document (else at the step's point)
    FingerAtBoard,   // the finger at a sprite of the board's document, which becomes the target
  };
  // One row of the step table.
  struct Step {
    int event;             // the board event the step waits for; kAnyEvent: any
    float delay;           // seconds from that event to the message
    bool takesSprite;      // the event's sprite becomes targetSprite
    Pointer pointer;
    const char* boardSprite;  // the board sprite a pointer shows (ArrowAtBoard, FingerAtBoard)
    engine::Vec2 point;       // design point for ArrowAtBoard without its sprite; (0, 0): none
    bool withOk;              // OK button; otherwise the tap on the target confirms
    const char* message;
  };
  // The step table, steps 0 to 11.
  static const Step kSteps[kStepCount];

  static Tutorial* create();
  ~Tutorial() override;
  // The level layer and "tu" (every sprite hidden), the singletons, the state machine in
  // "fsmInit"; while the tutorial is active, the per-frame tick and the touch handler.
  bool init() override;

  // One tick of the machine unless this layer's document is paused.
  void fsmUpdate(float dt);
  void triggerSequentialEvent(int event, engine::Node* sprite) override;
  // In "fsmIdle": the current step's message shows `seconds` from now. Otherwise nothing.
  void fireEventAfterSeconds(float seconds);

  // The message in Showcard-shadow at the screen centre with "tu_dialog" behind it. With OK the
  // button picture shows below, the pair moves up and only the button confirms; without, the
  // tap on targetSprite confirms and goes on to the board (a step without a target gets the
  // button instead, so no message can stay up for good).
  void msgBox(const std::string& text, bool withOk);
  // The arrow's tip at `point` (world), turned to point away from the screen centre, blinking.
  void arrowPointAt(engine::Vec2 point);
  // The tapping finger's tip at `point` (world), its animation "fingerTap" playing.
  void fingerTapAt(engine::Vec2 point);
  // The message (label, frame and OK together) moved straight up or down, as little as needed,
  // so that it no longer covers `sight` (world); left where it is when it covers nothing of it
  // or when neither way fits on the screen (logged).
  void moveMessageClearOf(const engine::Rect& sight);

  // This layer's document is paused or resumed (its machine stands still under a dialog), then
  // the base hooks. The board calls them from its own hooks. A message on screen keeps the
  // board frozen even when the board itself resumes.
  void gameWillPause() override;
  void gameWillResume() override;

  // While a message waits: a touch outside the OK button or the target is claimed and swallowed;
  // the awaited tap confirms the step and is claimed after OK, passed on after a target.
  bool touchBegan(engine::Touch* touch) override;
  // Keys: while a message waits for OK, Enter or Space presses it (with the keyboard's own
  // touch, so it goes the way of a tap), and the focus ring shows around OK from the moment the
  // message does. Every other key, and every key at other times, is left
  // to the board: its ring and Space reach the pointed star, L the laser gun.
  bool keyPressed(engine::KeyCode key) override;
  void keyReleased(engine::KeyCode key) override;

  // --- What the board and tests ask -----------------------------------------------------------
  // The profile has the tutorial on and not finished.
  bool isActive() const;
  // A message is on screen (the board is frozen under it).
  bool isShowingMessage() const;
  FSM* getFSM() const { return fsm.get(); }
  engine::LabelBMFont* getMessageLabel() const { return messageLabel; }
  engine::Node* getTargetSprite() const { return targetSprite.get(); }
  const engine::Rect& getTouchRect() const { return touchRect; }
  bool isWaitingForTap() const { return waitingForTap; }
  bool isPassThrough() const { return passThrough; }
  // The sprite of "tu" with that unique name, or null.
  leveldoc::LevelSprite* documentSprite(const std::string& name) const;

 protected:
  Tutorial() = default;

 private:
  void setupFSM();
  void fsmTimedEventOnEnter();
  // Finds the step's target and points at it; false when the step cannot show now (the star or
  // UFO it is about has left the board: the board reports the next one).
  bool pointForStep(const Step& step);
  // Adds a box (world) to what the message must leave in sight: the target and its pointer.
  void keepInSight(const engine::Rect& box);
  void confirmStep();
  void endTutorial();
  void hideDocumentSprites();
  void freezeBoard();
  void releaseBoard();
  leveldoc::LevelLoader* boardLoader() const;
  leveldoc::LevelSprite* boardSprite(const char* name) const;
  // Puts a node of this layer (or of its document) at a point of the world.
  static void placeAt(engine::Node* node, engine::Vec2 world);

  Player* player = nullptr;  // the singletons, which outlive the scene
  GameParams* params = nullptr;
  engine::RefPtr<FSM> fsm;
  engine::Rect touchRect;
  bool waitingForTap = false;
  bool passThrough = false;
  // Held while a step is about it, so a star cleared meanwhile is never touched freed.
  engine::RefPtr<engine::Node> targetSprite;
  engine::LabelBMFont* messageLabel = nullptr;  // non-owning: a child of this layer
  bool boardFrozen = false;  // this layer paused the board's document (and so resumes it)
  // What the current step's message must not cover: the star or UFO it is about, its pointer.
  engine::Rect sightRect;
  bool hasSightRect = false;
};

// The host's autoplaying bot (--autoplay): it plays the game from outside, as a player would,
// through the same touch path as the mouse and input scripts (HostSession::touchDown / touchUp
// at design points). After every frame it looks at what the running scene shows:
//
//   what the scene shows                           what the bot does
//   ---------------------------------------------  --------------------------------------------
//   a dialog of the game, its buttons live         reads a new dialog for kReadFrames, then
//                                                  taps the first button of kGoOnButtons that the
//                                                  dialog shows on screen (continue, next level,
//                                                  collect, close, keep the saved game, close
//                                                  the settings); waits while none is shown
//   a tutorial message over the board (a new       reads it for kReadFrames, then taps what it
//   player's first game)                           waits for: OK, the star it points at, or the
//                                                  laser gun; logs the step with its frame
//   the board waiting for a touch, at rest, no     taps the laser gun when it is charged, else
//   dialog over it                                 the cell getValidMove finds
//   the power-up shop                             reads it, then taps the add button of the
//                                                  cheapest upgrade it can pay for (the lowest
//                                                  item first among equal prices) and answers
//                                                  the question with Yes; again while coins
//                                                  last, then the shop's Back
//   the main menu, no dialog over it, its daily   the shop once after the start and after
//   bonus not waiting                              every game ("mm_btnPowerup"), then Play
//   another screen with a button of               taps it (the main menu's play button)
//   kStartButtons shown, no dialog over it
//   anything else (introduction, falling stars,   waits
//   level end, game over, loading, a scene it
//   does not know)
//
// With keys (--autoplay-keys) the bot plays through the keyboard alone, as a player at a desktop
// would: Tab to the button it wants and Enter, the arrows to walk the board's ring to the cell
// and Space, L for the laser; a tutorial message is answered with Enter (OK), the ring and Space
// (the pointed star) or L (the laser gun). Every key goes down on one frame and up on the next, and each is
// logged as a line of an input script ("autoplay: script: 812 key space down"), so the log of a
// run is a keys-only script that plays the same game again. Playing by keys it does not visit
// the shop: from the menu it goes to Play.
//
// With a controller (--autoplay-pad) it plays the same way through the virtual controller alone:
// D-pad down where the keys press Tab, A for Enter and Space, the D-pad for the arrows, X for L;
// each button is logged as a script line too ("autoplay: script: 812 pad a down").
//
// A tap is a touch-down, then a touch-up on the next frame. After each tap the bot waits
// kThinkFrames frames before it looks again (a player's pace; it also lets the board settle).
// Its choices depend only on what the game shows, so with --seed a run repeats exactly.
// It finds its targets through public game APIs only: the board's state machine, grid and
// getValidMove, the tutorial's message and touch rectangle, the dialogs' buttons by unique name,
// and the profile's coins and upgrade levels. Log lines: "autoplay: frame F: NAME" for a button,
// "autoplay: frame F: tutorial step N: WHAT" for a tutorial message answered, and each purchase
// when the profile shows it:
//   autoplay: purchase at frame F: Shield Capacity to level 2 for 10 coins (10 -> 0)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/keypad_dispatcher.h"

namespace engine {
class Node;
}
class GameBoard;
class MainMenu;
class PowerUpDialog;
class ZQDialog;
class ZQLayerLHPhysic;

namespace host {

class HostSession;

class AutoplayBot {
 public:
  // Frames between one tap and the next look at the game.
  static constexpr int kThinkFrames = 40;
  // Frames the bot reads a dialog that has just come up before it answers (so its pictures,
  // the game over's top ten and its celebration, are on screen for a while).
  static constexpr int kReadFrames = 150;
  // Taps on the menu's power-up button after which a shop that does not open is given up until
  // the next game.
  static constexpr int kShopTapsBeforeGivingUp = 5;
  // The buttons of a dialog that go on, in the order they are preferred.
  static const std::vector<std::string> kGoOnButtons;
  // The buttons of a screen that start a game.
  static const std::vector<std::string> kStartButtons;

  // How the bot plays: by touch, by the keyboard alone, or by a game controller alone.
  enum class Play { Touch, Keys, Pad };

  // `session` is not owned and must outlive the bot.
  explicit AutoplayBot(HostSession& session, Play play = Play::Touch)
      : session_(session), play_(play), keys_(play != Play::Touch) {}

  // After every engine frame (a frame hook of the session).
  void afterFrame(int64_t frame);

  int cellTaps() const { return cellTaps_; }
  int laserShots() const { return laserShots_; }
  int buttonPresses() const { return buttonPresses_; }
  int purchases() const { return purchases_; }
  int tutorialSteps() const { return tutorialSteps_; }
  // The highest level the bot has seen the board play.
  int highestLevel() const { return highestLevel_; }
  // One line for the log: what the bot did.
  std::string summary() const;

 private:
  // The top dialog over the running scene's board (the last one found), or null.
  static ZQDialog* topDialog(engine::Node* root);
  static GameBoard* findBoard(engine::Node* root);
  // The running scene's first level layer (a screen), or null.
  static ZQLayerLHPhysic* findScreen(engine::Node* root);
  // Where the bot taps a node: the centre of its box, in design points; false when it is off
  // screen or not shown.
  static bool tapPointOf(const engine::Node* node, engine::Vec2* point);
  // Taps the first of `names` that the layer shows, live, on screen; false when none is.
  bool pressButton(ZQLayerLHPhysic* layer, const std::vector<std::string>& names);
  bool playBoard(GameBoard* board);
  // The menu: the shop when a visit is due, else Play.
  void useMenu(MainMenu* menu);
  // The shop: the cheapest affordable upgrade, else Back.
  void useShop(PowerUpDialog* shop);
  // Answers a dialog: Yes to the shop's question, else the first go-on button shown.
  void answerDialog(ZQDialog* dialog);
  // Logs the purchase asked for once the profile shows it.
  void notePurchase();
  // Answers a tutorial message over the board; false when none is shown.
  bool followTutorial(GameBoard* board);
  void tap(engine::Vec2 point);
  // Keys: a key goes down now and up after the next frame; `act` makes the bot think after it.
  void pressKey(engine::KeyCode key, bool act);
  // The held key goes up (or the controller's button it stood for).
  void releaseKey();
  void logKey(engine::KeyCode key, const char* direction) const;
  // Pad: the controller button that does what `key` does, and it going down or up.
  static int padButtonFor(engine::KeyCode key);
  void sendPad(engine::KeyCode key, bool down);
  // Keys: one step towards pressing the named button (a Tab, or Enter once it has the focus).
  void stepToButton(ZQLayerLHPhysic* layer, const std::string& name);
  // Keys: one step of the board's ring towards the cell (an arrow, or Space on it).
  void stepToCell(GameBoard* board, engine::Vec2 cell);

  HostSession& session_;
  const Play play_;
  const bool keys_;  // by keys or by controller: focus and ring, no touches
  bool keyHeld_ = false;  // a key is down until after the next frame
  engine::KeyCode heldKey_ = engine::KeyCode::Space;
  bool keyActs_ = false;
  int64_t frame_ = 0;  // the frame being looked at, for the log
  bool fingerDown_ = false;
  engine::Vec2 fingerAt_;
  const ZQDialog* readingDialog_ = nullptr;  // the dialog the bot saw last (compared, not used)
  int readingTutorialStep_ = -1;             // the tutorial step whose message is being read
  int waitFrames_ = 0;
  int cellTaps_ = 0;
  int laserShots_ = 0;
  int buttonPresses_ = 0;
  int tutorialSteps_ = 0;
  int highestLevel_ = 0;
  bool shopVisitDue_ = true;  // from the start and after every game
  int shopTaps_ = 0;          // taps on the menu's shop button in this visit
  // The purchase answered with Yes and not yet seen in the profile (item -1: none).
  int pendingItem_ = -1;
  int pendingLevel_ = 0;
  int pendingPrice_ = 0;
  int coinsBefore_ = 0;
  int purchases_ = 0;
};

}  // namespace host

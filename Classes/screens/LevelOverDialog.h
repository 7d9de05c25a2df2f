// The level-over dialog (document "lo"), opened by the board 4 s into its level-up state:
//   auto* d = LevelOverDialog::initWithTarget(this, callfuncO_selector(GameBoard::levelOverClicked));
//   addChild(d, ZQDialog::kDialogZOrder);   // no style-in animation
// It counts the finished level's bonuses in front of the player and closes with "lo_btnContinue",
// whose name goes to the board's callback; the board then starts the next level.
//
// It reads the figures Player::setGameLevel(gameLevel + 1) has just kept: statGameScore,
// statLevelScore, statChainCount (through getStatChainCount), statLevelSpecialTileEarned (which
// the UFO count uses up) and statCredits, and the totals gameScore and credits the counters end at.
//
// State machine (ticked every frame unless the document is paused):
//   fsmInit             0.5 s, then fsmShowDailyBonus
//   fsmShowDailyBonus   DailyBonusDialog when Player::getDailyBouns() finds a bonus due,
//                       fsmShowChainBonus when it closes; otherwise fsmShowChainBonus at once
//   fsmShowChainBonus   one step per 0.8 s: the next group size i with n > 0 groups cleared adds
//                       5 x i x n to the score counter with a pop-up "%d chain bonus x %d"; none
//                       left: fsmShowSpecialBonus
//   fsmShowSpecialBonus one step per 0.2 s: up to five UFO icons appear, then go one by one, each
//                       +3 coins; none left: fsmShowContinueBtn
//   fsmShowContinueBtn  both counters at their final values, score and coins in the middle;
//                       after 1 s "lo_btnPowerup" and "lo_btnContinue" appear (once in every
//                       dialog: the flag that they were shown belongs to the dialog)
// "lo_skipCounting" jumps from either bonus state to fsmShowContinueBtn.
//
// Pacing: with t the time the current state had lasted when this tick began (0 on a state's
// first tick), a bonus step runs when t = 0 or m_lastStepTime > t, or once t reaches
// m_lastStepTime + the state's interval; each step sets m_lastStepTime = t. m_lastStepTime is
// process-wide and never reset, so a new state or dialog steps at once.
//
// Beside the counting, the friends list "lo_itemList" (LevelOverCells): the player among six
// built-in rows without a session; with a session the friends' scores, fetched and polled every
// 1.0 s. Tapping the built-in "Facebook" row logs in (then the friends' scores are fetched). Once
// the friends are listed, a third 1.0 s poll waits for their pictures' download and shows them.
//
// "lo_btnPowerup" slides the power-up shop in from the left (z 200); when it closes,
// powerUpClicked sets the coin counter at once to the coins left.
#pragma once

#include <string>
#include <vector>

#include "ZQFramework.x5/FSM.h"
#include "ZQFramework.x5/ZQDialog.h"
#include "social/FBUtilDelegate.h"

namespace engine {
class LabelBMFont;
class Node;
}
class Player;
class ZQScoreCounter;
class ZQTableView;

class LevelOverDialog : public ZQDialog, public FBUtilDelegate {
 public:
  static constexpr const char* kLevelName = "lo";
  static constexpr const char* kInitState = "fsmInit";
  static constexpr const char* kDailyBonusState = "fsmShowDailyBonus";
  static constexpr const char* kChainBonusState = "fsmShowChainBonus";
  static constexpr const char* kSpecialBonusState = "fsmShowSpecialBonus";
  static constexpr const char* kContinueState = "fsmShowContinueBtn";
  static constexpr float kInitSeconds = 0.5f;
  static constexpr float kChainStepSeconds = 0.8f;
  static constexpr float kSpecialStepSeconds = 0.2f;
  static constexpr float kButtonsAfterSeconds = 1.0f;
  static constexpr float kPollSeconds = 1.0f;
  static constexpr int kChainBonusPerStar = 5;
  static constexpr int kCoinsPerUFO = 3;
  static constexpr int kUFOIcons = 5;
  // The pop-up goes into the document's layer just above the panel, so it rises from behind the
  // SHARE and SKIP buttons and passes under them.
  static constexpr int kPopUpZ = -1;
  // The pop-up is never wider than the panel less this margin on each side (design points).
  static constexpr float kPopUpPanelMargin = 14.0f;
  // The caption under the coin bag and its counter: what the number is and what this level added.
  static constexpr const char* kCoinCaptionFormat = "Star Coins (+%d this level)";
  static constexpr const char* kCoinCaptionFont = "ScoreFont2.fnt";
  static constexpr float kCoinCaptionScale = 0.42f;
  static constexpr float kCoinCaptionBelow = 16.0f;  // points from the bag's lower edge
  static constexpr const char* kBonusSound = "gemClear5.mp3";
  // The friends strip's arrows move the list by one cell in kScrollSeconds.
  static constexpr const char* kArrowLeft = "lo_arrowLeft";
  static constexpr const char* kArrowRight = "lo_arrowRight";
  static constexpr float kScrollSeconds = 0.25f;
  // The friends list and its decoration: moved up on tall screens, dropped in at set-up.
  static const std::vector<std::string> kListNames;

  static LevelOverDialog* initWithTarget(engine::Ref* target, engine::SelCallFuncO callback);
  ~LevelOverDialog() override;

  void setupDialog() override;
  void onExit() override;
  void update(float dt) override;
  void ZQButtonClickedForUniqueName(std::string uniqueName) override;
  // The friends strip: it stands above the panel, around the shop's frame.
  std::vector<std::string> peekingPartNames() const override { return kListNames; }
  void ZQTableViewButton(std::string spriteName, int index, std::string cellName,
                         std::string tableName) override;
  void ZQTableViewMovement(float containerY, float containerHeight, float viewHeight) override;

  // --- The social listener ----------------------------------------------------------------------
  void onLoadedScoreList() override;
  void onLoadedRequestList() override {}
  void refreshImage() override;
  void refreshRequestImage() override {}
  void onSendSuccess() override {}
  void onReceiveSuccess() override {}
  void onLoginSuccess() override;

  // --- Callbacks of the dialogs it opens --------------------------------------------------------
  // Coins may have been spent in the shop: the coin counter shows Player.credits at once.
  void powerUpClicked(engine::Ref* name);
  void dailyBonusClicked(engine::Ref* name);

  // --- States -----------------------------------------------------------------------------------
  void fsmShowDailyBonusOnEnter();
  void fsmShowChainBonusOnEnter();
  void fsmShowChainBonusOnExecute(float dt);
  void fsmShowSpecialBonusOnEnter();
  void fsmShowSpecialBonusOnExecute(float dt);
  void fsmShowSpecialBonusOnExit();
  void fsmShowContinueBtnOnEnter();
  void fsmShowContinueBtnOnExecute(float dt);

  // A bonus pop-up rising from the bottom, pausing in the middle and flying into the score.
  void popUpScore(int score, const std::string& text);
  // The caption under the coin bag, centred under bag and counter as they stand aligned.
  engine::LabelBMFont* getCoinCaption() const { return m_coinCaption; }
  // The score caption and counter move up; the counter shows Player.gameScore at once.
  void moveScoreToCenter();
  // UFO icons hidden; bag and coin counter (at Player.credits) move to the middle.
  void moveCreditsToCenter();

  // Polls, every 1.0 s until what they wait for has come.
  void pollLogin(float dt);
  void pollScores(float dt);
  // Once the friends' pictures are on disk: lets the download go and shows them.
  void pollPictures(float dt);

  // --- For the board's tests and checks ---------------------------------------------------------
  FSM* fsm() const { return m_fsm.get(); }
  ZQScoreCounter* levelScoreCounter() const { return m_levelScoreCounter; }
  ZQScoreCounter* creditCounter() const { return m_creditCounter; }
  ZQTableView* itemList() const;

  // Paces both bonus states; survives from one dialog to the next.
  static float m_lastStepTime;

 protected:
  friend class ZQDialog;
  LevelOverDialog() = default;

 private:
  void buildFSM();
  void showBuiltInOrFriends();
  void giveTableNewCells();
  // Whether a paced step is due now at state time t (and if so, takes the time stamp).
  bool stepDue(float t, float interval);
  // The current state's time when this tick began.
  float stateTimeBeforeTick(float dt) const;
  void specialBonusStep();
  // One UFO of the shown batch: -1 left to count, +3 on the coin counter, the bonus sound.
  void countOneUFO();
  engine::Node* specialIcon(int number) const;
  void moveCoinsTo(float x, float bagY, float counterY);
  // Bag and counter side by side about design x (ZQalignSpritesHorizontalAtX, gap 10), the
  // caption centred under the pair.
  void alignCoins(float x);
  // SHARE: with a session the result goes to the wall once (the button then disabled); without
  // a network or a session the player is told so in a toast.
  void shareResult();
  // The friends list moved by `cells` cells (positive: towards the later ones), within its ends.
  void scrollFriends(int cells);
  float cellWidth() const;
  void addCoinCaption();
  leveldoc::LevelSprite* sprite(const char* name) const;
  long maxScore() const;

  engine::RefPtr<FSM> m_fsm;
  Player* m_player = nullptr;                      // not owned: the profile singleton
  ZQScoreCounter* m_levelScoreCounter = nullptr;   // not owned: widget "levelScore"
  ZQScoreCounter* m_creditCounter = nullptr;       // not owned: widget "creditCounter"
  engine::Node* m_moneyBag = nullptr;              // not owned: "lo_moneyBag"
  engine::LabelBMFont* m_coinCaption = nullptr;    // not owned: a child of the bag
  int m_chainIndex = 0;
  int m_specialShown = 0;
  bool m_continueButtonsShown = false;
};

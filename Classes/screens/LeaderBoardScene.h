// The leaderboard (document "lb"), opened from the main menu's SCORES button. Two views share
// the panel in the middle, switched by the tabs "lb_btnFbLb" and "lb_btnLocalLb":
//   friends view  the friends' table "lb_itemList" (LeaderBoardCells): rank or medal, picture,
//                 name, score and the coin-gift button of each friend; without a session it is
//                 empty and "lb_btnLogin" shows over it
//   local view    the panel "lb_localLB" moved onto "lb_dialogLB", with the ten places of the
//                 top ten kept on the device (level and date only for places with a score)
//
// With a session the friends' scores are fetched at once: an hour glass and "Loading..." show
// until the scores poll sees them, then the table is built and "lb_btnSendAll" enabled; the
// pictures replace the placeholders when the picture poll sees their download done.
// Polls (each every 1.0 s, each stopping itself when it fires):
//   login     FB_isLogined()                      -> onLoginSuccess()
//   scores    ZQFBUtil::m_isScoresLoaded          -> onLoadedScoreList()
//   requests  ZQFBUtil::m_isRequestsLoaded        -> onLoadedRequestList() (nothing to do)
//   pictures  a download exists and has completed -> networkClose(), refreshImage()
//
// Coin gifts: a row's button asks the friend for coins ("btnAsk"), sends coins to a friend who
// asked ("btnSend") or accepts coins a friend sent ("btnReceive", +50 coins); the pressed button
// hides. "lb_btnSendAll" does all three for every friend at once. The coins go into
// Player.credits; the profile is saved by whatever saves it next.
//
// "lb_btnPost" posts the best score (logging in first when no session is open, then posting once
// the login poll sees the session). "lb_btnBack" and the Back key return to the main menu,
// "lb_btnPlay" starts a game, both through the scene exit effect. Leaving the scene drops its
// listener registration with ZQFBUtil.
#pragma once

#include <string>

#include "ZQFramework.x5/LayerNoAd.h"
#include "social/FBUtilDelegate.h"

namespace engine {
class LabelBMFont;
class Scene;
class Sprite;
}
class LeaderBoardCells;
class ZQButton;
class ZQScoreCounter;

class LeaderBoardScene : public LayerNoAd, public FBUtilDelegate {
 public:
  static constexpr const char* kLevelName = "lb";
  static constexpr float kPollSeconds = 1.0f;
  static constexpr int kCoinsPerGift = 50;
  static constexpr int kLoadingZOrder = 201;

  static LeaderBoardScene* create();
  // A new engine scene holding one leaderboard (null when it cannot be made).
  static engine::Scene* scene();
  ~LeaderBoardScene() override;

  bool init() override;
  void onExit() override;
  void keyBackClicked() override;
  void ZQButtonClickedForUniqueName(std::string uniqueName) override;
  void ZQTableViewButton(std::string spriteName, int index, std::string cellName,
                         std::string tableName) override;
  void ZQTableViewMovement(float containerY, float containerHeight, float viewHeight) override;

  // --- The social listener ----------------------------------------------------------------------
  void onLoadedScoreList() override;
  void onLoadedRequestList() override {}
  void refreshImage() override;
  void refreshRequestImage() override {}
  void onSendSuccess() override;
  void onReceiveSuccess() override;
  void onLoginSuccess() override;
  // The best score posted to the wall with the level it was made on, and the player told so.
  void postBestScore();
  // What a press of SEND ALL did, a line for each kind of action, for its toast.
  static std::string sendAllSummary(int accepted, int answered, int asked);
  static constexpr const char* kNothingToSend = "No gifts to send or accept now";

  // --- Steps of the scene -----------------------------------------------------------------------
  void setupLeaderBoardItem();
  void updateGUI();
  // Starts fetching the friends' scores and requests, with the hour glass and "Loading...".
  void processScoreList();
  // Accepts, answers and asks for every friend at once (see the header comment).
  void processSendAll();

  void pollLogin(float dt);
  void pollScores(float dt);
  void pollRequests(float dt);
  void pollPictures(float dt);

  void changeToGameScene();
  void changeToMainMenuScene();

  // --- For checks -------------------------------------------------------------------------------
  bool isLocalView() const { return m_isLocalView; }
  bool isLoading() const { return m_hourGlass != nullptr; }
  ZQScoreCounter* creditsCounter() const { return m_creditsCounter; }
  ZQButton* sendAllButton() const { return m_sendAllButton; }
  LeaderBoardCells* cells() const;
  // The local panel's label of one place and column (0 rank, 1 score, 2 level, 3 date), or null.
  engine::LabelBMFont* localLabel(int place, int column) const;

 protected:
  LeaderBoardScene() = default;

 private:
  void layOutForTallScreen();
  void buildLocalView();
  void addLocalLabel(engine::Node* panel, int place, int column, const std::string& text,
                     const char* font, float x, float y, float scale);
  void giveTableNewCells();
  void hideCellButton(const std::string& name);
  void leaveWith(engine::SelCallFunc change);
  leveldoc::LevelSprite* sprite(const char* name) const;

  engine::LabelBMFont* m_loadingLabel = nullptr;  // not owned: a child of this scene, or null
  engine::Sprite* m_hourGlass = nullptr;          // not owned: a child of this scene, or null
  ZQScoreCounter* m_creditsCounter = nullptr;     // not owned: widget "Credits"
  ZQButton* m_sendAllButton = nullptr;            // not owned: widget "lb_btnSendAll"
  bool m_isLocalView = false;
  std::string m_clickedButtonName;
  int m_askIndex = -1;
  bool m_postAfterLogin = false;
  bool m_isLeaving = false;
  // The local panel's labels, by place and column; children of "lb_localLB".
  engine::LabelBMFont* m_localLabels[10][4] = {};
};

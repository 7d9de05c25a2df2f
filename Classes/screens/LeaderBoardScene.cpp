/*
 * Runs the leaderboard screen: it loads the "lb" document, fills the local panel from the player's
 * stored places and, with a session open, starts fetching friends' scores. Network results are
 * picked up by scheduled polls that test a flag on the shared ZQFBUtil, unschedule themselves and
 * then call the matching handler. The scores handler gives the table new cells and starts the
 * picture poll, so pictures are refreshed only once rows exist to hold them. Button presses come
 * in by name, and m_isLeaving blocks them once an exit effect has begun. ZQFBUtil holds a plain
 * pointer to this scene, which must be cleared before the scene dies.
 */
#include "screens/LeaderBoardScene.h"

#include "screens/GameOverDialog.h"
#include "screens/Toast.h"

#include <vector>

#include "ZQFramework.x5/ZQButton.h"
#include "ZQFramework.x5/ZQEffect.h"
#include "ZQFramework.x5/ZQScoreCounter.h"
#include "ZQFramework.x5/ZQString.h"
#include "ZQFramework.x5/ZQTableView.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "board/GameBoard.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label_bmfont.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "profile/Player.h"
#include "screens/LeaderBoardCells.h"
#include "screens/MainMenu.h"
#include "social/PictureDownloader.h"
#include "social/ZQFBUtil.h"

namespace {

constexpr engine::Color3B kTabShown{255, 255, 255};
constexpr engine::Color3B kTabNotShown{128, 128, 128};
constexpr const char* kLoadingText = "Loading...";
constexpr const char* kLoadingFont = "ShowcardBlueShadow.fnt";
// Written in design coordinates and passed through _ZQccp when used; the hour glass and the text
// share this one spot.
constexpr engine::Vec2 kLoadingAt{160, 255};

// On tall screens the top of the screen moves up by the whole extra height and the panel in the
// middle by half of it, so the extra room is shared out above and below the panel; the buttons
// stay at the bottom edge.
const std::vector<std::string> kTallScreenNames = {"lb_title", "lb_creditsPlate", "Credits",
                                                   "lb_btnFbLb", "lb_btnLocalLb"};
// These move by half the extra height: with an offset of 88 they rise 44, while the names in
// kTallScreenNames go through the layer's own move.
const char* const kPanelNames[] = {"lb_dialogLB", "lb_itemList", "lb_localLB", "lb_btnLogin"};

// The local panel's columns: x as a fraction of the panel's width, font, scale.
struct LocalColumn {
  float x;
  const char* font;
  float scale;
};
// Fractions keep the columns in proportion to the panel: at a width of 300 the labels sit at x =
// 45, 117, 192 and 243.
constexpr LocalColumn kLocalColumns[4] = {
    {0.15f, "Showcard.fnt", 0.8f},         // rank
    {0.39f, "Showcard-shadow.fnt", 0.8f},  // score
    {0.64f, "Showcard-shadow.fnt", 0.5f},  // level, only for a place with a score
    {0.81f, "Showcard-shadow.fnt", 0.5f},  // date, only for a place with a score
};

}  // namespace

LeaderBoardScene* LeaderBoardScene::create() {
  return engine::initialized(new LeaderBoardScene());
}

engine::Scene* LeaderBoardScene::scene() {
  return engine::Scene::createWith(LeaderBoardScene::create());
}

LeaderBoardScene::~LeaderBoardScene() {
  // A scene dropped without its exit (a failed replacement) must not stay the listener.
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  // The comparison matters: another screen may have registered itself by now, and clearing the
  // pointer blindly would cut that one off.
  if (fb && fb->m_delegate == this) fb->m_delegate = nullptr;
}

// Gives null, after a log line, when the document isn't loaded or lacks the name, so callers must
// test the result; a missing sprite then costs one feature and not the whole scene.
leveldoc::LevelSprite* LeaderBoardScene::sprite(const char* name) const {
  leveldoc::LevelSprite* found = levelLoader() ? levelLoader()->spriteWithUniqueName(name) : nullptr;
  if (!found) engine::log("LeaderBoardScene: no sprite \"%s\" in \"lb\"", name);
  return found;
}

bool LeaderBoardScene::init() {
  if (!LayerNoAd::init()) return false;
  loadLevel(kLevelName);
  // The cast gives null both for a missing sprite and for one of another class, so the counter is
  // optional wherever it is used later.
  m_creditsCounter = dynamic_cast<ZQScoreCounter*>(sprite("Credits"));
  if (m_creditsCounter) m_creditsCounter->setValueInstantly(Player::sharedPlayer()->credits);
  m_sendAllButton = dynamic_cast<ZQButton*>(sprite("lb_btnSendAll"));
  // Stays disabled until onLoadedScoreList, because sending to all walks the leaderboard entries
  // that the fetch brings in.
  if (m_sendAllButton) m_sendAllButton->setEnabled(false);
  m_isLocalView = false;
  m_postAfterLogin = false;
  layOutForTallScreen();
  setupLeaderBoardItem();
  // Comes after the local panel is filled and the fetch begun, so the visibility of panel, table
  // and login button is settled last, from the view and session state.
  updateGUI();
  return true;
}

void LeaderBoardScene::onExit() {
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  if (fb && fb->m_delegate == this) fb->m_delegate = nullptr;
  LayerNoAd::onExit();
}

// Goes through the button handler, so the key obeys the same m_isLeaving guard and plays the same
// exit effect as the button on screen.
void LeaderBoardScene::keyBackClicked() { ZQButtonClickedForUniqueName("lb_btnBack"); }

// --- Views ------------------------------------------------------------------------------------

void LeaderBoardScene::layOutForTallScreen() {
  ZQUtil* util = ZQUtilMgr;
  if (!util->isAspectSixteenNine) return;
  moveUpLHSpritesForAspectSixteenNine(&kTallScreenNames);
  for (const char* name : kPanelNames) {
    if (leveldoc::LevelSprite* s = sprite(name)) {
      s->setPosition(s->getPosition() + engine::Vec2{0, util->actualScreenOffset.y / 2});
    }
  }
}

void LeaderBoardScene::setupLeaderBoardItem() {
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  // Registered before the fetch starts, so that a callback arriving during it already finds this
  // scene.
  fb->m_delegate = this;
  if (fb->FB_isLogined()) {
    engine::log("Hide FB button");
    processScoreList();
  } else {
    engine::log("Show FB button");
  }
  buildLocalView();
}

void LeaderBoardScene::buildLocalView() {
  leveldoc::LevelSprite* panel = sprite("lb_localLB");
  leveldoc::LevelSprite* place = sprite("lb_dialogLB");
  if (!panel) return;
  // The panel takes the dialog's position as it stands after the tall-screen shift, so both cover
  // the same place in either layout.
  if (place) panel->setPosition(place->getPosition());
  const engine::Size size = panel->getContentSize();
  // Fourteen steps share the height: for a panel 280 high the step is 20, the first place sits at
  // 240 and the tenth at 240 - 9 * 20 = 60, which leaves a margin at both ends.
  const float step = size.height / 14.0f;
  const float y0 = size.height - 2.0f * step;
  Player* player = Player::sharedPlayer();
  for (int i = 0; i < Player::kLocalLBSize; ++i) {
    const float y = y0 - static_cast<float>(i) * step;
    const int score = player->loadLocalLBScore(i);
    addLocalLabel(panel, i, 0, ZQString::stringWithFormat("%d", i + 1), kLocalColumns[0].font,
                  kLocalColumns[0].x * size.width, y, kLocalColumns[0].scale);
    addLocalLabel(panel, i, 1, GameOverDialog::topTenScoreText(score), kLocalColumns[1].font,
                  kLocalColumns[1].x * size.width, y, kLocalColumns[1].scale);
    // An empty place keeps only its rank and score labels; its level and date entries in
    // m_localLabels stay null, so anyone reading them must allow for that.
    if (score <= 0) continue;
    addLocalLabel(panel, i, 2, ZQString::stringWithFormat("Lv%d", player->loadLocalLBLevel(i)),
                  kLocalColumns[2].font, kLocalColumns[2].x * size.width, y,
                  kLocalColumns[2].scale);
    addLocalLabel(panel, i, 3, player->loadLocalLBDate(i), kLocalColumns[3].font,
                  kLocalColumns[3].x * size.width, y, kLocalColumns[3].scale);
    if (m_localLabels[i][3]) m_localLabels[i][3]->setColor(GameOverDialog::kDateColor);
  }
}

void LeaderBoardScene::addLocalLabel(engine::Node* panel, int place, int column,
                                     const std::string& text, const char* font, float x, float y,
                                     float scale) {
  engine::LabelBMFont* label = engine::LabelBMFont::create(text, font);
  if (!label) return;  // a missing font is logged by the engine; the panel goes on without it
  label->setScale(ZQUtilMgr->_ZQFontScaleBM(scale));
  label->setPosition(engine::Vec2{x, y});
  panel->addChild(label);
  // Only a borrowed pointer: the panel holds the label as its child, so the entry is valid just as
  // long as the panel keeps it.
  m_localLabels[place][column] = label;
}

engine::LabelBMFont* LeaderBoardScene::localLabel(int place, int column) const {
  if (place < 0 || place >= Player::kLocalLBSize || column < 0 || column >= 4) return nullptr;
  return m_localLabels[place][column];
}

void LeaderBoardScene::updateGUI() {
  leveldoc::LevelSprite* friendsTab = sprite("lb_btnFbLb");
  leveldoc::LevelSprite* localTab = sprite("lb_btnLocalLb");
  if (friendsTab) friendsTab->setColor(m_isLocalView ? kTabNotShown : kTabShown);
  if (localTab) localTab->setColor(m_isLocalView ? kTabShown : kTabNotShown);
  // The local view hides the login button whatever the session state, since that button belongs to
  // the friends' table; the session is consulted only below, for the friends view.
  if (m_isLocalView) {
    ZQShowUIElement("lb_localLB");
    ZQHideUIElement("lb_itemList");
    ZQHideUIElement("lb_btnLogin");
    return;
  }
  ZQHideUIElement("lb_localLB");
  ZQShowUIElement("lb_itemList");
  if (ZQFBUtil::sharedManager()->FB_isLogined()) {
    ZQHideUIElement("lb_btnLogin");
  } else {
    ZQShowUIElement("lb_btnLogin");
  }
}

// --- Buttons ----------------------------------------------------------------------------------

void LeaderBoardScene::ZQButtonClickedForUniqueName(std::string uniqueName) {
  // Once leaving has begun no button acts, so a login, a post or a second scene change can't start
  // while the exit effect plays.
  if (m_isLeaving) return;
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  if (uniqueName == "lb_btnPost") {
    if (!ZQFBUtil::hasNetwork()) {
      Toast::show(Toast::kNoSocialNetwork);
    } else if (fb->FB_isLogined()) {
      postBestScore();
    } else {
      // Set before FB_Login, so the wish to post is already in place if the login is reported at
      // once; onLoginSuccess reads and clears it.
      m_postAfterLogin = true;
      fb->FB_Login();
      // The outcome of the login isn't read from the call: the poll waits until a session shows
      // up, then goes on to onLoginSuccess.
      schedule(schedule_selector(LeaderBoardScene::pollLogin), kPollSeconds);
    }
  } else if (uniqueName == "lb_btnPlay") {
    leaveWith(callfunc_selector(LeaderBoardScene::changeToGameScene));
  } else if (uniqueName == "lb_btnBack") {
    leaveWith(callfunc_selector(LeaderBoardScene::changeToMainMenuScene));
  } else if (uniqueName == "lb_btnLogin") {
    // The login belongs to the friends view, so a press that still arrives in the local view is
    // ignored.
    if (m_isLocalView) return;
    if (!ZQFBUtil::hasNetwork()) {
      Toast::show(Toast::kNoSocialNetwork);
      return;
    }
    fb->FB_Login();
    schedule(schedule_selector(LeaderBoardScene::pollLogin), kPollSeconds);
  } else if (uniqueName == "lb_btnFbLb") {
    m_isLocalView = false;
    updateGUI();
  } else if (uniqueName == "lb_btnLocalLb") {
    m_isLocalView = true;
    updateGUI();
  } else if (uniqueName == "lb_btnSendAll") {
    processSendAll();
  }
}

void LeaderBoardScene::leaveWith(engine::SelCallFunc change) {
  m_isLeaving = true;  // one exit effect: a second press while it plays does nothing
  ZQEffect::sharedManager()->sceneExitEffectWithTarget(this, change);
}

void LeaderBoardScene::changeToGameScene() {
  engine::Scene* board = GameBoard::scene();
  if (board == nullptr) {
    engine::log("LeaderBoardScene: the game board could not be made; staying here");
    // The scene stays on display, so the guard is lifted again; otherwise its buttons and the Back
    // key would remain dead.
    m_isLeaving = false;
    return;
  }
  engine::Director::sharedDirector()->replaceScene(board);
}

void LeaderBoardScene::changeToMainMenuScene() {
  engine::Scene* menu = MainMenu::scene();
  if (menu == nullptr) {
    engine::log("LeaderBoardScene: the main menu could not be made; staying here");
    m_isLeaving = false;
    return;
  }
  engine::Director::sharedDirector()->replaceScene(menu);
}

// --- The friends table ------------------------------------------------------------------------

void LeaderBoardScene::ZQTableViewButton(std::string spriteName, int index, std::string cellName,
                                         std::string tableName) {
  engine::log("Scene Clicked index %d sprite %s cell %s table %s", index, spriteName.c_str(),
              cellName.c_str(), tableName.c_str());
  m_clickedButtonName = spriteName;
  // Reset on each press, as onSendSuccess takes any other value for an ask; a leftover index would
  // restart the wait of a friend who was asked earlier.
  m_askIndex = -1;
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  // Both limits are needed: the count says how many entries are filled, kTableSize how many the
  // table can hold. The index is checked here before it reaches a gift call.
  if (index < 0 || index >= fb->m_LeaderboardCount || index >= ZQFBUtil::kTableSize) {
    engine::log("LeaderBoardScene: no friend at table index %d for \"%s\"", index,
                spriteName.c_str());
    return;
  }
  // rfind with start 0 matches only at the beginning, so "btnAsk007" counts as an ask; the row
  // number itself comes from index, not from the name.
  if (spriteName.rfind("btnAsk", 0) == 0) {
    m_askIndex = index;
    fb->askGift(index);
    // Called directly after the request is issued: it hides the pressed button and, as m_askIndex
    // was set above, records the time of the ask.
    onSendSuccess();
  } else if (spriteName.rfind("btnSend", 0) == 0) {
    fb->sendGift(index);
    onSendSuccess();
  } else if (spriteName.rfind("btnReceive", 0) == 0) {
    fb->receiveGift(index);  // calls onReceiveSuccess
    // onReceiveSuccess only adds the coins, so the button has to be hidden here.
    hideCellButton(m_clickedButtonName);
  }
}

void LeaderBoardScene::ZQTableViewMovement(float, float, float) {}

// Asks the loader directly and not through sprite(), so a missing table gives null without a log
// line. The result is also null while the table has no LeaderBoardCells as its source.
LeaderBoardCells* LeaderBoardScene::cells() const {
  auto* table = levelLoader()
                    ? dynamic_cast<ZQTableView*>(levelLoader()->spriteWithUniqueName("lb_itemList"))
                    : nullptr;
  return table ? dynamic_cast<LeaderBoardCells*>(table->getDataSource()) : nullptr;
}

void LeaderBoardScene::hideCellButton(const std::string& name) {
  if (LeaderBoardCells* table = cells()) table->hideButton(name);
}

void LeaderBoardScene::giveTableNewCells() {
  auto* table = dynamic_cast<ZQTableView*>(sprite("lb_itemList"));
  if (!table) return;
  LeaderBoardCells* fresh = LeaderBoardCells::alloc();
  // The order counts: init() builds the rows, setDataSource hands them over, and only then can
  // reloadData show them.
  fresh->init();
  table->setDataSource(fresh);  // takes over the one reference
  table->reloadData();
}

void LeaderBoardScene::processSendAll() {
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  std::string asks, sends;
  // Forgets the last single press, so that an onSendSuccess arriving during the batch neither
  // hides that old button nor records an ask for it.
  m_clickedButtonName.clear();
  m_askIndex = -1;
  const auto append = [](std::string& list, const std::string& uid) {
    if (!list.empty()) list += ",";
    list += uid;
  };
  int accepted = 0, answered = 0, asked = 0;
  for (int i = 0; i < fb->m_LeaderboardCount && i < ZQFBUtil::kTableSize; ++i) {
    const std::string uid = fb->getLeaderboardEntryUID(i);
    // The player is also an entry in the leaderboard, but has no gift buttons and must not be sent
    // requests.
    if (fb->isMySelf(uid)) continue;
    // The three tests are independent: one friend may have a gift accepted, get coins and be
    // asked, all in one press, and then counts once in each total.
    if (fb->isAllowToReceive(uid, REQUEST_TYPE_COINS)) {
      fb->receiveGift(i);
      hideCellButton(ZQString::stringWithFormat("btnReceive%03d", i));
      ++accepted;
    }
    if (fb->isAllowToReceive(uid, REQUEST_TYPE_ASK)) {
      append(sends, uid);
      fb->FB_DeleteRequests(uid, REQUEST_TYPE_ASK);
      hideCellButton(ZQString::stringWithFormat("btnSend%03d", i));
      ++answered;
    }
    if (fb->isAllowToAsk(uid)) {
      append(asks, uid);
      // Starts this friend's wait at once, so a second press of the button finds nobody to ask
      // again until it is over.
      fb->recordAskGiftTime(i);
      hideCellButton(ZQString::stringWithFormat("btnAsk%03d", i));
      ++asked;
    }
  }
  // One request carries the whole comma-separated list, such as "a,b,c", instead of one request
  // per friend; an empty list sends nothing.
  if (!asks.empty()) fb->FB_SendRequest(asks, REQUEST_TYPE_ASK);
  if (!sends.empty()) fb->FB_SendRequest(sends, REQUEST_TYPE_COINS);
  Toast::show(sendAllSummary(accepted, answered, asked));
}

// Kinds with a count of zero get no line: (2, 0, 1) gives "2 gifts of coins accepted" and, below
// it, "1 friend asked for coins". With three zeros the text is kNothingToSend.
std::string LeaderBoardScene::sendAllSummary(int accepted, int answered, int asked) {
  // One line for each kind of action the press took, as its buttons went.
  auto count = [](int n, const char* one, const char* many) {
    return ZQString::stringWithFormat(n == 1 ? one : many, n);
  };
  std::string lines;
  auto add = [&lines](const std::string& line) { lines += (lines.empty() ? "" : "\n") + line; };
  if (accepted > 0) add(count(accepted, "%d gift of coins accepted", "%d gifts of coins accepted"));
  if (answered > 0) add(count(answered, "Coins sent to %d friend", "Coins sent to %d friends"));
  if (asked > 0) add(count(asked, "%d friend asked for coins", "%d friends asked for coins"));
  return lines.empty() ? std::string(kNothingToSend) : lines;
}

// --- Fetching ---------------------------------------------------------------------------------

void LeaderBoardScene::processScoreList() {
  ZQHideUIElement("lb_btnLogin");
  ZQUtil* util = ZQUtilMgr;
  // Made only when absent, so a further fetch while one is still loading doesn't stack a second
  // hour glass or label on the first.
  if (!m_hourGlass) {
    m_hourGlass = leveldoc::LevelSprite::createWithSheetFrame("lb_hourGlass", "lb", "lb.pshs");
    if (m_hourGlass) {
      m_hourGlass->setPosition(util->_ZQccp(kLoadingAt));
      m_hourGlass->setScale(util->_ZQscale(1));
      addChild(m_hourGlass, kLoadingZOrder);
      // A quarter turn per second, repeated without end, so one full turn takes four seconds.
      m_hourGlass->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 90)));
    }
  }
  if (!m_loadingLabel) {
    m_loadingLabel = engine::LabelBMFont::create(kLoadingText, kLoadingFont);
    if (m_loadingLabel) {
      m_loadingLabel->setPosition(util->_ZQccp(kLoadingAt));
      addChild(m_loadingLabel, kLoadingZOrder);
      m_loadingLabel->runAction(engine::RepeatForever::create(engine::Blink::create(1.0f, 1)));
    }
  }
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  fb->FB_GetRequests();
  fb->FB_SendAndGetScores(Player::sharedPlayer()->totalHighScore);
  schedule(schedule_selector(LeaderBoardScene::pollScores), kPollSeconds);
  schedule(schedule_selector(LeaderBoardScene::pollRequests), kPollSeconds);
}

void LeaderBoardScene::pollLogin(float) {
  if (!ZQFBUtil::sharedManager()->FB_isLogined()) return;
  // Unscheduled before the handler runs, so the login is handled once and not again at the next
  // tick; the other polls follow the same pattern.
  unschedule(schedule_selector(LeaderBoardScene::pollLogin));
  onLoginSuccess();
}

void LeaderBoardScene::pollScores(float) {
  if (!ZQFBUtil::sharedManager()->m_isScoresLoaded) return;
  unschedule(schedule_selector(LeaderBoardScene::pollScores));
  onLoadedScoreList();
}

void LeaderBoardScene::pollRequests(float) {
  if (!ZQFBUtil::sharedManager()->m_isRequestsLoaded) return;
  unschedule(schedule_selector(LeaderBoardScene::pollRequests));
  onLoadedRequestList();
}

void LeaderBoardScene::pollPictures(float) {
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  // No downloader yet counts as not finished, so the poll simply tries again a second later.
  if (!fb->m_pictureDownloader || !fb->m_pictureDownloader->completed()) return;
  unschedule(schedule_selector(LeaderBoardScene::pollPictures));
  fb->networkClose();
  refreshImage();
}

void LeaderBoardScene::postBestScore() {
  Player* player = Player::sharedPlayer();
  // The level the best score was made on: the top ten's first row holds it (0 when the list
  // has lost it, an emptied store).
  const int level = player->loadLocalLBScore(0) == player->totalHighScore ? player->loadLocalLBLevel(0) : 0;
  ZQFBUtil::sharedManager()->FB_PostToWall(level, player->totalHighScore);
  Toast::show(Toast::kScoreShared);
}

void LeaderBoardScene::onLoginSuccess() {
  if (m_postAfterLogin) {
    // Cleared before posting, so a later login in this scene doesn't post the score a second time.
    m_postAfterLogin = false;
    postBestScore();
  }
  processScoreList();
}

void LeaderBoardScene::onLoadedScoreList() {
  if (m_loadingLabel) {
    m_loadingLabel->removeFromParentAndCleanup(true);
    // Removal may free the node, so the pointer is dropped at once; null also lets a later fetch
    // create a new label.
    m_loadingLabel = nullptr;
  }
  if (m_hourGlass) {
    m_hourGlass->stopAllActions();
    m_hourGlass->removeFromParentAndCleanup(true);
    m_hourGlass = nullptr;
  }
  if (m_sendAllButton) m_sendAllButton->setEnabled(true);
  giveTableNewCells();
  // Scheduled only now that the table has its rows, as a refresh needs existing cells whose
  // pictures it can replace.
  schedule(schedule_selector(LeaderBoardScene::pollPictures), kPollSeconds);
}

void LeaderBoardScene::refreshImage() {
  engine::log("refresh table cells image");
  if (LeaderBoardCells* table = cells()) table->refreshImage();
}

// --- Gifts ------------------------------------------------------------------------------------

void LeaderBoardScene::onSendSuccess() {
  hideCellButton(m_clickedButtonName);
  // -1 means the last press was no ask; then only the button is hidden and no wait begins.
  if (m_askIndex != -1) ZQFBUtil::sharedManager()->recordAskGiftTime(m_askIndex);
}

void LeaderBoardScene::onReceiveSuccess() {
  Player* player = Player::sharedPlayer();
  // Runs once per accepted gift, so three gifts taken by one press of the send-all button raise
  // 120 credits to 270.
  player->credits += kCoinsPerGift;
  if (m_creditsCounter) m_creditsCounter->setValue(player->credits);
}

/*
 * Plays back, step by step, the bonuses of a finished level whose totals the player profile
 * already holds, while a friends list fills beside it. setupDialog loads the document, fetches the
 * player and the widgets, and then builds the state machine that update ticks. The counting
 * changes what the counters show, not the score or the coins, so it can be cut short at any step:
 * the continue state sets both counters straight to the player's totals. The social side is a
 * chain of polls, login then scores then pictures, in which each poll unschedules itself before
 * the next stage starts.
 */
#include "screens/LevelOverDialog.h"

#include <algorithm>

#include "ZQFramework.x5/FSMState.h"
#include "ZQFramework.x5/ZQButton.h"
#include "ZQFramework.x5/ZQMusicBox.h"
#include "ZQFramework.x5/ZQPlaySFX.h"
#include "ZQFramework.x5/ZQRemoveFromParentAndCleanUp.h"
#include "ZQFramework.x5/ZQScoreCounter.h"
#include "ZQFramework.x5/ZQString.h"
#include "ZQFramework.x5/ZQTableView.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "engine/actions.h"
#include "engine/label_bmfont.h"
#include "engine/log.h"
#include "leveldoc/level_loader.h"
#include "leveldoc/level_sprite.h"
#include "profile/Player.h"
#include "screens/DailyBonusDialog.h"
#include "screens/LevelOverCells.h"
#include "screens/PowerUpDialog.h"
#include "screens/TallScreenLayout.h"
#include "screens/Toast.h"
#include "social/PictureDownloader.h"
#include "social/ZQFBUtil.h"

float LevelOverDialog::m_lastStepTime = 0.0f;
const std::vector<std::string> LevelOverDialog::kListNames = {"lo_leaderBoard", "lo_itemList",
                                                              "lo_arrowLeft", "lo_arrowRight"};

namespace {

constexpr float kListDropDistance = 120;
constexpr float kMoveSeconds = 0.2f;

}  // namespace

LevelOverDialog* LevelOverDialog::initWithTarget(engine::Ref* target,
                                                 engine::SelCallFuncO callback) {
  return ZQDialog::createWithTarget<LevelOverDialog>(target, callback);
}

LevelOverDialog::~LevelOverDialog() {
  // A dialog that goes without its Continue (its opener left) must not stay the listener.
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  // Cleared just when it still points here, so that a listener registered by someone else in the
  // meantime keeps its place.
  if (fb->m_delegate == this) fb->m_delegate = nullptr;
}

// Finds a named sprite of the loaded document. A missing one is logged and comes back as null, as
// it does when no document is loaded, so callers test the result and the dialog runs on without
// that widget.
leveldoc::LevelSprite* LevelOverDialog::sprite(const char* name) const {
  leveldoc::LevelSprite* found = levelLoader() ? levelLoader()->spriteWithUniqueName(name) : nullptr;
  if (!found) engine::log("LevelOverDialog: no sprite \"%s\" in \"lo\"", name);
  return found;
}

ZQTableView* LevelOverDialog::itemList() const {
  return levelLoader() ? dynamic_cast<ZQTableView*>(levelLoader()->spriteWithUniqueName("lo_itemList"))
                       : nullptr;
}

// The score to send to the social service. A game that has just beaten the kept record counts with
// its own score: with a high score of 5000 and a game score of 6200, 6200 is sent.
long LevelOverDialog::maxScore() const {
  return std::max(m_player->totalHighScore, m_player->gameScore);
}

// --- Set-up ---------------------------------------------------------------------------------------

void LevelOverDialog::setupDialog() {
  // Comes before the widget look-ups below, which search the loaded document and would find
  // nothing without it.
  loadLevel(kLevelName);
  TallScreenLayout::centreDocument(*this);
  m_player = Player::sharedPlayer();
  ZQHideUIElements("lo_btnPowerup", "lo_btnContinue", nullptr);

  m_levelScoreCounter = dynamic_cast<ZQScoreCounter*>(sprite("levelScore"));
  if (m_levelScoreCounter) {
    // The start value lacks the chain bonuses. The chain state adds them one at a time, and
    // moveScoreToCenter later replaces the sum by gameScore.
    m_levelScoreCounter->setValueInstantly(m_player->statGameScore + m_player->statLevelScore);
  }
  m_creditCounter = dynamic_cast<ZQScoreCounter*>(sprite("creditCounter"));
  m_moneyBag = sprite("lo_moneyBag");
  // Needs the bag, the counter and the player fetched above. The caption gets its position later,
  // when alignCoins first runs.
  addCoinCaption();

  ZQMusicBox::sharedEngine()->playBackgroundMusic("mainTheme.mp3", false);
  moveUpLHSpritesForAspectSixteenNine(&LevelOverDialog::kListNames);
  // Registered before the scores are requested, so that the dialog is already the listener when an
  // answer arrives.
  ZQFBUtil::sharedManager()->m_delegate = this;
  showBuiltInOrFriends();
  // The design distance is converted to screen units and then cut to a whole number by the inner
  // cast.
  popDownLHSpritesWithAnimation(&LevelOverDialog::kListNames,
                                static_cast<float>(static_cast<int>(ZQUtilMgr->_ZQdistH(kListDropDistance))));
  buildFSM();
  scheduleUpdate();
}

void LevelOverDialog::showBuiltInOrFriends() {
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  if (fb->FB_isLogined()) {
    // This sends the request and returns; the friends' rows are built when pollScores sees the
    // scores loaded. Without a session there is nothing to wait for, and the rows are made at
    // once.
    fb->FB_SendAndGetScores(maxScore());
    schedule(schedule_selector(LevelOverDialog::pollScores), kPollSeconds);
  } else {
    giveTableNewCells();
  }
}

void LevelOverDialog::giveTableNewCells() {
  ZQTableView* table = itemList();
  if (!table) {
    engine::log("LevelOverDialog: no table view \"lo_itemList\" in \"lo\"; no friends list");
    return;
  }
  LevelOverCells* cells = LevelOverCells::alloc();
  cells->init();
  table->setDataSource(cells);  // takes over the one reference
  table->reloadData();
}

void LevelOverDialog::buildFSM() {
  m_fsm = FSM::create();
  // Registers one state. A null callback means that the state does nothing at that point.
  auto add = [this](const char* name, float duration, const char* next, engine::SelCallFunc enter,
                    engine::SelSchedule execute, engine::SelCallFunc exit) {
    NewFSMState record = FSMState::newFSMStateEmpty();
    record.stateName = name;
    record.duration = duration;
    record.nextStateName = next;
    record.onEnter = FSMCallback(this, enter);
    record.onExecute = FSMFloatCallback(this, execute);
    record.onExit = FSMCallback(this, exit);
    m_fsm->addState(FSMState::newState(record));
  };
  add(kInitState, kInitSeconds, kDailyBonusState, nullptr, nullptr, nullptr);
  // This state and those below have duration -1 and no next name: they end when code in this class
  // calls changeState. The continue state has no such call and lasts until the dialog closes.
  add(kDailyBonusState, -1, "", callfunc_selector(LevelOverDialog::fsmShowDailyBonusOnEnter),
      nullptr, nullptr);
  add(kChainBonusState, -1, "", callfunc_selector(LevelOverDialog::fsmShowChainBonusOnEnter),
      schedule_selector(LevelOverDialog::fsmShowChainBonusOnExecute), nullptr);
  add(kSpecialBonusState, -1, "", callfunc_selector(LevelOverDialog::fsmShowSpecialBonusOnEnter),
      schedule_selector(LevelOverDialog::fsmShowSpecialBonusOnExecute),
      callfunc_selector(LevelOverDialog::fsmShowSpecialBonusOnExit));
  add(kContinueState, -1, "", callfunc_selector(LevelOverDialog::fsmShowContinueBtnOnEnter),
      schedule_selector(LevelOverDialog::fsmShowContinueBtnOnExecute), nullptr);
  m_fsm->setInitialState(kInitState);
}

void LevelOverDialog::update(float dt) {
  // While the document is paused no tick is made, so the state time stands still and the counting
  // resumes where it stopped.
  if (m_fsm && levelLoader() && !levelLoader()->isPaused()) m_fsm->tick(dt);
}

void LevelOverDialog::onExit() {
  ZQMusicBox::sharedEngine()->stopBackgroundMusic();
  ZQDialog::onExit();
}

// --- Buttons and the list ------------------------------------------------------------------------

void LevelOverDialog::ZQButtonClickedForUniqueName(std::string uniqueName) {
  if (uniqueName == "lo_btnFb") {
    shareResult();
  } else if (uniqueName == kArrowLeft || uniqueName == kArrowRight) {
    scrollFriends(uniqueName == kArrowRight ? 1 : -1);
  } else if (uniqueName == "lo_skipCounting") {
    // Ignored in the other states: a skip must not pass over the daily bonus, and repeating the
    // change in the continue state would start its wait for the buttons again. Bonuses not yet
    // counted need no catching up here, since the continue state shows the final totals.
    if (m_fsm->isStateActive(kChainBonusState) || m_fsm->isStateActive(kSpecialBonusState)) {
      m_fsm->changeState(kContinueState);
    }
  } else if (uniqueName == "lo_btnPowerup") {
    PowerUpDialog* shop = PowerUpDialog::initWithTarget(
        this, callfuncO_selector(LevelOverDialog::powerUpClicked));
    if (shop == nullptr) return;
    addChild(shop, kDialogZOrder);
    shop->playStyleIn(ZQDialogStyleInFromLeft);
  } else if (uniqueName == "lo_btnContinue") {
    // The listener is removed before closing starts, so social answers that arrive while the
    // dialog goes away are not delivered to it.
    ZQFBUtil::sharedManager()->m_delegate = nullptr;
    closeDialogWithZQButton(ZQRefString::create(uniqueName));
  }
}

void LevelOverDialog::shareResult() {
  if (!ZQFBUtil::hasNetwork()) {
    Toast::show(Toast::kNoSocialNetwork);
    return;
  }
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  if (!fb->FB_isLogined()) {
    Toast::show(Toast::kLogInToShare);
    return;
  }
  // The level just cleared (the profile already counts the next one) and the game's score.
  fb->FB_PostToWall(m_player->statGameLevel, m_player->gameScore);
  // Disabled as soon as the post is sent, so a second tap cannot put the same result on the wall
  // again.
  if (auto* button = dynamic_cast<ZQButton*>(sprite("lo_btnFb"))) button->setEnabled(false);
  Toast::show(Toast::kScoreShared);
}

void LevelOverDialog::scrollFriends(int cells) {
  ZQTableView* list = itemList();
  if (!list) return;
  const float width = cellWidth();
  // Zero means that there is no list, no data source or no cell, and so nothing to scroll by.
  if (width <= 0) return;
  // The container moves left to show the cells on the right: offsets run from the minimum (the
  // last cells shown) to the maximum (the first).
  const engine::Vec2 now = list->contentOffset();
  const float lowest = list->minContainerOffset().x;
  const float highest = list->maxContainerOffset().x;
  // With offsets from -400 to 0 and cells 80 wide, one cell to the right takes -80 to -160, while
  // at -400 the wanted -480 is held at -400. The bounds are sorted first because std::clamp is
  // undefined when the lower one exceeds the upper, which can happen when the cells are narrower
  // than the view.
  const float x = std::clamp(now.x - static_cast<float>(cells) * width, std::min(lowest, highest),
                             std::max(lowest, highest));
  list->setContentOffset(engine::Vec2(x, now.y), kScrollSeconds);
}

float LevelOverDialog::cellWidth() const {
  ZQTableView* list = itemList();
  ZQTableCells* cells = list ? list->getDataSource() : nullptr;
  return cells && cells->noOfCells() > 0 ? cells->cellSize().width : 0;
}

void LevelOverDialog::ZQTableViewButton(std::string spriteName, int index, std::string /*cellName*/,
                                        std::string /*tableName*/) {
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  if (spriteName == LevelOverCells::kFacebookRow) {
    if (!ZQFBUtil::hasNetwork()) {
      Toast::show(Toast::kNoSocialNetwork);
      return;
    }
    fb->FB_Login();
    // The login is not waited for here; pollLogin looks for the session every second and goes on
    // to the scores once there is one.
    schedule(schedule_selector(LevelOverDialog::pollLogin), kPollSeconds);
    return;
  }
  // Ask that friend for coins.
  if (index < 0 || index >= fb->m_LeaderboardCount || index >= ZQFBUtil::kTableSize) {
    engine::log("LevelOverDialog: no friend at list index %d to ask for coins", index);
    return;
  }
  fb->FB_SendRequest(fb->m_leaderboard[index].uid, REQUEST_TYPE_ASK);
}

void LevelOverDialog::ZQTableViewMovement(float, float, float) {}

void LevelOverDialog::powerUpClicked(engine::Ref* /*name*/) {
  if (m_creditCounter) m_creditCounter->setValueInstantly(m_player->credits);
}

// The daily bonus state has no duration of its own, so this callback is what lets the counting
// begin once that dialog has closed.
void LevelOverDialog::dailyBonusClicked(engine::Ref* /*name*/) { m_fsm->changeState(kChainBonusState); }

// --- Social ---------------------------------------------------------------------------------------

void LevelOverDialog::pollLogin(float /*dt*/) {
  if (!ZQFBUtil::sharedManager()->FB_isLogined()) return;
  // Stopped before going on; otherwise the next poll would find the session again and request the
  // scores a second time.
  unschedule(schedule_selector(LevelOverDialog::pollLogin));
  onLoginSuccess();
}

void LevelOverDialog::pollScores(float /*dt*/) {
  if (!ZQFBUtil::sharedManager()->m_isScoresLoaded) return;
  unschedule(schedule_selector(LevelOverDialog::pollScores));
  onLoadedScoreList();
}

void LevelOverDialog::onLoginSuccess() {
  ZQFBUtil::sharedManager()->FB_SendAndGetScores(maxScore());
  schedule(schedule_selector(LevelOverDialog::pollScores), kPollSeconds);
}

void LevelOverDialog::pollPictures(float /*dt*/) {
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  // No downloader yet and a download still running are treated alike: the poll stays scheduled and
  // looks again a second later.
  if (!fb->m_pictureDownloader || !fb->m_pictureDownloader->completed()) return;
  unschedule(schedule_selector(LevelOverDialog::pollPictures));
  fb->networkClose();
  refreshImage();
}

void LevelOverDialog::onLoadedScoreList() {
  // A new data source is made now that the scores are there, replacing the rows shown so far. The
  // pictures arrive later, so these rows are refreshed when pollPictures finishes.
  giveTableNewCells();
  schedule(schedule_selector(LevelOverDialog::pollPictures), kPollSeconds);
}

void LevelOverDialog::refreshImage() {
  engine::log("refresh table cells image");
  ZQTableView* table = itemList();
  if (auto* cells = table ? dynamic_cast<LevelOverCells*>(table->getDataSource()) : nullptr) {
    cells->refreshImage();
  }
}

// --- Pacing ---------------------------------------------------------------------------------------

float LevelOverDialog::stateTimeBeforeTick(float dt) const {
  // The machine adds dt before it calls the state, and a state entered during a tick starts at 0.
  return std::max(0.0f, m_fsm->stateTime - dt);
}

// Example: the chain state leaves a stamp of 2.4. On the special state's first tick t is 0, so a
// step runs at once and the stamp becomes 0; the next step is due from t = 0.2. The stamp takes
// the actual time, not the planned one: a step that runs late at 0.23 puts the next at 0.43, so
// slow frames delay the steps and do not bunch them.
bool LevelOverDialog::stepDue(float t, float interval) {
  if (m_lastStepTime > t || t == 0.0f || t >= m_lastStepTime + interval) {
    m_lastStepTime = t;
    return true;
  }
  return false;
}

// --- States ---------------------------------------------------------------------------------------

void LevelOverDialog::fsmShowDailyBonusOnEnter() {
  if (!m_player->getDailyBouns()) {
    // With no bonus due, the state is left from inside its own enter callback, and no dialog is
    // opened.
    m_fsm->changeState(kChainBonusState);
    return;
  }
  DailyBonusDialog* bonus =
      DailyBonusDialog::initWithTarget(this, callfuncO_selector(LevelOverDialog::dailyBonusClicked));
  if (!bonus) {  // logged by the dialog; the counting must not wait for a dialog that is not there
    m_fsm->changeState(kChainBonusState);
    return;
  }
  addChild(bonus, kDialogZOrder);
  bonus->playStyleIn(ZQDialogStyleInFromTop);
}

void LevelOverDialog::fsmShowChainBonusOnEnter() { m_chainIndex = 0; }

void LevelOverDialog::fsmShowChainBonusOnExecute(float dt) {
  if (!stepDue(stateTimeBeforeTick(dt), kChainStepSeconds)) return;
  // Empty slots are passed within the same step, so they cost no waiting time. With 2 groups of
  // size 3 and 1 of size 5, the first step adds 5 x 3 x 2 = 30 and sets m_chainIndex to 4, the
  // second adds 5 x 5 x 1 = 25 and sets it to 6, and the third finds nothing and changes state.
  // The last pop-up thus gets its full interval too.
  for (int i = m_chainIndex; i < Player::kChainSlots; ++i) {
    const int n = m_player->getStatChainCount(i);
    if (n <= 0) continue;
    const int bonus = kChainBonusPerStar * i * n;
    // Added to the target, not to the figure on display, so a counter still running up to the
    // previous bonus loses nothing.
    if (m_levelScoreCounter) m_levelScoreCounter->setValue(m_levelScoreCounter->targetValue() + bonus);
    popUpScore(bonus, ZQString::stringWithFormat("%d chain bonus x %d", i, n));
    m_chainIndex = i + 1;
    return;
  }
  m_fsm->changeState(kSpecialBonusState);
}

// Both labels hang on one plain node, so a single set of actions scales and moves them together
// and removing that node clears both away.
void LevelOverDialog::popUpScore(int score, const std::string& text) {
  ZQUtil* util = ZQUtilMgr;
  engine::Node* popUp = engine::Node::create();
  popUp->setPosition(util->_ZQccp(160, 0));
  // In the document's layer just above the panel: under the buttons it rises behind.
  leveldoc::LevelSprite* panel = levelLoader() ? levelLoader()->spriteWithUniqueName("lo_dialogBg") : nullptr;
  engine::Node* layer = panel && panel->getParent() ? panel->getParent() : this;
  layer->addChild(popUp, kPopUpZ);
  float widest = 0;
  if (engine::LabelBMFont* caption = engine::LabelBMFont::create(text, "ScoreFont2.fnt")) {
    caption->setPosition(util->_ZQdistWH(0, 16));
    caption->setScale(0.6f);
    popUp->addChild(caption);
    // The content size leaves out the label's own scale, so it is multiplied in to give the width
    // within the pop-up node.
    widest = std::max(widest, caption->getContentSize().width * 0.6f);
  }
  if (engine::LabelBMFont* number = engine::LabelBMFont::create(ZQString::localizedNumber(score), "LBFont.fnt")) {
    number->setPosition(util->_ZQdistWH(0, -16));
    number->setScale(1.3f);
    popUp->addChild(number);
    widest = std::max(widest, number->getContentSize().width * 1.3f);
  }
  // Grown, it stays inside the panel: a long line ("12 chain bonus x 3") grows less.
  float grown = util->_ZQscale(1.4f);
  if (panel && widest > 0) {
    const float room = panel->boundingBox().size.width - 2 * kPopUpPanelMargin;
    grown = std::min(grown, room / widest);
  }
  // A very long line can have a limit below the usual start size; it then starts at that limit and
  // does not shrink while rising.
  popUp->setScale(std::min(util->_ZQscale(0.5f), grown));
  // The counter's place is read once, when the pop-up starts. Without a counter the pop-up flies
  // to the spot where moveScoreToCenter would put it.
  const engine::Vec2 into = m_levelScoreCounter ? m_levelScoreCounter->getPosition() : util->_ZQccp(160, 291);
  // Rising, pausing and flying take 0.2 + 0.5 + 0.2 = 0.9 s, a little more than the 0.8 s between
  // chain steps, so two pop-ups can overlap briefly. Each has its own node, which the last action
  // removes.
  popUp->runAction(engine::Sequence::create(
      ZQPlaySFX::actionWithSfxFile(kBonusSound),
      engine::Spawn::create(
          engine::EaseSineInOut::create(engine::ScaleTo::create(0.2f, grown)),
          engine::EaseSineInOut::create(engine::MoveTo::create(0.2f, util->_ZQccp(160, 175))),
          nullptr),
      engine::DelayTime::create(0.5f),
      engine::Spawn::create(engine::ScaleTo::create(0.2f, util->_ZQscale(0.8f)),
                            engine::MoveTo::create(0.2f, into), nullptr),
      ZQRemoveFromParentAndCleanUp::action(), nullptr));
}

// Icon numbers run from 1 to kUFOIcons. A missing icon gives null without a log entry, as this
// look-up is repeated in every special bonus step.
engine::Node* LevelOverDialog::specialIcon(int number) const {
  return levelLoader() ? levelLoader()->spriteWithUniqueName(ZQString::stringWithFormat("gp_special%d", number))
                       : nullptr;
}

void LevelOverDialog::fsmShowSpecialBonusOnEnter() {
  moveScoreToCenter();
  m_specialShown = 0;
  // Starts from the coins held before this level's were added; each UFO counted then adds its
  // share on top.
  if (m_creditCounter) m_creditCounter->setValueInstantly(m_player->statCredits);
  if (m_creditCounter && m_moneyBag) {
    m_creditCounter->setVisible(true);
    m_moneyBag->setVisible(true);
    alignCoins(245);
  }
}

void LevelOverDialog::fsmShowSpecialBonusOnExecute(float dt) {
  if (stepDue(stateTimeBeforeTick(dt), kSpecialStepSeconds)) specialBonusStep();
}

// Does one thing per call: shows a batch, counts one UFO or ends the state. With 7 earned, the
// first step shows 5 icons and the next five count them, leaving 2 earned and none shown; the
// seventh step shows 2 more, two steps count them, and the tenth finds nothing left and moves on.
// The coin counter has then gained 7 x 3 = 21.
void LevelOverDialog::specialBonusStep() {
  if (m_specialShown == 0 && m_player->statLevelSpecialTileEarned >= 1) {
    const int shown = std::min(m_player->statLevelSpecialTileEarned, kUFOIcons);
    for (int k = 1; k <= shown; ++k) {
      if (engine::Node* icon = specialIcon(k)) icon->setVisible(true);
    }
    m_specialShown = shown;
    return;
  }
  // Searches from the highest number down and returns after the first visible icon, so one icon
  // disappears per step, last one first.
  for (int k = kUFOIcons; k >= 1; --k) {
    engine::Node* icon = specialIcon(k);
    if (!icon || !icon->isVisible()) continue;
    icon->setVisible(false);
    countOneUFO();
    return;
  }
  // Shown but without an icon (the document lacks it): counted all the same, or the counting
  // would never end.
  if (m_specialShown > 0) {
    countOneUFO();
    return;
  }
  if (m_player->statLevelSpecialTileEarned < 1) m_fsm->changeState(kContinueState);
}

void LevelOverDialog::countOneUFO() {
  // Both counts go down together, so m_specialShown reaches zero just when the batch is used up,
  // and the next step can show another batch if UFOs remain.
  --m_specialShown;
  --m_player->statLevelSpecialTileEarned;
  ZQMusicBox::sharedEngine()->playEffect(kBonusSound);
  if (m_creditCounter) m_creditCounter->setValue(m_creditCounter->targetValue() + kCoinsPerUFO);
}

void LevelOverDialog::fsmShowSpecialBonusOnExit() {
  // Entering the continue state stops this slide and starts another to its own heights.
  if (m_creditCounter && m_moneyBag) moveCoinsTo(160, 270, 266);
}

// Aligns bag and counter about design x, then slides both from where they were to that x at the
// given heights.
void LevelOverDialog::moveCoinsTo(float x, float bagY, float counterY) {
  ZQUtil* util = ZQUtilMgr;
  const engine::Vec2 bagWas = m_moneyBag->getPosition();
  const engine::Vec2 counterWas = m_creditCounter->getPosition();
  alignCoins(x);
  const float bagX = m_moneyBag->getPositionX();
  const float counterX = m_creditCounter->getPositionX();
  // The alignment has really moved both sprites, so they are put back before the slide starts;
  // without this they would jump to the new x. The caption needs no action of its own, because it
  // moves with the bag as its child.
  m_moneyBag->setPosition(bagWas);
  m_creditCounter->setPosition(counterWas);
  m_moneyBag->runAction(engine::MoveTo::create(kMoveSeconds, {bagX, util->_ZQccpY(bagY)}));
  m_creditCounter->runAction(
      engine::MoveTo::create(kMoveSeconds, {counterX, util->_ZQccpY(counterY)}));
}

// Uses the bag and the counter without testing them, so callers check both first. The caption may
// be missing.
void LevelOverDialog::alignCoins(float x) {
  ZQUtil* util = ZQUtilMgr;
  util->ZQalignSpritesHorizontalAtX(x, 10, m_moneyBag, m_creditCounter);
  if (!m_coinCaption) return;
  // The pair's middle, seen from the bag (its child): the bag's centre plus the gap and half
  // the counter, as the alignment placed them.
  const float scale = m_moneyBag->getScaleX() != 0 ? m_moneyBag->getScaleX() : 1.0f;
  const float counterHalf = m_creditCounter->getContentSize().width * m_creditCounter->getScaleX() / 2;
  const engine::Size bag = m_moneyBag->getContentSize();
  m_coinCaption->setPosition(engine::Vec2(bag.width / 2 + (util->_ZQdistW(10) + counterHalf) / scale,
                                          -kCoinCaptionBelow / scale));
}

void LevelOverDialog::addCoinCaption() {
  if (!m_moneyBag || !m_creditCounter) return;
  // Worked out once at set-up, so coins spent later in the shop do not change it. With 130 coins
  // now and 118 before, the caption reads +12; a negative difference is shown as 0.
  const int earned = std::max(0, m_player->credits - m_player->statCredits);
  m_coinCaption = engine::LabelBMFont::create(ZQString::stringWithFormat(kCoinCaptionFormat, earned),
                                              kCoinCaptionFont);
  if (!m_coinCaption) {
    engine::log("LevelOverDialog: the coin caption could not be written in %s", kCoinCaptionFont);
    return;
  }
  m_coinCaption->setScale(kCoinCaptionScale);
  m_moneyBag->addChild(m_coinCaption);
}

// Runs on entering the special state and again on entering the continue state. Earlier actions are
// stopped first so that two moves do not pull at the same sprite; a sprite that has already
// arrived just stays there.
void LevelOverDialog::moveScoreToCenter() {
  ZQUtil* util = ZQUtilMgr;
  if (leveldoc::LevelSprite* caption = sprite("levelScoreLabel")) {
    caption->stopAllActions();
    caption->runAction(engine::MoveTo::create(kMoveSeconds, util->_ZQccp(160, 317)));
  }
  if (m_levelScoreCounter) {
    m_levelScoreCounter->stopAllActions();
    m_levelScoreCounter->runAction(engine::MoveTo::create(kMoveSeconds, util->_ZQccp(160, 291)));
    m_levelScoreCounter->setValueInstantly(m_player->gameScore);
  }
}

void LevelOverDialog::moveCreditsToCenter() {
  // After a skip some icons may still be visible, so all of them are hidden, before the return
  // below for a missing bag or counter.
  for (int k = 1; k <= kUFOIcons; ++k) {
    if (engine::Node* icon = specialIcon(k)) icon->setVisible(false);
  }
  if (!m_creditCounter || !m_moneyBag) return;
  m_creditCounter->setVisible(true);
  m_moneyBag->setVisible(true);
  // Stops the slide begun on leaving the special state, which would otherwise compete with the one
  // started below.
  m_creditCounter->stopAllActions();
  m_moneyBag->stopAllActions();
  m_creditCounter->setValueInstantly(m_player->credits);
  moveCoinsTo(160, 230, 226);
}

void LevelOverDialog::fsmShowContinueBtnOnEnter() {
  m_continueButtonsShown = false;
  moveScoreToCenter();
  moveCreditsToCenter();
}

void LevelOverDialog::fsmShowContinueBtnOnExecute(float /*dt*/) {
  // This runs on every tick, so the flag limits the showing to one time per entry into the state.
  if (m_continueButtonsShown || m_fsm->stateTime < kButtonsAfterSeconds) return;
  m_continueButtonsShown = true;
  ZQShowUIElements("lo_btnPowerup", "lo_btnContinue", nullptr);
}

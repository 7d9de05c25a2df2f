#include "desktop/autoplay_bot.h"

#include <SDL.h>

#include "ZQFramework.x5/ZQButton.h"
#include "ZQFramework.x5/ZQDialog.h"
#include "ZQFramework.x5/ZQKeyboardFocus.h"
#include "ZQFramework.x5/ZQString.h"
#include "board/GameBoard.h"
#include "board/GameParams.h"
#include "board/TileClass.h"
#include "desktop/host_session.h"
#include "desktop/input_script.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "leveldoc/level_loader.h"
#include "profile/Player.h"
#include "profile/PowerUps.h"
#include "screens/MainMenu.h"
#include "screens/PowerUpDialog.h"
#include "screens/YNDialog.h"
#include "screens/Tutorial.h"

namespace host {

namespace {

constexpr const char* kLaserGun = "gp_laserGunPlate";

// Depth first, in child order: the last dialog found is the one drawn on top of the others.
void collectDialogs(engine::Node* node, ZQDialog** top) {
  for (engine::Node* child : node->getChildren()) {
    if (auto* dialog = dynamic_cast<ZQDialog*>(child)) *top = dialog;
    collectDialogs(child, top);
  }
}

bool shownOnScreen(const engine::Node* node) {
  for (const engine::Node* n = node; n != nullptr; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  return true;
}

}  // namespace

const std::vector<std::string> AutoplayBot::kGoOnButtons = {
    "dl_btnContinue",  // the continue offer: go on with the saved game
    "lo_btnContinue",  // the level over: the next level
    "da_btnCollect",   // the daily bonus (over the main menu or the level over): take it
    "go_btnOk",        // game over: close
    "btnNo",           // the new-game question: keep the saved game
    "st_btnSettings",  // the settings panel: close it, back to what it covers
};

const std::vector<std::string> AutoplayBot::kStartButtons = {
    "mm_btnPlay",  // the main menu: a game
};

ZQDialog* AutoplayBot::topDialog(engine::Node* root) {
  ZQDialog* top = nullptr;
  if (root) collectDialogs(root, &top);
  return top;
}

GameBoard* AutoplayBot::findBoard(engine::Node* root) {
  if (!root) return nullptr;
  for (engine::Node* child : root->getChildren()) {
    if (auto* board = dynamic_cast<GameBoard*>(child)) return board;
  }
  return nullptr;
}

ZQLayerLHPhysic* AutoplayBot::findScreen(engine::Node* root) {
  if (!root) return nullptr;
  for (engine::Node* child : root->getChildren()) {
    if (auto* layer = dynamic_cast<ZQLayerLHPhysic*>(child)) return layer;
  }
  return nullptr;
}

bool AutoplayBot::tapPointOf(const engine::Node* node, engine::Vec2* point) {
  if (!node || !node->getParent() || !shownOnScreen(node)) return false;
  const engine::Rect box = node->boundingBox();
  const engine::Vec2 centre =
      node->getParent()->convertToWorldSpace(engine::Vec2(box.midX(), box.midY()));
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  if (centre.x < 0 || centre.y < 0 || centre.x > win.width || centre.y > win.height) return false;
  *point = centre;
  return true;
}

void AutoplayBot::tap(engine::Vec2 point) {
  session_.touchDown(point);
  fingerDown_ = true;
  fingerAt_ = point;
  waitFrames_ = kThinkFrames;
}

void AutoplayBot::afterFrame(int64_t frame) {
  frame_ = frame;
  notePurchase();
  if (keyHeld_) {  // the second half of a key press
    releaseKey();
    if (keyActs_) waitFrames_ = kThinkFrames;
    return;
  }
  if (fingerDown_) {  // the second half of a tap
    session_.touchUp(fingerAt_);
    fingerDown_ = false;
    return;
  }
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  if (session_.inBackground()) return;
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  if (ZQDialog* dialog = topDialog(scene)) {
    if (dialog != readingDialog_) {
      readingDialog_ = dialog;
      waitFrames_ = kReadFrames;
      return;
    }
    answerDialog(dialog);
    return;
  }
  readingDialog_ = nullptr;
  if (GameBoard* board = findBoard(scene)) {
    shopVisitDue_ = true;  // the next menu is after a game
    shopTaps_ = 0;
    playBoard(board);
    return;
  }
  ZQLayerLHPhysic* screen = findScreen(scene);
  if (auto* menu = dynamic_cast<MainMenu*>(screen)) {
    useMenu(menu);
  } else if (screen) {
    pressButton(screen, kStartButtons);
  }
}

void AutoplayBot::answerDialog(ZQDialog* dialog) {
  if (auto* shop = dynamic_cast<PowerUpDialog*>(dialog)) {
    shopVisitDue_ = false;
    shopTaps_ = 0;
    useShop(shop);
    return;
  }
  if (dynamic_cast<YNDialog*>(dialog) && dynamic_cast<PowerUpDialog*>(dialog->getParent())) {
    if (pressButton(dialog, {YNDialog::kYesButton})) return;
  }
  pressButton(dialog, kGoOnButtons);
}

void AutoplayBot::useMenu(MainMenu* menu) {
  if (menu->isDailyBonusPending()) return;  // the menu takes no button until the bonus is paid
  // The shop's button drops in after Play: wait for it rather than start the game. A shop that
  // does not open after a few taps is given up until the next game. Playing by keys, the bot
  // goes straight to Play, as its recorded key scripts expect.
  if (!keys_ && shopVisitDue_ && shopTaps_ < kShopTapsBeforeGivingUp) {
    if (pressButton(menu, {"mm_btnPowerup"})) ++shopTaps_;
    return;
  }
  pressButton(menu, kStartButtons);
}

void AutoplayBot::useShop(PowerUpDialog* shop) {
  pendingItem_ = -1;  // a purchase asked for before is in the profile (and logged) or refused
  const Player& player = *Player::sharedPlayer();
  int cheapest = -1;
  for (int item = 0; item < PowerUps::kItemCount; ++item) {
    if (!PowerUps::canBuy(player, item)) continue;
    if (cheapest < 0 || PowerUps::nextPrice(player, item) < PowerUps::nextPrice(player, cheapest)) {
      cheapest = item;
    }
  }
  if (cheapest < 0) {
    pressButton(shop, {PowerUpDialog::kBackButton});
    return;
  }
  if (pressButton(shop, {PowerUpDialog::kRows[cheapest].addButton})) {
    pendingItem_ = cheapest;
    pendingLevel_ = PowerUps::levelOf(player, cheapest);
    pendingPrice_ = PowerUps::nextPrice(player, cheapest);
    coinsBefore_ = player.credits;
  }
}

void AutoplayBot::notePurchase() {
  if (pendingItem_ < 0) return;
  const Player& player = *Player::sharedPlayer();
  const int level = PowerUps::levelOf(player, pendingItem_);
  if (level > pendingLevel_) {
    engine::log("autoplay: purchase at frame %lld: %s to level %d for %d coins (%d -> %d)",
                static_cast<long long>(frame_), PowerUps::title(pendingItem_), level,
                pendingPrice_, coinsBefore_, player.credits);
    ++purchases_;
    pendingItem_ = -1;
  } else if (!topDialog(engine::Director::sharedDirector()->getRunningScene())) {
    pendingItem_ = -1;  // the shop has gone without the purchase
  }
}

bool AutoplayBot::pressButton(ZQLayerLHPhysic* layer, const std::vector<std::string>& names) {
  leveldoc::LevelLoader* loader = layer->levelLoader();
  if (!loader || !layer->isGUIEnabled() || ZQButton::isClickLocked()) return false;
  for (const std::string& name : names) {
    auto* button = dynamic_cast<ZQButton*>(loader->spriteWithUniqueName(name));
    engine::Vec2 point;
    if (button && button->isEnabled() && tapPointOf(button, &point)) {
      if (keys_) {
        stepToButton(layer, name);
        return true;
      }
      // One line a button: a run's log then tells when each dialog was answered.
      engine::log("autoplay: frame %lld: %s", static_cast<long long>(frame_), name.c_str());
      tap(point);
      ++buttonPresses_;
      return true;
    }
  }
  return false;
}

bool AutoplayBot::followTutorial(GameBoard* board) {
  Tutorial* tutorial = board->tutorial;
  if (!tutorial || !tutorial->isShowingMessage() || !board->player) {
    readingTutorialStep_ = -1;
    return false;
  }
  const int step = board->player->tutorialStep;
  if (step != readingTutorialStep_) {  // a new message: read it first
    readingTutorialStep_ = step;
    waitFrames_ = kReadFrames;
    return true;
  }
  if (!tutorial->isWaitingForTap()) return true;
  const engine::Rect& target = tutorial->getTouchRect();
  const char* what = !tutorial->isPassThrough()                      ? "tu_btnOk"
                     : tutorial->getTargetSprite() == board->namedSprite(kLaserGun) ? kLaserGun
                                                                                     : "star";
  const engine::Vec2 centre(target.midX(), target.midY());
  if (keys_ && std::string(what) == "star") {
    // The ring walks to the star; the Space on it is the answer.
    const engine::Vec2 cell = board->getTileIndexAtPosition(board->convertToNodeSpace(centre));
    const bool onIt = board->isKeyRingShown() && board->keyColumn == static_cast<int>(cell.x) &&
                      board->keyRow == static_cast<int>(cell.y);
    if (!onIt) {
      stepToCell(board, cell);
      return true;
    }
  }
  engine::log("autoplay: frame %lld: tutorial step %d: %s", static_cast<long long>(frame_), step,
              what);
  if (!keys_) {
    tap(centre);
  } else if (!tutorial->isPassThrough()) {
    pressKey(engine::KeyCode::Enter, true);  // the tutorial presses its OK
  } else if (std::string(what) == kLaserGun) {
    pressKey(*engine::letterKey('l'), true);
  } else {
    stepToCell(board, board->getTileIndexAtPosition(board->convertToNodeSpace(centre)));
  }
  ++tutorialSteps_;
  return true;
}

bool AutoplayBot::playBoard(GameBoard* board) {
  FSM* fsm = board->getFSM();
  if (!fsm || !board->isBoardActive) return false;
  if (followTutorial(board)) return true;
  if (board->params && board->params->gameLevel > highestLevel_) {
    highestLevel_ = board->params->gameLevel;
  }
  if (fsm->getCurrentStateName() != GameBoard::kWaitForTouchState || !board->isBoardStable()) {
    return false;
  }
  engine::Vec2 point;
  if (board->player && board->player->gameLaserCount > 0 && board->isGUIEnabled() &&
      tapPointOf(board->namedSprite(kLaserGun), &point)) {
    if (keys_) {
      pressKey(*engine::letterKey('l'), true);
    } else {
      tap(point);
    }
    ++laserShots_;
    return true;
  }
  const engine::Vec2 cell = board->getValidMove();
  if (cell.x < 0) return false;
  if (keys_) {
    stepToCell(board, cell);
    return true;
  }
  tap(board->convertToWorldSpace(
      board->positionOfTileAtXY(static_cast<int>(cell.x), static_cast<int>(cell.y))));
  ++cellTaps_;
  return true;
}

void AutoplayBot::pressKey(engine::KeyCode key, bool act) {
  if (play_ == Play::Pad) {
    sendPad(key, true);
  } else {
    logKey(key, "down");
    session_.keyDown(key);
  }
  keyHeld_ = true;
  heldKey_ = key;
  keyActs_ = act;
}

void AutoplayBot::releaseKey() {
  if (play_ == Play::Pad) {
    sendPad(heldKey_, false);
  } else {
    logKey(heldKey_, "up");
    session_.keyUp(heldKey_);
  }
  keyHeld_ = false;
}

int AutoplayBot::padButtonFor(engine::KeyCode key) {
  switch (key) {
    case engine::KeyCode::Tab:  // the focus moves on with the D-pad's down as with Tab
    case engine::KeyCode::Down: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case engine::KeyCode::Up: return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case engine::KeyCode::Left: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case engine::KeyCode::Right: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    case engine::KeyCode::Enter:
    case engine::KeyCode::Space: return SDL_CONTROLLER_BUTTON_A;
    default: return key == engine::letterKey('l') ? SDL_CONTROLLER_BUTTON_X : SDL_CONTROLLER_BUTTON_Y;
  }
}

// The button reaches the game through SDL before the update of the next frame: that frame is
// the script's, as for a key.
void AutoplayBot::sendPad(engine::KeyCode key, bool down) {
  ScriptEvent event;
  event.frame = frame_ + 1;
  event.kind = down ? ScriptEventKind::PadDown : ScriptEventKind::PadUp;
  event.pad = padButtonFor(key);
  std::string line = formatScriptEvent(event);
  line.pop_back();  // its newline
  engine::log("autoplay: script: %s", line.c_str());
  session_.padInput(event);
}

// The key reaches the game before the update of the next frame: that frame is the script's.
void AutoplayBot::logKey(engine::KeyCode key, const char* direction) const {
  engine::log("autoplay: script: %lld key %s %s", static_cast<long long>(frame_ + 1),
              engine::keyName(key), direction);
}

void AutoplayBot::stepToButton(ZQLayerLHPhysic* layer, const std::string& name) {
  ZQKeyboardFocus* focus = layer->keyboardFocus();
  leveldoc::LevelSprite* focused = focus ? focus->focused() : nullptr;
  if (focus && focus->isRingShown() && focused && focused->uniqueName() == name) {
    engine::log("autoplay: frame %lld: %s", static_cast<long long>(frame_), name.c_str());
    pressKey(engine::KeyCode::Enter, true);
    ++buttonPresses_;
    return;
  }
  pressKey(engine::KeyCode::Tab, false);
}

void AutoplayBot::stepToCell(GameBoard* board, engine::Vec2 cell) {
  const int x = static_cast<int>(cell.x), y = static_cast<int>(cell.y);
  if (!board->isKeyRingShown()) {
    pressKey(engine::KeyCode::Right, false);  // the first key only shows the ring
  } else if (board->keyColumn != x) {
    pressKey(board->keyColumn < x ? engine::KeyCode::Right : engine::KeyCode::Left, false);
  } else if (board->keyRow != y) {
    pressKey(board->keyRow < y ? engine::KeyCode::Down : engine::KeyCode::Up, false);
  } else {
    pressKey(engine::KeyCode::Space, true);
    ++cellTaps_;
  }
}

std::string AutoplayBot::summary() const {
  return ZQString::stringWithFormat(
      "autoplay: %d cell taps, %d laser shots, %d dialog buttons, %d purchases, %d tutorial "
      "steps; highest level played %d",
      cellTaps_, laserShots_, buttonPresses_, purchases_, tutorialSteps_, highestLevel_);
}

}  // namespace host

/*
 * Fills the loaded document with the result of the finished game and celebrates a score that
 * entered the top ten. setupDialog runs the steps in turn: the document, the final score, the top
 * ten, the best score for the social network, then the rating prompt. showLocalLB keeps the index
 * returned by the profile in newEntry_, which decides both the red row and whether breakHighScore
 * is scheduled. The labels made here are children of the dialog, and rows_ only points at them. A
 * label that cannot be found or created is left out while the other steps go on.
 */
#include "screens/GameOverDialog.h"

#include "ZQFramework.x5/ZQEffect.h"
#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "ZQFramework.x5/ZQParticleFirework.h"
#include "ZQFramework.x5/ZQParticleRectStarTransition.h"
#include "ZQFramework.x5/ZQString.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "engine/actions.h"
#include "engine/label_bmfont.h"
#include "engine/log.h"
#include "profile/Player.h"
#include "screens/TallScreenLayout.h"
#include "social/ZQFBUtil.h"

namespace {

// The top ten's layout, in design points and seconds.
constexpr float kFirstRowY = 240;
// Rows go downwards from kFirstRowY: row 0 lies at 240, row 1 at 220 and row 9 at 240 - 20 * 9 =
// 60.
constexpr float kRowStep = 20;
constexpr float kFirstRowDelay = 0.4f;
// Row i appears after 0.4 + 0.2 * i seconds, so the tenth row (i = 9) appears at 2.2 s.
constexpr float kRowDelayStep = 0.2f;
constexpr float kRankX = 27, kScoreX = 105, kLevelX = 198, kDateX = 270;
constexpr float kRowScale = 0.8f, kDateScale = 0.6f;
constexpr float kCelebrationDelay = 1.0f;
constexpr float kFireworkSeconds = 10.0f;
constexpr float kStarSweepSeconds = 0.5f;
constexpr int kStarSweepType = 1;

// The rectangle `node` covers, in the space of `space` (its four corners through world space).
engine::Rect rectInSpaceOf(const engine::Node* node, const engine::Node* space) {
  const engine::Size size = node->getContentSize();
  const engine::Vec2 corners[] = {{0, 0}, {size.width, 0}, {0, size.height},
                                  {size.width, size.height}};
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  // The first corner seeds all four bounds. Without the i == 0 tests the zeros above would count
  // as a corner: x values from 30 to 130 would give a width of 130 instead of 100. All four
  // corners are needed because a rotated or mirrored node can have its extremes at any of them.
  for (int i = 0; i < 4; ++i) {
    const engine::Vec2 p = space->convertToNodeSpace(node->convertToWorldSpace(corners[i]));
    if (i == 0 || p.x < minX) minX = p.x;
    if (i == 0 || p.y < minY) minY = p.y;
    if (i == 0 || p.x > maxX) maxX = p.x;
    if (i == 0 || p.y > maxY) maxY = p.y;
  }
  return engine::Rect{engine::Vec2{minX, minY}, engine::Size{maxX - minX, maxY - minY}};
}

}  // namespace

GameOverDialog* GameOverDialog::initWithTarget(engine::Ref* target, engine::SelCallFuncO callback) {
  return ZQDialog::createWithTarget<GameOverDialog>(target, callback);
}

void GameOverDialog::setupDialog() {
  // The document must be loaded before the steps below, which look up their sprites in it.
  loadLevel(kLevelName);
  TallScreenLayout::centreDocument(*this);
  showFinalScore();
  showLocalLB();
  sendBestScore();
  ZQUtilMgr->checkAndRateApp();
}

void GameOverDialog::showFinalScore() {
  ZQEffect* effect = ZQEffect::sharedManager();
  if (auto* caption = levelLoader()->spriteWithUniqueName("go_scoreLabel")) {
    effect->showAndScale(caption, 0.2f);
  } else {
    engine::log("GameOverDialog: no sprite \"go_scoreLabel\" in \"go\"");
  }
  // The cast also gives null for a sprite of another kind, so a wrong document ends in the log
  // line below and not in a bad call. The caption above has been handled by then and stays.
  auto* score = dynamic_cast<ZQLabelBMFont*>(levelLoader()->spriteWithUniqueName("go_score"));
  if (!score) {
    engine::log("GameOverDialog: no label \"go_score\" in \"go\"; the final score is not shown");
    return;
  }
  score->setString(ZQString::localizedNumber(Player::sharedPlayer()->statFinalScore));
  effect->showAndScale(score, 0.4f);
}

void GameOverDialog::sendBestScore() {
  const int best = Player::sharedPlayer()->totalHighScore;
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  // What is sent is the player's best score, not the score of this game. Nothing is sent while the
  // best is still 0 or nobody is logged in.
  if (best > 0 && fb->FB_isLogined()) fb->FB_SendScore(best);
}

void GameOverDialog::showLocalLB() {
  Player* player = Player::sharedPlayer();
  // The score is saved before the rows are read, so the loop below already shows the table with
  // the new entry in its place.
  newEntry_ = player->saveLocalLBScore(player->statFinalScore, player->statGameLevel);
  if (newEntry_ >= 0) {
    // The delay counts from set-up, not from the reveal of the new row: at 1.0 s row 3 is just due
    // (0.4 + 0.2 * 3), and lower rows are still to come.
    scheduleOnce(schedule_selector(GameOverDialog::breakHighScore), kCelebrationDelay);
  }
  for (int i = 0; i < Player::kLocalLBSize; ++i) {
    const float y = kFirstRowY - kRowStep * static_cast<float>(i);
    const float delay = kFirstRowDelay + kRowDelayStep * static_cast<float>(i);
    const int score = player->loadLocalLBScore(i);
    // rows_ has ten places and this index is not checked, so Player::kLocalLBSize must not grow
    // beyond the array.
    LBRow& row = rows_[i];
    row.rank = addRowLabel(ZQString::stringWithFormat("%d", i + 1), "Showcard.fnt", kRankX, y,
                           kRowScale, delay);
    row.score = addRowLabel(topTenScoreText(score), "Showcard-shadow.fnt", kScoreX, y, kRowScale,
                            delay);
    if (score > 0) {
      row.level = addRowLabel(ZQString::stringWithFormat("Lv%d", player->loadLocalLBLevel(i)),
                              "Showcard-shadow.fnt", kLevelX, y, kRowScale, delay);
      row.date = addRowLabel(player->loadLocalLBDate(i), "Showcard-shadow.fnt", kDateX, y,
                             kDateScale, delay);
      if (row.date) row.date->setColor(kDateColor);
    }
    // This comes after the date was coloured green, so red wins over the whole row. The null test
    // covers labels that were not created.
    if (i == newEntry_) {
      for (engine::LabelBMFont* label : {row.rank, row.score, row.level, row.date}) {
        if (label) label->setColor(kNewEntryColor);
      }
    }
  }
}

engine::LabelBMFont* GameOverDialog::addRowLabel(const std::string& text, const char* font,
                                                 float x, float y, float scale, float delay) {
  engine::LabelBMFont* label = engine::LabelBMFont::create(text, font);
  if (!label) return nullptr;  // the font is missing: logged by the engine, the row goes on
  ZQUtil* util = ZQUtilMgr;
  label->setPosition(util->_ZQccp(x, y));
  label->setScale(util->_ZQFontScaleBM(scale));
  addChild(label);
  ZQEffect::sharedManager()->showAndScale(label, delay);
  return label;
}

void GameOverDialog::breakHighScore(float /*dt*/) {
  auto* message =
      dynamic_cast<ZQLabelBMFont*>(levelLoader()->spriteWithUniqueName("go_newHighScoreLabel"));
  if (message) {
    message->setString(kNewRecordText);
    message->runAction(engine::RepeatForever::create(engine::Blink::create(1.0f, 1)));
  } else {
    engine::log("GameOverDialog: no label \"go_newHighScoreLabel\" in \"go\"; no message");
  }
  if (ZQParticleFirework* firework = ZQParticleFirework::node()) {
    firework->setDuration(kFireworkSeconds);
    addChild(firework, kCelebrationZOrder);
    firework->startEffect();
  }
  // The star sweep frames the inner label when the message has one, otherwise the message itself.
  // With no message the rectangle stays empty. It is measured after the new text is set, and in
  // the dialog's space because the sweep is added to the dialog.
  engine::Node* around = message && message->label() ? static_cast<engine::Node*>(message->label())
                                                      : static_cast<engine::Node*>(message);
  const engine::Rect rect = around ? rectInSpaceOf(around, this) : engine::Rect{};
  if (ZQParticleRectStarTransition* sweep =
          ZQParticleRectStarTransition::create(kStarSweepType, rect)) {
    sweep->setDuration(kStarSweepSeconds);
    addChild(sweep, kCelebrationZOrder);
    sweep->startEffect();
  }
}

void GameOverDialog::ZQButtonClickedForUniqueName(std::string uniqueName) {
  closeDialogWithZQButton(ZQRefString::create(uniqueName));
}

// Zero and below count as an empty place, the same test by which showLocalLB leaves out level and
// date.
std::string GameOverDialog::topTenScoreText(int score) {
  return score > 0 ? ZQString::localizedNumber(score) : std::string(kEmptyScore);
}

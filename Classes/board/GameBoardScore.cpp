// Booking a move, the chain bonus, the score feedback (travelling points, the move's pop-up and
// its comment, the new-high-score banner) and the speed-bonus multiplier with its hysteresis.
#include <algorithm>

#include "ZQFramework.x5/ZQMusicBox.h"
#include "ZQFramework.x5/ZQParticleRectStarTransition.h"
#include "ZQFramework.x5/ZQRemoveFromParentAndCleanUp.h"
#include "ZQFramework.x5/ZQString.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "board/GameBoard.h"
#include "board/GameParams.h"
#include "board/TutorialEventReceiver.h"
#include "engine/actions.h"
#include "engine/label_bmfont.h"
#include "engine/log.h"
#include "leveldoc/level_loader.h"
#include "profile/Player.h"

namespace {

constexpr const char* kScoreFont = "Showcard-shadow.fnt";
constexpr const char* kCommentFont = "ShowcardBlueShadow.fnt";
constexpr const char* kSpeedBonusBar = "gp_speedBonusColor";
// Step 5, which falls between these two, is raised by dropOneSpecialTile when a UFO lands.
constexpr int kTutorialUFOHalfway = 4;
constexpr int kTutorialUFODestroyed = 6;
constexpr int kChainBonusPerStar = 5;

// from is inclusive: 350 points earn "Excellent!", 349 "Very Good". scoreComment takes the first
// entry that fits, so a low threshold placed early would hide the higher ones behind it.
struct Comment {
  long from;
  const char* text;
};
// Highest threshold first.
constexpr Comment kComments[] = {{5000, "Insane!"},    {3000, "Supreme!"},  {1500, "Perfect!"},
                                 {800, "Brilliant!"},  {350, "Excellent!"}, {200, "Very Good"},
                                 {130, "Very Nice"}};

// The speed-bonus marks spin at these rates (degrees per second), one more spin per call.
constexpr float kMarkSpin[GameBoard::kSpeedBonusMarks] = {-93.0f, 215.0f, -356.0f};

// Returns nullptr when the label cannot be made, so callers test it first. They also set scale and
// position and add it to the board. The centred anchor keeps the number on its point while it
// shrinks.
engine::LabelBMFont* scoreLabel(int points, const char* font) {
  engine::LabelBMFont* label =
      engine::LabelBMFont::create(ZQString::stringWithFormat("%d", points), font);
  if (!label) return nullptr;
  label->setColor(engine::Color3B{255, 255, 255});
  label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  return label;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Booking

void GameBoard::scoreUpdated(long points, int specialTiles) {
  // The points are booked before anything else because the total, the high-score test and the UFO
  // progress below all count them in.
  player->levelScore += static_cast<int>(points);
  player->levelSpecialTileProgress += static_cast<int>(points);
  player->levelSpecialTileEarned += specialTiles;
  specialTilesHit = 0;

  const long now = static_cast<long>(player->gameScore) + player->levelScore;
  hudShowScore(now);
  const long best = player->totalHighScore;
  // True only for the move that reaches or crosses the best score. With a best of 1000, going from
  // 950 to 1030 shows the banner; the next move starts at 1030 and does not.
  if (now >= best && now - points < best) showPassHighScore();

  // specialTileScore is 0 until setGameLevel has run; the floor of 1 keeps the division valid.
  const int perTile = std::max(1, params->specialTileScore);
  const float progress = static_cast<float>(player->levelSpecialTileProgress) /
                         static_cast<float>(perTile);
  hudSetUFOProgress(progress);
  // Reached on every move that leaves the bar past half; tutorialEventAtStep lets it through only
  // while the tutorial stands at that step.
  if (progress > 0.5f) tutorialEventAtStep(kTutorialUFOHalfway, nullptr);
  if (player->levelSpecialTileProgress >= params->specialTileScore) {
    // One UFO per move at most: any excess is dropped.
    player->levelSpecialTileProgress = 0;
    hudSetUFOProgress(0);
    // The UFO is only counted here; fsmDropSpecialTilesOnEnter lands it later. At 300 points a
    // UFO, progress of 290 and a move of 400 still give one UFO, and progress restarts at 0.
    ++pendingSpecialTiles;
  }

  if (specialTiles > 0) {
    tutorialEventAtStep(kTutorialUFODestroyed, nullptr);
    // Goes negative when a move destroys more UFOs than were still required. The HUD then shows 0
    // and the level is won all the same.
    const int left = params->specialTileTarget - player->levelSpecialTileEarned;
    hudSetSpecialRequired(std::max(left, 0));
    if (left <= 0) changeState(kLevelUpState);
  }
}

// The slot index is the group size: two groups of 4 add 5 * 4 * 2 = 40. The sum goes to
// levelBonus, not levelScore, and a second call would add it again.
void GameBoard::addChainBonus() {
  for (int size = 0; size < Player::kChainSlots; ++size) {
    const int groups = player->getLevelChainCount(size);
    if (groups > 0) player->levelBonus += kChainBonusPerStar * size * groups;
  }
}

// Callers may report an event as often as it happens: it is dropped unless a receiver is set, the
// tutorial is on and its current step is this very event.
void GameBoard::tutorialEventAtStep(int event, engine::Node* sprite) {
  if (!tutorialReceiver || !player->tutorialEnabled || player->tutorialStep != event) return;
  tutorialReceiver->triggerSequentialEvent(event, sprite);
}

// ---------------------------------------------------------------------------------------------
// Score feedback

const char* GameBoard::scoreComment(long points) {
  for (const Comment& comment : kComments) {
    if (points >= comment.from) return comment.text;
  }
  // Below 130 points there is no comment, and showPopUpScoreComment then shows no plaque.
  return nullptr;
}

// A method of its own so that showTravelScore can run it from an action, in time with the label.
void GameBoard::playScoreTickSound() { ZQMusicBox::sharedEngine()->playEffect("scoreTick1.mp3"); }

void GameBoard::addScoreLabel(engine::Node* label) { addChild(label, kEffectZ); }

// The label is added at once but stays hidden for the delay. The tick sounds as it appears, not on
// arrival; it then flies to the counter in one second while shrinking to a third, and removes
// itself.
void GameBoard::showTravelScore(engine::Vec2 point, int points, float delay) {
  engine::LabelBMFont* label = scoreLabel(points, kScoreFont);
  if (!label) return;
  ZQUtil* util = ZQUtilMgr;
  label->setScale(util->_ZQFontScaleBM(1.2f));
  label->setVisible(false);
  label->setPosition(point);
  addScoreLabel(label);
  label->runAction(engine::Sequence::create(
      engine::DelayTime::create(delay),
      engine::CallFunc::create(this, callfunc_selector(GameBoard::playScoreTickSound)),
      engine::Show::create(),
      engine::Spawn::create(
          engine::EaseExponentialOut::create(engine::MoveTo::create(1.0f, scoreCounterPosition())),
          engine::ScaleTo::create(1.0f, util->_ZQFontScaleBM(0.4f)), nullptr),
      ZQRemoveFromParentAndCleanUp::action(), nullptr));
}

void GameBoard::showPopUpScore(engine::Vec2 point, int points, float delay) {
  engine::LabelBMFont* label = scoreLabel(points, kScoreFont);
  if (label) {
    ZQUtil* util = ZQUtilMgr;
    label->setScale(util->_ZQFontScaleBM(1.6f));
    label->setVisible(false);
    label->setPosition(point);
    addScoreLabel(label);
    // It rises, but never into the top panel, where it would hide the score it adds to.
    const float half = label->getContentSize().height * util->_ZQFontScaleBM(1.6f) / 2;
    // The rise is 50 scaled points or the room left under the panel, whichever is less. With the
    // panel edge at 400, a half height of 10 and a start at 370, it is at most 20; a start at 395
    // gives -5, so the label stays put.
    const float rise =
        std::max(0.0f, std::min(util->_ZQdistH(50), hudBottomEdge() - half - point.y));
    label->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::Show::create(),
        engine::EaseExponentialOut::create(engine::MoveBy::create(1.0f, engine::Vec2(0, rise))),
        engine::Spawn::create(engine::ScaleTo::create(0.3f, util->_ZQFontScaleBM(0.8f)),
                              engine::FadeTo::create(0.3f, 50), nullptr),
        ZQRemoveFromParentAndCleanUp::action(), nullptr));
  }
  // Outside the test on the label, so the comment appears even if the number could not be made.
  showPopUpScoreComment(points, delay);
}

// Plaque and text run separate sequences that must keep the same timing: 0.5 s to grow and 0.6 s
// to hold after the delay, then a 0.2 s fade. Changing a duration in one means changing it in the
// other.
void GameBoard::showPopUpScoreComment(int points, float delay) {
  const char* comment = scoreComment(points);
  if (!comment) return;
  leveldoc::LevelLoader* loader = levelLoader();
  leveldoc::LevelSprite* plaque =
      loader ? loader->createSpriteWithName("gp_scorePopUp", "gp", "gp.pshs") : nullptr;
  if (!plaque) {
    engine::log("GameBoard: no picture \"gp_scorePopUp\" for the comment \"%s\"", comment);
    return;
  }
  ZQUtil* util = ZQUtilMgr;
  const float grown = util->_ZQFontScaleBM(1.0f);
  const float away = util->_ZQFontScaleBM(2.0f);
  if (engine::LabelBMFont* text = engine::LabelBMFont::create(comment, kCommentFont)) {
    const engine::Size size = plaque->getContentSize();
    text->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.45f));
    plaque->addChild(text);
    // Opacity does not reach children: the comment fades out with its plaque on its own.
    text->runAction(engine::Sequence::create(engine::DelayTime::create(delay + 0.5f + 0.6f),
                                             engine::FadeOut::create(0.2f), nullptr));
  }
  // Hung from the top panel's lower edge under the score counter, so it grows and leaves
  // downwards, over the board, and the score stays readable.
  plaque->setScale(0);
  plaque->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
  plaque->setPosition(engine::Vec2(scoreCounterPosition().x, hudBottomEdge() - kHudClearance));
  addChild(plaque, kEffectZ);
  plaque->runAction(engine::Sequence::create(
      engine::DelayTime::create(delay),
      engine::EaseBounceOut::create(engine::ScaleTo::create(0.5f, grown)),
      engine::DelayTime::create(0.6f),
      engine::Spawn::create(engine::FadeOut::create(0.2f), engine::ScaleTo::create(0.2f, away),
                            nullptr),
      ZQRemoveFromParentAndCleanUp::action(), nullptr));
}

void GameBoard::showPassHighScore() {
  engine::LabelBMFont* label = engine::LabelBMFont::create("New high score!", kCommentFont);
  if (!label) return;
  ZQUtil* util = ZQUtilMgr;
  label->setScale(util->_ZQFontScaleBM(1.2f));
  label->setPosition(util->_ZQccp(160, 340));
  label->setOpacity(0);
  addChild(label, kEffectZ);
  label->runAction(engine::Sequence::create(
      engine::DelayTime::create(0.3f), engine::FadeIn::create(0.2f), engine::DelayTime::create(1.0f),
      engine::Blink::create(3.0f, 3), engine::EaseBackIn::create(engine::ScaleTo::create(0.7f, 0)),
      ZQRemoveFromParentAndCleanUp::action(), nullptr));
  // The sweep covers the label's box, so it is made after scale and position are set.
  if (auto* sweep = ZQParticleRectStarTransition::create(1, label->boundingBox())) {
    sweep->setDuration(0.5f);
    addChild(sweep, kEffectZ);
    sweep->startEffect();
  }
}

// ---------------------------------------------------------------------------------------------
// Speed bonus

void GameBoard::ZQProgressBarValueChanged(float value, std::string uniqueName) {
  if (uniqueName != kSpeedBonusBar) return;
  const double v = value;
  auto markOnto = [this](int level) {
    // Levels 2 to 4 use slots 0 to 2. Level 1 has no picture, which is why dropping to it hides
    // the marks.
    if (leveldoc::LevelSprite* picture = speedBonusPictures[level - 2]) {
      moveSpeedBonusMark(picture->getPosition(), true);
    }
  };
  // One step per call; the gaps between the up and down thresholds keep the level steady near
  // a threshold.
  if (v > 0.32 && speedBonusLevel <= 1) {
    // A climb takes one level per call: a bar jumping from empty to full needs three calls to
    // reach level 4. Level 2, entered above 0.32, holds at 0.30 and ends below 0.28.
    speedBonusLevel = 2;
    popSpeedBonusPicture(2);
    markOnto(2);
  } else if (v < 0.28 && speedBonusLevel > 1) {
    // A fall can skip levels: from level 4, a value of 0.2 lands here at once and 0.5 goes
    // straight to level 2. Falls move or hide the marks without popping a picture.
    speedBonusLevel = 1;
    moveSpeedBonusMark(engine::Vec2(0, 0), false);
  } else if (v > 0.62 && speedBonusLevel < 3) {
    speedBonusLevel = 3;
    popSpeedBonusPicture(3);
    markOnto(3);
  } else if (v < 0.58 && speedBonusLevel > 2) {
    speedBonusLevel = 2;
    markOnto(2);
  } else if (v > 0.92 && speedBonusLevel <= 3) {
    speedBonusLevel = 4;
    popSpeedBonusPicture(4);
    markOnto(4);
  } else if (v < 0.88 && speedBonusLevel > 3) {
    speedBonusLevel = 3;
    markOnto(3);
  }
}

// level must be 2 to 4, as it indexes the pictures directly.
void GameBoard::popSpeedBonusPicture(int level) {
  leveldoc::LevelSprite* picture = speedBonusPictures[level - 2];
  if (!picture) return;
  ZQUtil* util = ZQUtilMgr;
  picture->runAction(engine::Sequence::create(
      engine::EaseElasticOut::create(engine::ScaleTo::create(0.8f, util->_ZQscale(1.5f))),
      engine::DelayTime::create(0.3f), engine::ScaleTo::create(0.2f, util->_ZQscale(1.0f)),
      nullptr));
}

// point is ignored when show is false.
void GameBoard::moveSpeedBonusMark(engine::Vec2 point, bool show) {
  for (int i = 0; i < kSpeedBonusMarks; ++i) {
    leveldoc::LevelSprite* mark = speedBonusMarks[i];
    if (!mark) continue;
    if (!show) {
      mark->setVisible(false);
      // Hiding is what clears the accumulated spins, so the next climb starts again from a single
      // one.
      mark->stopAllActions();
      continue;
    }
    mark->setVisible(true);
    mark->setPosition(point);
    // Spins started earlier keep running and add up, so every step up adds speed.
    mark->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, kMarkSpin[i])));
  }
}

/*
 * Builds the daily bonus strip from the profile and pays the award when a button is clicked.
 * Set-up fixes the day in m_day and dresses the tiles around it: ticks before it, lights on it,
 * grey after it. The click handler later pays for that same m_day, and m_collected keeps it from
 * paying twice during the delayed close. Tiles, labels and lights are found by name, and a missing
 * one is logged and skipped.
 */
#include "screens/DailyBonusDialog.h"

#include <algorithm>

#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "ZQFramework.x5/ZQMusicBox.h"
#include "ZQFramework.x5/ZQScoreCounter.h"
#include "ZQFramework.x5/ZQString.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "profile/Player.h"
#include "screens/TallScreenLayout.h"

namespace {

constexpr engine::Color3B kLaterDayColor{50, 50, 50};
constexpr unsigned kTickBlinks = 30;
constexpr float kTickBlinkSeconds = 10.0f;

}  // namespace

DailyBonusDialog* DailyBonusDialog::initWithTarget(engine::Ref* target,
                                                   engine::SelCallFuncO callback) {
  return ZQDialog::createWithTarget<DailyBonusDialog>(target, callback);
}

// A run of 7 days shows tile 5, and 0 shows tile 1, so the result can always be used to index
// kAwards after subtracting 1.
int DailyBonusDialog::dayShown(int awardedDay) { return std::clamp(awardedDay, 1, kDays); }

// Day 7 is limited to 5 and reads entry 4, which is 200 coins.
int DailyBonusDialog::awardForDay(int day) { return kAwards[dayShown(day) - 1]; }

void DailyBonusDialog::setupDialog() {
  loadLevel(kLevelName);
  TallScreenLayout::centreDocument(*this);  // like the other dialogs; ticks follow the tiles
  ZQMusicBox::sharedEngine()->playEffect("stDialog1.mp3");
  m_collected = false;
  m_ticks = 0;
  for (int d = 1; d <= kDays; ++d) {
    if (auto* label = dynamic_cast<ZQLabelBMFont*>(awardLabel(d))) {
      label->setString(ZQString::stringWithFormat("%d", kAwards[d - 1]));
    }
  }
  m_day = dayShown(Player::sharedPlayer()->DBAwardedDay);
  // Decided once from the loaded document; touchEnded relies on it to know whether a plain touch
  // must stand in for a button.
  m_touchCollects = levelLoader()->spritesWithTag(kTagButton).empty();
  if (m_touchCollects) {
    engine::log("DailyBonusDialog: no button in \"%s\"; a touch anywhere collects", kLevelName);
  }

  // The raised tile stays below the ticks, whose z-order is 65 against its 60, so the tick added
  // on collecting is drawn over it.
  leveldoc::LevelSprite* current = tile(m_day);
  if (current && current->getParent()) {
    current->getParent()->reorderChild(current, kCurrentDayZOrder);
  }
  // Stops before the current day: on day 3, tiles 1 and 2 are ticked now and tile 3 only when the
  // bonus is collected.
  for (int d = 1; d < m_day; ++d) addTick(d);
  if (current) {
    // The lights turn in opposite directions at different speeds: a full turn takes 7.2 s for the
    // first and 15.6 s for the second.
    turnLight("da_light1", current->getPosition(), 1.8f, 90);
    turnLight("da_light2", current->getPosition(), 3.9f, -90);
  }
  for (int d = m_day + 1; d <= kDays; ++d) {
    if (leveldoc::LevelSprite* later = tile(d)) later->setColor(kLaterDayColor);
    if (leveldoc::LevelSprite* label = awardLabel(d)) label->setColor(kLaterDayColor);
  }
  if (auto* credit = dynamic_cast<ZQScoreCounter*>(levelLoader()->spriteWithUniqueName("da_credit"))) {
    // Shows the balance before the award, which gives the counter a value to start from when the
    // click handler sets the new one.
    credit->setValueInstantly(Player::sharedPlayer()->credits);
  } else {
    engine::log("DailyBonusDialog: no score counter \"da_credit\" in \"%s\"", kLevelName);
  }
}

void DailyBonusDialog::ZQButtonClickedForUniqueName(std::string uniqueName) {
  if (m_collected) return;
  // Set before paying, since the dialog stays up for kCloseDelay after this and another click
  // could arrive meanwhile.
  m_collected = true;
  Player* player = Player::sharedPlayer();
  player->credits += awardForDay(m_day);
  if (auto* credit = dynamic_cast<ZQScoreCounter*>(levelLoader()->spriteWithUniqueName("da_credit"))) {
    credit->setValue(player->credits);
  }
  if (engine::Sprite* tick = addTick(m_day)) {
    // Thirty blinks in 10 s is three a second, so about six are seen before the slide out begins
    // at 2 s.
    tick->runAction(engine::Blink::create(kTickBlinkSeconds, kTickBlinks));
  }
  closeDialogWithZQButton(ZQRefString::create(uniqueName), ZQDialogStyleOutToBottom, kCloseDelay);
}

void DailyBonusDialog::touchEnded(engine::Touch* touch) {
  ZQDialog::touchEnded(touch);
  // Goes through the button handler under the collect button's name, so the opener gets a name it
  // would also get from a real button, and m_collected still limits the payment to one.
  if (m_touchCollects && isGUIEnabled()) ZQButtonClickedForUniqueName(kCollectButton);
}

engine::Sprite* DailyBonusDialog::addTick(int day) {
  leveldoc::LevelSprite* dayTile = tile(day);
  // The tick becomes a sibling of the tile, so the tile's position can be copied unchanged and a
  // tile without a parent has nowhere to put it.
  if (dayTile == nullptr || dayTile->getParent() == nullptr) return nullptr;
  leveldoc::LevelSprite* tick = levelLoader()->createSpriteWithName(kTickFrame, kLevelName,
                                                                    "da.pshs");
  if (tick == nullptr) return nullptr;
  tick->setUniqueName(ZQString::stringWithFormat("da_tick%d", day));
  tick->setPosition(dayTile->getPosition());
  dayTile->getParent()->addChild(tick, kTickZOrder);
  // Counted only once the tick is attached, so m_ticks leaves out ticks that could not be made.
  ++m_ticks;
  return tick;
}

void DailyBonusDialog::turnLight(const char* name, engine::Vec2 at, float seconds,
                                 float degrees) {
  leveldoc::LevelSprite* light = levelLoader()->spriteWithUniqueName(name);
  if (light == nullptr) {
    engine::log("DailyBonusDialog: no sprite \"%s\" in \"%s\"", name, kLevelName);
    return;
  }
  light->setPosition(at);
  // RotateBy is relative, so each repeat carries on from the angle the last one reached and the
  // turning has no jump.
  light->runAction(engine::RepeatForever::create(engine::RotateBy::create(seconds, degrees)));
}

leveldoc::LevelSprite* DailyBonusDialog::tile(int day) const {
  const char* name = ZQString::stringWithFormat("da_day%d", day);
  leveldoc::LevelSprite* found = levelLoader()->spriteWithUniqueName(name);
  if (found == nullptr) engine::log("DailyBonusDialog: no tile \"%s\" in \"%s\"", name, kLevelName);
  return found;
}

leveldoc::LevelSprite* DailyBonusDialog::awardLabel(int day) const {
  const char* name = ZQString::stringWithFormat("day%d_award", day);
  leveldoc::LevelSprite* found = levelLoader()->spriteWithUniqueName(name);
  if (found == nullptr) {
    engine::log("DailyBonusDialog: no label \"%s\" in \"%s\"", name, kLevelName);
  }
  return found;
}

// The daily bonus (document "da"): a strip of five day tiles, the current day's tile raised with
// two light rays turning behind it, ticks on the days already collected, the later days greyed,
// and the player's coins. Opened whenever Player::getDailyBouns() finds a bonus due: by the main
// menu (3 s after its set-up) and by the level-over dialog.
//
// The day shown is the profile's DBAwardedDay limited to 1..5; the award is 10, 20, 40, 70 or
// 200 coins for days 1 to 5 (later days pay as the fifth). Any button collects: the coins are
// added to Player.credits (in memory; the next profile save stores them), the counter "da_credit"
// counts up, the current tile gets its blinking tick, and 2 s later the dialog slides down
// (0.6 s) and reports the button's unique name. Only the first touch pays. On tall screens the
// document stands 44 points higher, in the middle of the screen like the other dialogs.
//
// Opening:
//   auto* d = DailyBonusDialog::initWithTarget(this, callfuncO_selector(Owner::dailyBonusClicked));
//   addChild(d, 200);  d->playStyleIn(ZQDialogStyleInFromTop);
#pragma once

#include <string>

#include "ZQFramework.x5/ZQDialog.h"

class DailyBonusDialog : public ZQDialog {
 public:
  static constexpr const char* kLevelName = "da";
  static constexpr const char* kTickFrame = "da_tick";
  static constexpr const char* kCollectButton = "da_btnCollect";
  static constexpr int kDays = 5;
  static constexpr int kAwards[kDays] = {10, 20, 40, 70, 200};
  static constexpr int kCurrentDayZOrder = 60;
  static constexpr int kTickZOrder = 65;
  static constexpr float kCloseDelay = 2.0f;

  static DailyBonusDialog* initWithTarget(engine::Ref* target, engine::SelCallFuncO callback);

  // The coins paid on day `day` of a run (days after the fifth pay as the fifth; below 1 as 1).
  static int awardForDay(int day);
  // The tile a run of `awardedDay` days shows: 1..5.
  static int dayShown(int awardedDay);

  void setupDialog() override;
  void ZQButtonClickedForUniqueName(std::string uniqueName) override;
  // Only for a document without any button (logged at set-up): a touch anywhere collects, so a
  // broken document cannot leave the menu waiting for a dialog that can never close.
  void touchEnded(engine::Touch* touch) override;

  int day() const { return m_day; }
  bool isCollected() const { return m_collected; }
  // The ticks shown so far (children of the tiles' parent), oldest first.
  int tickCount() const { return m_ticks; }

 protected:
  friend class ZQDialog;
  DailyBonusDialog() = default;

 private:
  leveldoc::LevelSprite* tile(int day) const;
  leveldoc::LevelSprite* awardLabel(int day) const;
  // A tick over the tile of `day`; null when the tile or the frame is missing.
  engine::Sprite* addTick(int day);
  void turnLight(const char* name, engine::Vec2 at, float seconds, float degrees);

  int m_day = 1;
  bool m_collected = false;
  int m_ticks = 0;
  bool m_touchCollects = false;  // the document has no button
};

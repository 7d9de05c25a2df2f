// The data source of the leaderboard's friends table ("lb_itemList", a vertical table): one row
// per entry of ZQFBUtil's leaderboard, best first. A row is "lb_row0" or "lb_row1" (even and odd
// rows), named "row%03d", with the rank (a medal for the first three), the friend's picture, name
// and score, and for every friend but the player one coin-gift button at one spot, made in this
// order so that a later one lies on top:
//   "btnAsk%03d"      ask the friend for coins, when the 6-hour wait since the last ask is over
//   "btnSend%03d"     send coins to a friend who asked
//   "btnReceive%03d"  accept coins the friend sent (at most once in 6 hours)
// The buttons swallow their touches and are asked before the table itself (priority 1); the
// scene (LeaderBoardScene::ZQTableViewButton) reacts to them.
//
// Ownership: alloc() hands back one reference, which ZQTableView::setDataSource takes over.
#pragma once

#include <string>

#include "ZQFramework.x5/ZQTableCells.h"

class LeaderBoardCells : public ZQTableCells {
 public:
  static constexpr int kPictureTagBase = 100;  // the picture of row i carries tag 100 + i
  static constexpr int kButtonPriority = 1;
  static constexpr const char* kSheet = "lb";
  static constexpr const char* kSheetDocument = "lb.pshs";

  // One reference owned by the caller; call init() next.
  static LeaderBoardCells* alloc();
  // The base initialisation, then setup(). Always succeeds.
  bool init() override;
  // Builds one row per leaderboard entry as the social model holds it now.
  void setup();
  // Replaces every row's picture by a fresh one from the writable folder, in place.
  void refreshImage();

 private:
  LeaderBoardCells() = default;
  void addRow(int index);
  void addGiftButtons(engine::Node* row, int index, const std::string& uid);
};

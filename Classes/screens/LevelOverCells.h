// The data source of the level-over dialog's friends list ("lo_itemList", a horizontal table):
// one cell per row, each a transparent "lo_playerGuide" card with rank, score, name, picture and
// a gold, silver or bronze frame (and a medal on the first).
//
// Rows: with a social-network session, the friends of ZQFBUtil's leaderboard in their sorted
// order; without one, seven built-in rows (kBuiltInRows) after the player's own row ("You", with
// Player.gameScore) has been moved down by one bubble pass, so that equal scores leave "You"
// above. Buttons: the built-in list has one, the "Facebook" row's frame (named "Facebook"), which
// logs in; in the friends list every friend's frame except the player's own (it asks that friend
// for coins). The dialog reacts to them in ZQTableViewButton.
//
// Friends' pictures: ZQFBUtil::FB_GetProfilePicture, the downloaded picture or "lb_unknown.png"
// while there is none. When a download completes, refreshImage() swaps the pictures in place.
//
// Ownership: alloc() hands back one reference, which ZQTableView::setDataSource takes over.
#pragma once

#include <string>
#include <vector>

#include "ZQFramework.x5/ZQTableCells.h"

namespace engine {
class Sprite;
}

struct STRUCT_PLAYER_DETAIL {
  std::string name;
  std::string spriteName;
  int score = 0;
};

class LevelOverCells : public ZQTableCells {
 public:
  static constexpr int kBuiltInRowCount = 7;
  static constexpr int kPictureTagBase = 100;  // the picture of row i carries tag 100 + i
  static constexpr const char* kFacebookRow = "Facebook";
  static constexpr const char* kSheet = "lo";
  static constexpr const char* kSheetDocument = "lo.pshs";

  // The built-in rows before the player's row is placed; row 0's score is the player's.
  static std::vector<STRUCT_PLAYER_DETAIL> builtInRows(int playerScore);
  // One bubble pass: rows i and i + 1 swap when score(i) < score(i + 1), for i = 0 .. size - 2.
  static void placePlayer(std::vector<STRUCT_PLAYER_DETAIL>& rows);

  // One reference owned by the caller; call init() next.
  static LevelOverCells* alloc();
  // The base initialisation, then setup(). Always succeeds.
  bool init() override;
  // Builds the cells for the session state of the moment.
  void setup();
  // Replaces the picture of every friend's cell with a fresh one.
  void refreshImage();

  // Whether the rows are the friends' (a session was open at setup).
  bool showsFriends() const { return friends_; }
  const std::vector<STRUCT_PLAYER_DETAIL>& rows() const { return rows_; }

 private:
  LevelOverCells() = default;
  void addCell(int index, const STRUCT_PLAYER_DETAIL& row, bool builtIn, bool isButton);

  std::vector<STRUCT_PLAYER_DETAIL> rows_;
  bool friends_ = false;
};

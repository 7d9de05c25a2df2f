// The board string: the saved form of a board in progress, kept in the profile's
// levelBoardString. 156 cell records in row order (row 0, the top, first; each row from column 0
// to 11); each record is "~" followed by " " for an empty cell or "%02d,%02d" of the tile's type
// and subType. The text is a stored format: what was written once must stay readable.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct BoardStringTile {
  int x = 0;
  int y = 0;
  int tileType = 0;
  int subType = 0;
};

class BoardString {
 public:
  static constexpr int kCols = 12;
  static constexpr int kRows = 13;
  // The reader works on at most this many bytes (far above the 936 a board can need).
  static constexpr size_t kWorkingBufferSize = 4096;

  // Asks tileAt(x, y) for every cell; it fills type and subType and returns true for an
  // occupied cell. Returns the text and sets anyTile when at least one cell was occupied.
  static std::string write(const std::function<bool(int x, int y, int& type, int& subType)>& tileAt,
                           bool* anyTile = nullptr);

  // Parses a stored text into the tiles it places. The text comes from the store, so it is
  // outside input: whatever its length or content, the result holds at most one tile per cell
  // of the 12 x 13 board, each a star (type 2, subType 0..4) or a special tile (type 3, subType
  // 4). Pieces that are not valid tiles are logged and leave their cell empty.
  static std::vector<BoardStringTile> read(const std::string& text);
};

// What the page shows, in words a script can read: the browser test (and anyone at the page's
// console) asks it through the page's exported functions instead of guessing from pixels. It
// only reads the game; it never changes it.
#pragma once

#include <string>

namespace web {

class PageProbe {
 public:
  // A JSON object: "screen" and "dialog" (the level documents of the screen shown and of the
  // dialog on top of it, "" for none), "state" (the board's state, "" off the board), "move" (a
  // design point of a star the player can clear now, or null) and "score" (the game's and the
  // level's points).
  static std::string describe();
  // The design point [x, y] to tap a button of the top dialog, or else of the screen, by its unique
  // name; "null" when no such button is shown on the screen and enabled.
  static std::string buttonPoint(const std::string& uniqueName);
  // A stored value in its printable form, "" for an absent key.
  static std::string storeValue(const std::string& key);
};

}  // namespace web

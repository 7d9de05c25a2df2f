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
  // How the game draws `text` as a name (a text label of the names' font at 20 points, in a box
  // `boxWidth` points wide when that is positive): a JSON object with the content "scale", the
  // texture's "width" and "height" in pixels, "columns" (its ink, the sum of alpha, per column), "coloured" (pixels
  // with colour) and "logs" (the lines logged while drawing it). The label is not shown.
  static std::string textLabel(const std::string& text, float boxWidth);
};

}  // namespace web

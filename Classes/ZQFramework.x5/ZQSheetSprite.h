// Sprites made at run time from a frame of a sprite-sheet document ("fixPt" of sheet "dl" in
// "dl.pshs"), and actions that play a document's animations on them. Effects use these so that a
// missing picture never stops an effect: the sprite then draws nothing (logged) but still runs its
// actions, calls its callbacks and removes itself.
#pragma once

#include <string>

namespace engine {
class Action;
class Sprite;
}  // namespace engine

class ZQSheetSprite {
 public:
  // An auto-released sprite showing `frame`; an empty sprite (logged) when any piece is missing.
  static engine::Sprite* create(const std::string& document, const std::string& sheet,
                                const std::string& frame);
  // An auto-released action playing the document's animation `name` (forever when the document
  // says loops 0), starting at frame `firstFrame` (taken modulo the frame count); nullptr
  // (logged) when the animation is missing.
  static engine::Action* animation(const std::string& document, const std::string& name,
                                   int firstFrame = 0);
};

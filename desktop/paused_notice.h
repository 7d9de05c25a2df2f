// The window's "Paused": while the game is in the background (the window lost the focus or was
// minimised) no frame runs, and the window keeps showing the scene as it was left with this word
// over it in a translucent panel at the middle of the screen, in the game's message font (a
// TrueType one where the content has no such font). The window host sets it as the Director's
// overlay for the paused drawing only; headless runs never draw in the background.
#pragma once

#include "engine/shade_panel.h"

namespace host {

class PausedNotice : public engine::ShadePanel {
 public:
  static constexpr const char* kText = "Paused";
  static constexpr const char* kFont = "Showcard-shadow.fnt";
  static constexpr float kFontScale = 0.8f;
  static constexpr float kMargin = 8;  // points around the word

  // For a design of `design` points: the panel centred on it. Null (logged) when no font draws.
  static PausedNotice* create(const engine::Size& design);

 private:
  PausedNotice() = default;
  bool initForDesign(const engine::Size& design);
};

}  // namespace host

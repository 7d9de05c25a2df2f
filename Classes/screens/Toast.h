// A word to the player that fades by itself: what a button did, or that it cannot work on this
// platform ("No social network on this platform"). One line or two in Showcard-shadow on the
// guide's message frame, low in the middle of the running scene above every dialog; it takes no
// touch, so whatever is under it goes on working. A new toast replaces the one on screen. Every
// toast is also logged ("Toast: TEXT").
//
//   Toast::show("Coins are not sold on this platform");
#pragma once

#include <string>

#include "engine/node.h"

namespace engine {
class LabelBMFont;
}

class Toast : public engine::Node {
 public:
  static constexpr int kZOrder = 100000;  // above every dialog of a scene
  static constexpr int kTag = 0x70a5;
  static constexpr float kShownSeconds = 1.8f;
  static constexpr float kFadeSeconds = 0.3f;
  static constexpr float kDesignY = 96.0f;  // the toast's middle, design points from the bottom
  static constexpr const char* kFont = "Showcard-shadow.fnt";
  static constexpr float kFontScale = 0.5f;

  // The words of the buttons that need what this platform may lack.
  static constexpr const char* kNoSocialNetwork = "No social network on this platform";
  static constexpr const char* kNoMoreGames = "More games are not available on this platform";
  static constexpr const char* kOpeningMoreGames = "Opening more games";
  static constexpr const char* kNoCoinStore = "Coins are not sold on this platform";
  static constexpr const char* kScoreShared = "Your score was shared";
  static constexpr const char* kLogInToShare = "Log in to share your score";

  // Shows `text` over the running scene; null (logged) without a running scene.
  static Toast* show(const std::string& text);
  // The toast on screen in the running scene, or null.
  static Toast* current();

  const std::string& text() const { return text_; }

 protected:
  Toast() = default;
  bool initWithText(const std::string& text);

 private:
  std::string text_;
  engine::LabelBMFont* label_ = nullptr;  // non-owning: a child
};

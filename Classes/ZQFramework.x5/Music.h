// The game's two sound naming rules: the music track of a level, and the variant of a sound
// family to play.
#pragma once

#include <string>

class Music {
 public:
  // The sound family whose name stands for four variants, 1 to 4.
  static constexpr const char* kGemClearFamily = "gemClear2-%d.mp3";

  // "theme%d.mp3" with ((level - 1) mod 4) + 1, for levels from 1 up (lower levels give theme1).
  static std::string musicNameForLevel(int level);
  // A random variant when `name` is exactly the family "gemClear2-%d.mp3", else `name` itself.
  // The hint does not change the choice.
  static std::string sfxName(const std::string& name, int hint);
  // Variant n of the family: "gemClear2-<n>.mp3".
  static std::string variantName(int n);
};

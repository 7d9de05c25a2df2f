// The rule of the rate-the-app prompt at the end of a game: while the player has not rated the
// app, every fifth new game (gamePlayed 0, 5, 10, ...) asks the host to show its rating prompt.
// The rule reads the profile and changes nothing in it; the host's app-rated callback sets
// isGameRated, after which the prompt is never asked for again.
//
// The framework's ZQUtil::checkAndRateApp() is the call the game-over dialog makes; the framework
// cannot read the profile, so this rule is installed into it when the game library loads.
#pragma once

class Player;

class RatingPrompt {
 public:
  // True when the prompt is due for this profile.
  static bool isDue(const Player& player);
  // Asks the host for its prompt (rateAppJNI) when it is due for the shared profile; answers
  // whether it asked.
  static bool checkAndRateApp();
  // Makes checkAndRateApp the rule behind ZQUtil::checkAndRateApp (done at load; tests may
  // install it again after replacing the rule).
  static void install();
};

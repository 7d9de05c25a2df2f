#include "screens/RatingPrompt.h"

#include "ZQFramework.x5/ZQUtil.h"
#include "profile/Player.h"
#include "social/JavaBridge.h"

namespace {
constexpr int kGamesBetweenPrompts = 5;

// Installed while the library loads, so every caller of ZQUtil::checkAndRateApp gets the rule
// without the launch having to remember it.
[[maybe_unused]] const bool kInstalledAtLoad = (RatingPrompt::install(), true);
}  // namespace

bool RatingPrompt::isDue(const Player& player) {
  return !player.isGameRated && player.gamePlayed % kGamesBetweenPrompts == 0;
}

bool RatingPrompt::checkAndRateApp() {
  if (!isDue(*Player::sharedPlayer())) return false;
  rateAppJNI();
  return true;
}

void RatingPrompt::install() {
  ZQUtil::setRateAppRule([] { RatingPrompt::checkAndRateApp(); });
}

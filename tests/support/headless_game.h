// The headless framework with the player's profile on top, for tests of the game itself: a fresh
// world is one call with the suite's own seed and clock.
#pragma once

#include <ctime>
#include <functional>
#include <utility>

#include "ZQFramework.x5/ZQMath.h"
#include "engine/user_store.h"
#include "profile/Player.h"
#include "social/PictureDownloader.h"
#include "support/headless_framework.h"

class HeadlessGameTest : public HeadlessFrameworkTest {
 protected:
  // A fresh world for a game test: a new Director on the phone, the game's content, sound
  // recorded from silence, an empty profile over an in-memory store that reads the time from
  // `clock`, and random numbers from `seed`.
  void startWorld(int seed, std::function<std::time_t()> clock) {
    resetFramework(kPhone, {LUMIGRID_RESOURCES_DIR});
    engine::UserStore::shared().close();  // an empty store held in memory
    Player::purgeSharedPlayer();
    Player::setClock(std::move(clock));
    player = Player::sharedPlayer();
    ZQMath::setSeed(seed);
  }
  // Ends the picture downloads, drops the scenes and the profile and gives the profile the
  // system clock again.
  void endWorld() {
    PictureDownloader::stopAll();  // none outlives the test's folder and servers
    director()->reset();
    Player::purgeSharedPlayer();
    Player::setClock(nullptr);
    player = nullptr;
  }

  Player* player = nullptr;
};

// What the whole-run tests share: the desktop host's session, headless, on a scratch data folder,
// the game launched through its delegate on a 640 x 960 frame at 1/60 s frames, with the plug-ins
// a test adds; touches go in through the session as the host's input does, and the run is quit
// (the store saved) as a player would.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "desktop/game_plugin.h"
#include "desktop/host_session.h"
#include "menus_fixture.h"
#include "screens/DailyBonusDialog.h"
#include "screens/MainMenu.h"

namespace menus_test {

class HostRunTest : public HeadlessEngineTest {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("lumigrid-run-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    engine::UserStore::shared().close();
    Player::purgeSharedPlayer();
    Player::setClock(nullptr);
  }
  void TearDown() override {
    end();
    Player::purgeSharedPlayer();
    engine::UserStore::shared().close();
    std::filesystem::remove_all(folder_);
  }

  // What a test adds to the options and the plug-ins of each start.
  virtual void configure(host::HostOptions&) {}
  virtual std::vector<std::unique_ptr<host::HostPlugin>> morePlugins() { return {}; }

  // A new headless session on the folder's data, launched through the game's delegate.
  void start() {
    end();
    Player::purgeSharedPlayer();
    host::HostOptions options;
    options.headless = true;
    options.seed = 5;
    options.dataDir = dataDir().string();
    options.resourcesDir = LUMIGRID_RESOURCES_DIR;
    configure(options);
    session_ = std::make_unique<host::HostSession>(options, host::InputScript{});
    ASSERT_TRUE(session_->setUp()) << session_->error();
    engine::Director::sharedDirector()->setFrameSize(640, 960);
    plugins_.push_back(std::make_unique<host::GamePlugin>());
    for (auto& plugin : morePlugins()) plugins_.push_back(std::move(plugin));
    for (auto& plugin : plugins_) ASSERT_TRUE(plugin->attach(*session_));
    ASSERT_TRUE(session_->launch()) << session_->error();
  }
  // Quits as the player would (the store is saved) and drops the session.
  void end() {
    if (session_ && !session_->finished()) session_->quit();
    session_.reset();
    plugins_.clear();  // after the session, which calls into them to the end
  }
  virtual std::filesystem::path dataDir() const { return folder_; }

  void frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(session_->runFrame(kFrame));
  }
  // Runs frames until the running scene holds a T (at most `limit` seconds).
  template <class T>
  T* waitFor(float limit) {
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
      if (T* hit = find<T>()) return hit;
      if (!session_->runFrame(kFrame)) return nullptr;
    }
    return find<T>();
  }
  // A tap at a design point: down, one frame, up, one frame.
  void tap(engine::Vec2 point) {
    session_->touchDown(point);
    frames(1);
    session_->touchUp(point);
    frames(1);
  }
  // Presses a button: a tap at its centre, then the clicked animation that reports the click.
  void tapSprite(const engine::Node* node) {
    ASSERT_NE(node, nullptr);
    tap(worldOf(node));
    frames(kClickFrames);
  }
  // The main menu once its buttons have dropped in, the daily bonus collected when it was offered.
  MainMenu* menuReady(float limit) {
    MainMenu* menu = waitFor<MainMenu>(limit);
    EXPECT_NE(menu, nullptr);
    if (!menu) return nullptr;
    frames(60 * 4);  // the buttons drop in
    if (menu->isDailyBonusPending()) {
      DailyBonusDialog* bonus = waitFor<DailyBonusDialog>(2);
      EXPECT_NE(bonus, nullptr);
      frames(40);
      if (bonus) tapSprite(bonus->levelLoader()->spriteWithUniqueName("da_btnCollect"));
      frames(60 * 4);
    }
    return menu;
  }

  std::filesystem::path folder_;
  std::vector<std::unique_ptr<host::HostPlugin>> plugins_;
  std::unique_ptr<host::HostSession> session_;
};

}  // namespace menus_test

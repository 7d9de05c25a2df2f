// The profile's real store in a folder of its own for one test: open() starts from an empty
// folder, restart() drops the profile and reopens the store the way a new process would, close()
// drops the profile and removes the folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/user_store.h"
#include "profile/Player.h"

class ScratchProfile {
 public:
  // The store in "lumigrid-<owner>-<process>-<test>" under the temporary folder, empty.
  void open(const std::string& owner) {
    dir_ = std::filesystem::temp_directory_path() /
           ("lumigrid-" + owner + "-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    dbPath_ = (dir_ / "userstore.sqlite").string();
    Player::purgeSharedPlayer();
    engine::UserStore::shared().open(dbPath_);
  }
  // The profile as the next start of the program reads it back.
  Player* restart() {
    Player::purgeSharedPlayer();
    engine::UserStore::shared().close();
    engine::UserStore::shared().open(dbPath_);
    return Player::sharedPlayer();
  }
  void close() {
    Player::purgeSharedPlayer();
    engine::UserStore::shared().close();
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_;
  std::string dbPath_;
};

// The typed store facade over a real store file: defaults, dates since 2012, prefixed keys, and
// values that survive a save and a reopen.
#include "ZQFramework.x5/ZQStorage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/user_store.h"

namespace {

// Writes and reads typed values through ZQStorage while the shared UserStore beneath it has a real
// file open. Both are shared by the whole process, so SetUp opens a new file for each test, and
// TearDown closes the store before it deletes the directory. Where the stored form matters, a test
// also reads UserStore directly, past the facade.
class ZQStorageTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("zqstorage-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           testing::UnitTest::GetInstance()->current_test_info()->name());
    // The name can repeat between runs, so leftovers are removed first; old values would break the
    // test of absent keys.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    file = (dir / "store.sqlite").string();
    engine::UserStore::shared().open(file);
  }
  void TearDown() override {
    engine::UserStore::shared().close();
    std::filesystem::remove_all(dir);
  }

  std::filesystem::path dir;
  std::string file;
  ZQStorage& storage = *ZQStorage::sharedManager();
};

TEST_F(ZQStorageTest, AbsentKeysReadAsTheirDefaults) {
  EXPECT_FALSE(storage.getBoolForKey("missing"));
  EXPECT_TRUE(storage.getBoolForKey("missing", true));
  EXPECT_EQ(storage.getIntForKey("missing"), 0);
  EXPECT_EQ(storage.getIntForKey("missing", 7), 7);
  EXPECT_EQ(storage.getFloatForKey("missing"), 0.0f);
  EXPECT_EQ(storage.getFloatForKey("missing", 1.0f), 1.0f);
  EXPECT_EQ(storage.getStringForKey("missing"), "");
  EXPECT_EQ(storage.getStringForKeyWithDefaultString("missing", "dflt"), "dflt");
  // An absent date reads as offset 0, which is the start of 2012 in Unix seconds.
  EXPECT_EQ(storage.getDateForKey("missing"), 1325376000);
}

TEST_F(ZQStorageTest, DatesAreKeptAsSecondsSince2012AndPrefixesJoinWithoutSeparator) {
  storage.setDateForKey(1325376000 + 86400, "lastBonus");
  EXPECT_EQ(engine::UserStore::shared().getIntegerForKey("lastBonus"), 86400);
  EXPECT_EQ(storage.getDateForKey("lastBonus"), 1325376000 + 86400);

  // The prefix is the last argument but comes first in the key: "x" and "abc" make "xabc".
  storage.setIntForKey(12, "abc", "x");
  EXPECT_EQ(engine::UserStore::shared().getIntegerForKey("xabc"), 12);
  EXPECT_EQ(storage.getIntForKey("abc", "x"), 12);
  storage.setStringForKeyWithPrefix("when", "42", "FBS");
  EXPECT_EQ(storage.getStringForKey("FBS42"), "when");
  EXPECT_EQ(storage.getStringForKeyWithPrefix("42", "FBS"), "when");
}

TEST_F(ZQStorageTest, SavedValuesAreReadBackAfterReopening) {
  storage.setBoolForKey(true, "tutorialEnabled");
  storage.setIntForKey(-5, "gameLevel");
  storage.setFloatForKey(0.25f, "musicVolume");
  storage.setStringForKey("board;1;2", "levelBoardString");
  storage.save();
  // Closing and reopening the same path makes the reads below depend on the file.
  engine::UserStore::shared().close();
  engine::UserStore::shared().open(file);
  EXPECT_TRUE(storage.getBoolForKey("tutorialEnabled"));
  EXPECT_EQ(storage.getIntForKey("gameLevel"), -5);
  EXPECT_EQ(storage.getFloatForKey("musicVolume"), 0.25f);
  EXPECT_EQ(storage.getStringForKey("levelBoardString"), "board;1;2");
}

TEST_F(ZQStorageTest, ADateBeyond32BitsIsClampedNotWrapped) {
  // The offset stops at the largest 32-bit value. Cutting 5000000000 to its low 32 bits would
  // leave 705032704, a much earlier date.
  storage.setDateForKey(1325376000LL + 5000000000LL, "far");
  EXPECT_EQ(storage.getDateForKey("far"), 1325376000LL + 2147483647LL);
}

}  // namespace

/*
 * Exercises the key-value store through real SQLite files in each test's scratch folder. Most
 * tests write through one store object, flush, and then open a second object on the same path, so
 * what they compare came from the file and not from memory. Others damage or restrict the file
 * first and check the result of open, the values left in memory, the files left on disk and the
 * captured log. The log gathers lines across a whole test, so tests clear it where an earlier line
 * could satisfy a later check.
 */
#include "engine/user_store.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "engine/file_utils.h"
#include "store_fixture.h"

using engine::StoreValue;
using engine::UserStore;

namespace {

// Runs SQL on a file behind the store's back, to build damaged or odd databases.
void runSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  // SQLite allocates the message only on failure, so it stays null on success; sqlite3_free
  // accepts both.
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// A healthy database of 400 keys (80 kB of text) written to `path`, for a test to damage.
void writeFullStore(const std::string& path) {
  UserStore store;
  ASSERT_TRUE(store.open(path));
  // 400 values of 200 bytes make 80000 bytes of text, well beyond the 12000 bytes that the
  // damaged-pages case needs.
  for (int i = 0; i < 400; ++i) {
    store.setStringForKey("key" + std::to_string(i), std::string(200, 'v'));
  }
  ASSERT_TRUE(store.flush());
}

}  // namespace

TEST_F(StoreTest, EveryTypeSurvivesReopenExactly) {
  const std::string path = file(UserStore::kFileName);
  // Pasted into SQL text, the quote would end the literal and the rest would run as a statement.
  // It serves as key and as value, so both have to be passed as data.
  const std::string hostile = "x'); DROP TABLE kv; --";
  {
    UserStore store;
    ASSERT_TRUE(store.open(path));
    store.setBoolForKey("musicOn", true);
    store.setBoolForKey("tutorialDone", false);
    store.setIntegerForKey("credits", 1250);
    store.setIntegerForKey("min", std::numeric_limits<int32_t>::min());
    store.setIntegerForKey("max", std::numeric_limits<int32_t>::max());
    store.setFloatForKey("musicVolume", 0.7f);
    // The smallest positive float is lost by rounding to a few decimals or flushing to zero, so
    // the exact comparison below would notice either.
    store.setFloatForKey("tiny", std::numeric_limits<float>::denorm_min());
    store.setStringForKey("levelBoardString", "~02,03~ ~03,04");
    store.setStringForKey("empty", "");
    store.setStringForKey("unicode", "\xC3\xA9toile \xE2\x98\x85");
    // The explicit lengths keep the zero byte: "nul", the zero and "key" make 7. Built from the
    // bare literal, the key would end after "nul".
    store.setStringForKey(std::string("nul\0key", 7), std::string("a\0b", 3));
    store.setStringForKey(hostile, hostile);
    // A later write of another type replaces both the value and its type.
    store.setIntegerForKey("retyped", 5);
    store.setStringForKey("retyped", "five");
    ASSERT_TRUE(store.flush());
  }
  UserStore reopened;
  ASSERT_TRUE(reopened.open(path));
  EXPECT_TRUE(reopened.getBoolForKey("musicOn"));
  // The default is the opposite of the stored value, so a lost key would give true and fail here.
  EXPECT_FALSE(reopened.getBoolForKey("tutorialDone", true));
  EXPECT_EQ(reopened.getIntegerForKey("credits"), 1250);
  EXPECT_EQ(reopened.getIntegerForKey("min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(reopened.getIntegerForKey("max"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(reopened.getFloatForKey("musicVolume"), 0.7f);
  EXPECT_EQ(reopened.getFloatForKey("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(reopened.getStringForKey("levelBoardString"), "~02,03~ ~03,04");
  EXPECT_EQ(reopened.getStringForKey("empty", "default"), "");
  EXPECT_EQ(reopened.getStringForKey("unicode"), "\xC3\xA9toile \xE2\x98\x85");
  EXPECT_EQ(reopened.getStringForKey(std::string("nul\0key", 7)), std::string("a\0b", 3));
  EXPECT_EQ(reopened.getStringForKey(hostile), hostile);
  // The typed getters convert between numbers, so they cannot show which type was kept; comparing
  // the whole StoreValue does.
  EXPECT_EQ(reopened.valueForKey("retyped"), StoreValue(std::string("five")));
  EXPECT_EQ(reopened.valueForKey("musicOn"), StoreValue(true));
  EXPECT_EQ(reopened.valueForKey("credits"), StoreValue(int32_t{1250}));
  // Fourteen writes leave thirteen keys, because "retyped" was written twice.
  EXPECT_EQ(reopened.keys().size(), 13u);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(StoreTest, AbsentKeysGiveDefaultsAndNumbersConvert) {
  UserStore store;
  ASSERT_TRUE(store.open(file(UserStore::kFileName)));
  EXPECT_FALSE(store.getBoolForKey("absent"));
  EXPECT_TRUE(store.getBoolForKey("absent", true));
  EXPECT_EQ(store.getIntegerForKey("absent"), 0);
  EXPECT_EQ(store.getIntegerForKey("absent", -7), -7);
  EXPECT_EQ(store.getFloatForKey("absent"), 0.0f);
  EXPECT_EQ(store.getFloatForKey("absent", 2.5f), 2.5f);
  EXPECT_EQ(store.getStringForKey("absent"), "");
  EXPECT_EQ(store.getStringForKey("absent", "none"), "none");
  EXPECT_FALSE(store.hasKey("absent"));

  store.setFloatForKey("f", -3.75f);
  store.setFloatForKey("huge", 1e20f);
  store.setBoolForKey("b", true);
  store.setIntegerForKey("i", 0);
  EXPECT_EQ(store.getIntegerForKey("f"), -3);  // truncated toward zero
  // 1e20 does not fit in 32 bits, and a plain cast would be undefined behaviour; the read stops at
  // the largest int32_t, 2147483647.
  EXPECT_EQ(store.getIntegerForKey("huge"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(store.getIntegerForKey("b"), 1);
  EXPECT_EQ(store.getFloatForKey("b"), 1.0f);
  // The stored 0 has to win over the default true, which shows the integer was converted and not
  // treated as absent.
  EXPECT_FALSE(store.getBoolForKey("i", true));
  // Checked before the mismatches below, which do log: conversions between numbers and reads of
  // absent keys are silent.
  EXPECT_TRUE(log.lines.empty());

  // Text and numbers do not convert: the default comes back and the mismatch is logged.
  store.setStringForKey("name", "12");
  // Even text that looks like a number is not parsed: "12" read as an integer gives the default 4.
  EXPECT_EQ(store.getIntegerForKey("name", 4), 4);
  EXPECT_TRUE(log.containsText("\"name\" holds a value of type text, read as integer"));
  EXPECT_EQ(store.getStringForKey("i", "dflt"), "dflt");
  EXPECT_TRUE(log.containsText("\"i\" holds a value of type integer, read as text"));
}

TEST_F(StoreTest, WritesStayInMemoryUntilFlush) {
  const std::string path = file(UserStore::kFileName);
  UserStore writer;
  ASSERT_TRUE(writer.open(path));
  int saves = 0;  // the observer hears of every save that reached the file, and only of those
  writer.setSaveObserver([&saves] { ++saves; });
  // With nothing pending, flush succeeds without counting as a save, so the observer is not
  // called.
  ASSERT_TRUE(writer.flush());
  EXPECT_EQ(saves, 0);
  writer.setIntegerForKey("score", 10);
  EXPECT_TRUE(writer.hasPendingWrites());
  {
    // A second store on the same path sees just what reached the file, while the writer is still
    // open with its unsaved value.
    UserStore reader;
    ASSERT_TRUE(reader.open(path));
    EXPECT_FALSE(reader.hasKey("score"));
  }
  ASSERT_TRUE(writer.flush());
  EXPECT_EQ(saves, 1);
  EXPECT_FALSE(writer.hasPendingWrites());
  writer.setIntegerForKey("score", 20);
  {
    UserStore reader;
    ASSERT_TRUE(reader.open(path));
    // The file still holds the flushed 10; the 20 is pending in the writer.
    EXPECT_EQ(reader.getIntegerForKey("score"), 10);
  }
  writer.close();  // closing saves what is pending
  EXPECT_EQ(saves, 2);
  // Closing also empties the memory, so the key is gone from this object although the file has it.
  EXPECT_FALSE(writer.hasKey("score"));
  UserStore reader;
  ASSERT_TRUE(reader.open(path));
  EXPECT_EQ(reader.getIntegerForKey("score"), 20);
}

TEST_F(StoreTest, EntriesAreSortedByKeyAndFormatted) {
  UserStore store;
  ASSERT_TRUE(store.open(file(UserStore::kFileName)));
  store.setStringForKey("b", "text");
  store.setFloatForKey("a", 0.1f);
  store.setBoolForKey("C", false);
  store.setIntegerForKey("a2", -42);
  std::vector<std::string> lines;
  for (const auto& entry : store.entries()) {
    lines.push_back(entry.key + "=" + engine::formatStoreValue(entry.value));
  }
  // Keys sort by byte value: "C" (0x43) comes before "a" (0x61), and "a" before the longer "a2".
  // The float prints as 0.1, not as its nearest binary value 0.100000001.
  EXPECT_EQ(lines, (std::vector<std::string>{"C=false", "a=0.1", "a2=-42", "b=text"}));
}

// Every kind of unusable file is kept under a new name, the store starts empty, works, and the
// problem is logged.
TEST_F(StoreTest, UnusableDatabaseIsMovedAsideAndStoreStartsEmpty) {
  struct Case {
    const char* name;
    void (*damage)(const std::string& path);
  };
  const Case cases[] = {
      {"not a database",
       [](const std::string& path) { writeAll(path, "this is not an SQLite file at all\n"); }},
      {"damaged pages",
       [](const std::string& path) {
         writeFullStore(path);
         std::string bytes = readAll(path);
         // Guards the loop below, which writes up to index 11999. A failed ASSERT leaves just this
         // lambda, not the test.
         ASSERT_GT(bytes.size(), 12000u);
         // Starting at 4096 leaves the file header intact, so the file still passes for SQLite and
         // the damage shows up further in.
         for (size_t i = 4096; i < 12000; ++i) bytes[i] = static_cast<char>(i * 7);
         writeAll(path, bytes);
       }},
      {"truncated",
       [](const std::string& path) {
         writeFullStore(path);
         // The intact first half still describes a database larger than the file now is.
         std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
       }},
      {"foreign table layout",
       [](const std::string& path) {
         // A valid database whose kv table has two columns, where the store's own table takes
         // three values per row.
         runSql(path, "CREATE TABLE kv(name TEXT, data BLOB); INSERT INTO kv VALUES('a', 'b');");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A separate path for each case keeps the name ending in ".corrupt-1" free, so the expected
    // number is the same every time.
    const std::string path = file(std::string("store-") + c.name);
    c.damage(path);
    // Taken before open, so the moved file can be compared byte for byte with what was there.
    const std::string damaged = readAll(path);
    log.lines.clear();

    UserStore store;
    EXPECT_TRUE(store.open(path));
    EXPECT_TRUE(store.keys().empty());
    EXPECT_EQ(readAll(path + ".corrupt-1"), damaged);
    EXPECT_TRUE(log.containsText("moved it to " + path + ".corrupt-1"));

    // Saving and reopening proves that the replacement at the original path is a working database,
    // not just an empty store in memory.
    store.setIntegerForKey("afterwards", 1);
    ASSERT_TRUE(store.flush());
    store.close();
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.getIntegerForKey("afterwards"), 1);
  }
}

TEST_F(StoreTest, SecondDamagedFileGetsTheNextFreeName) {
  const std::string path = file(UserStore::kFileName);
  writeAll(path, "first broken file");
  // The first name is already taken, so the store has to count on to 2 and leave the older file as
  // it is.
  writeAll(path + ".corrupt-1", "kept from before");
  UserStore store;
  EXPECT_TRUE(store.open(path));
  EXPECT_EQ(readAll(path + ".corrupt-1"), "kept from before");
  EXPECT_EQ(readAll(path + ".corrupt-2"), "first broken file");
}

TEST_F(StoreTest, RowWhoseTypeDoesNotMatchItsValueIsSkippedAndLogged) {
  const std::string path = file(UserStore::kFileName);
  {
    UserStore store;
    ASSERT_TRUE(store.open(path));
    store.setIntegerForKey("good", 3);
    ASSERT_TRUE(store.flush());
  }
  // Three rows that cannot be loaded: text where a number belongs, a type code the store does not
  // know, and 5000000000, which is above the int32_t maximum of 2147483647 and would wrap to
  // 705032704 if cut to 32 bits.
  runSql(path,
         "INSERT INTO kv VALUES('bad', 1, 'not a number');"
         "INSERT INTO kv VALUES('unknownType', 9, 1);"
         "INSERT INTO kv VALUES('tooBig', 1, 5000000000);");
  UserStore store;
  ASSERT_TRUE(store.open(path));
  EXPECT_EQ(store.keys(), std::vector<std::string>{"good"});
  EXPECT_TRUE(log.containsText("ignoring key \"bad\""));
  EXPECT_TRUE(log.containsText("ignoring key \"unknownType\""));
  EXPECT_TRUE(log.containsText("ignoring key \"tooBig\""));
  // Bad rows cost only themselves: the file stays in place and "good" is still read.
  EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
}

TEST_F(StoreTest, FolderThatCannotHoldTheFileKeepsValuesInMemory) {
  const std::string path = file("missing-folder/" + std::string(UserStore::kFileName));
  UserStore store;
  EXPECT_FALSE(store.open(path));
  EXPECT_TRUE(log.containsText("kept in memory only"));
  store.setIntegerForKey("level", 4);
  EXPECT_EQ(store.getIntegerForKey("level"), 4);
  // Drops the message from open, so the next check can match only what flush logs.
  log.lines.clear();
  EXPECT_FALSE(store.flush());
  EXPECT_TRUE(log.containsText("not saved"));
  // A failed flush keeps the write pending, so it is not mistaken for saved.
  EXPECT_TRUE(store.hasPendingWrites());
}

// A store the player may only read (a read-only folder, or a file that was copied so): its values
// are used, it is reported as read-only, and it is never moved aside. Root may write anything, so
// the reading runs as "nobody" then.
TEST_F(StoreTest, ReadOnlyStoreIsReadAndReportedAsReadOnly) {
  const std::string path = file(UserStore::kFileName);
  {
    UserStore store;
    ASSERT_TRUE(store.open(path));
    store.setIntegerForKey("gameLevel", 7);
    ASSERT_TRUE(store.flush());
  }
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  // Without write permission on the folder, no file can be created or renamed in it; the execute
  // bits stay because reaching the file needs them.
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_read |
                                            std::filesystem::perms::owner_exec |
                                            std::filesystem::perms::group_read |
                                            std::filesystem::perms::group_exec |
                                            std::filesystem::perms::others_read |
                                            std::filesystem::perms::others_exec);
  // The block runs in a child process, so giving up root and the log lines gathered there do not
  // affect this one. The group is dropped first, since setgid would fail once the user is no
  // longer root. The exit code carries the result: 3 if the identity could not be changed, 1 if a
  // check failed, 0 if all held.
  EXPECT_EXIT(
      {
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(3);
        UserStore store;
        const bool saved = store.open(path);
        store.setIntegerForKey("gameLevel", 8);
        const bool flushed = store.flush();
        const bool good = !saved && !flushed && store.getIntegerForKey("gameLevel") == 8 &&
                          log.containsText("the database " + path + " is read-only; its 1 values") &&
                          log.containsText("not saved: " + path + " is read-only") &&
                          !log.containsText("moved aside") && !std::filesystem::exists(path + ".corrupt-1");
        UserStore reread;
        reread.open(path);
        if (!good || reread.getIntegerForKey("gameLevel") != 7) {
          // The parent cannot see the child's captured log, so it is printed for the failure
          // message.
          std::fprintf(stderr, "%s", log.all().c_str());
          std::_Exit(1);
        }
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
  // TearDown can delete the file only if the folder is writable again.
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
}

// The first test in the process to touch the shared store; gtest_discover_tests runs each test in
// a process of its own, and nothing else in this suite uses shared().
TEST_F(StoreTest, SharedStoreOpensInTheWritableFolderOnFirstUse) {
  // Has to come before the first use, because that is when the shared store picks its path.
  engine::FileUtils::sharedFileUtils()->setWritablePath(folder_);
  UserStore& store = UserStore::shared();
  EXPECT_FALSE(store.isOpen());  // nothing opened before the first use
  // This write is what opens the store; neither shared() nor isOpen() did.
  store.setIntegerForKey("gameLevel", 3);
  EXPECT_TRUE(store.isOpen());
  EXPECT_EQ(store.path(), folder_ + "/" + UserStore::kFileName);
  ASSERT_TRUE(store.flush());
  UserStore other;
  ASSERT_TRUE(other.open(store.path()));
  EXPECT_EQ(other.getIntegerForKey("gameLevel"), 3);
  // The shared store outlives this test, so it is closed while its folder still exists.
  store.close();
}

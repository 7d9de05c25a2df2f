// The host program as a user runs it: exit status, messages and the --print-store listing.
#include "desktop/host_main.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "desktop/social_circle.h"
#include "engine/director.h"
#include "engine/user_store.h"
#include "support/log_capture.h"
#include "support/loopback_https.h"

namespace {

// Calls host::runHost inside the test process, with string streams for its two outputs, so a test
// can compare the status and the exact text. One test starts the built program through a shell
// instead. Each test gets its own temporary folder, so no store or data folder carries over to the
// next.
class HostMainTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in this very buffer, so folder_ can take the name only
    // after the call has succeeded.
    std::string pattern = testing::TempDir() + "lumigrid_main_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Both streams are emptied first, so out_ and err_ hold the text of the latest run alone. Check
  // them before calling run again.
  int run(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    return host::runHost(args, out_, err_);
  }
  std::string write(const std::string& name, const std::string& text) {
    std::string path = folder_ + "/" + name;
    std::ofstream(path) << text;
    return path;
  }

  // Every file of a folder with its bytes.
  static std::map<std::string, std::string> snapshot(const std::string& dir) {
    // Keyed by file name, so comparing two snapshots shows a file that was added or removed as
    // well as one whose bytes changed. Subfolders are not entered.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      files[entry.path().filename().string()] = bytes.str();
    }
    return files;
  }
  static std::vector<std::string> listing(const std::string& path) {
    // Uses a store object of its own, opened read-only, so looking at a profile does not go
    // through the shared store. A failed open is recorded as a test failure, but the function
    // still returns.
    engine::UserStore store;
    std::string error;
    EXPECT_TRUE(store.openReadOnly(path, error)) << error;
    std::vector<std::string> lines;
    for (const auto& e : store.entries()) lines.push_back(e.key + "=" + engine::formatStoreValue(e.value));
    return lines;
  }

  std::string folder_;
  std::ostringstream out_, err_;
};

TEST_F(HostMainTest, HeadlessRunOfSomeFramesExitsZero) {
  EXPECT_EQ(run({"--headless", "--frames", "120", "--seed", "1", "--data-dir", folder_ + "/d"}), 0)
      << err_.str();
  EXPECT_EQ(engine::Director::sharedDirector()->getTotalFrames(), 0u);  // the session reset it
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/d/" + engine::UserStore::kFileName));
  EXPECT_EQ(err_.str(), "");
}

TEST_F(HostMainTest, MalformedScriptStopsWithItsLineBeforeAnyFrame) {
  const std::string path = write("script.txt", "# taps\n10 down 1 2\n11 tap 1 2\n");
  EXPECT_EQ(run({"--headless", "--frames", "60", "--data-dir", folder_ + "/d", "--input", path}), 2);
  EXPECT_EQ(err_.str(), "lumigrid: " + path +
                            ":3: unknown event \"tap\" (events: down, move, up, back, background, "
                            "foreground, quit, key, pad, axis)\n");
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/d"));  // nothing was set up or run

  err_.str("");
  const std::string pads = write("pads.txt", "10 pad a down\n11 pad a up\n12 pad start dow\n");
  EXPECT_EQ(run({"--headless", "--frames", "60", "--data-dir", folder_ + "/d", "--input", pads}), 2);
  EXPECT_EQ(err_.str(), "lumigrid: " + pads + ":3: \"pad\" needs a button name and down or up\n");
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/d"));
}

// A script's controller lines play through the virtual controller: accepted, and what reached
// the game is what --record writes.
TEST_F(HostMainTest, APadScriptPlaysThroughTheVirtualControllerAndIsRecorded) {
  const std::string pads = write("pads.txt", "10 pad a down\n11 pad a up\n20 axis leftx -1\n30 axis leftx 0\n40 axis leftx 0.3\n");
  const std::string recording = folder_ + "/again.txt";
  EXPECT_EQ(run({"--headless", "--frames", "60", "--data-dir", folder_ + "/d", "--input", pads, "--record",
                 recording}),
            0)
      << err_.str();
  std::ifstream in(recording);
  std::vector<std::string> events;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] >= '0' && line[0] <= '9') events.push_back(line);
  }
  // The stick pushed and let go is recorded; pushed less than half way it moves nothing.
  EXPECT_EQ(events, (std::vector<std::string>{"10 pad a down", "11 pad a up", "20 axis leftx -1",
                                              "30 axis leftx 0", "60 quit"}));
}

TEST_F(HostMainTest, AnswersWithoutRunning) {
  EXPECT_EQ(run({"--version"}), 0);
  EXPECT_TRUE(testing::internal::RE::FullMatch(out_.str(), "lumigrid [0-9]+\\.[0-9]+\\.[0-9]+\n"))
      << out_.str();
  EXPECT_EQ(run({"--help"}), 0);
  EXPECT_EQ(out_.str().rfind("Usage: lumigrid [options]\n", 0), 0u);
  EXPECT_EQ(run({"--frames", "ten"}), 2);
  EXPECT_EQ(err_.str(),
            "lumigrid: --frames needs a whole number >= 0, not \"ten\"\n"
            "(lumigrid --help lists the options)\n");
  EXPECT_EQ(run({"--headless", "--scene", "nowhere", "--data-dir", folder_}), 2);
  // The message lists every registered scene; the table grows, so only its start is fixed.
  EXPECT_THAT(err_.str(),
              testing::StartsWith("lumigrid: no scene named \"nowhere\" (scenes: empty "));
}

// Every option is checked before anything runs: a wrong one stops the host with status 2 and a
// message naming what is wrong, and no data folder or store is made.
TEST_F(HostMainTest, WrongOptionsStopTheHostBeforeTheDataFolderIsMade) {
  const std::string empty = folder_ + "/empty";
  const std::string other = folder_ + "/other";
  std::filesystem::create_directories(empty);
  std::filesystem::create_directories(other);
  write("other/mm.plhs", "{}");
  write("other/notes.txt", "not the game");
  const struct {
    std::vector<std::string> words;
    std::string message;
  } cases[] = {
      {{"--scale", "0"}, "--scale needs a number from 1 to 8, not \"0\""},
      {{"--screenshot-every", "0", folder_ + "/shots"},
       "--screenshot-every needs a whole number of frames >= 1, not \"0\""},
      {{"--resources", folder_ + "/nowhere"}, "--resources " + folder_ + "/nowhere: no such folder"},
      {{"--resources", folder_ + "/other/notes.txt"},
       "--resources " + folder_ + "/other/notes.txt: not a folder"},
      {{"--resources", empty}, "--resources " + empty + ": the folder is empty"},
      {{"--resources", other},
       "--resources " + other + " is not the game's content: loading.plhs and gp.plhs are missing"},
      {{"--social", folder_ + "/none.json"}, "--social " + folder_ + "/none.json: cannot be read"},
      {{"--social", empty}, "--social " + empty + ": is a folder, not a circle file"},
      {{"--record", "/nonexistent/dir/x.txt"},
       "cannot write the recording /nonexistent/dir/x.txt: No such file or directory"},
      {{"--record", empty}, "cannot write the recording " + empty + ": it is a folder"},
  };
  // A data folder in use (its store copied while open: database, log and index) keeps every byte.
  const std::string live = folder_ + "/live";
  {
    engine::UserStore store;
    std::filesystem::create_directories(folder_ + "/open");
    ASSERT_TRUE(store.open(folder_ + "/open/" + engine::UserStore::kFileName));
    store.setIntegerForKey("coins", 7);
    ASSERT_TRUE(store.flush());
    std::filesystem::copy(folder_ + "/open", live);
  }
  const auto before = snapshot(live);
  ASSERT_EQ(before.count(std::string(engine::UserStore::kFileName) + "-shm"), 1u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    for (const std::string& dir : {folder_ + "/d", live}) {
      std::vector<std::string> words = {"--headless", "--frames", "5", "--data-dir", dir};
      words.insert(words.end(), c.words.begin(), c.words.end());
      EXPECT_EQ(run(words), 2);
      EXPECT_EQ(err_.str(), "lumigrid: " + c.message + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/d"));
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/shots"));
    EXPECT_EQ(snapshot(live), before);
  }
}

// Circle files a careless or hostile user may give --social: each stops the host with status 2
// and a message naming the file and what is wrong before the data folder is made, or is played
// safely through a level's end (where the game fetches the friend list).
TEST_F(HostMainTest, HostileCircleFilesStopTheHostOrArePlayedSafely) {
  const std::string player = R"("player": {"id": "1"})";
  const std::string friends = R"("friends": [{"id": "2", "name": "Ann"}])";
  const struct {
    std::string name;
    std::string text;
    std::string message;  // empty: the run is played
  } cases[] = {
      {"session text", R"({"session": "yes", )" + player + "}",
       "\"session\" must be true or false, not text"},
      {"session object", R"({"session": {}, )" + player + "}",
       "\"session\" must be true or false, not an object"},
      {"session list", R"({"session": [true], )" + player + "}",
       "\"session\" must be true or false, not an array"},
      {"player name object", R"({"player": {"id": "1", "name": {"a": 1}}})",
       "\"player\": \"name\" must be text, not an object"},
      {"player name list", R"({"player": {"id": "1", "name": ["Me"]}})",
       "\"player\": \"name\" must be text, not an array"},
      {"friend name object", "{" + player + R"(, "friends": [{"id": "2", "name": {}}]})",
       "friend 1: \"name\" must be text, not an object"},
      {"friend name list", "{" + player + R"(, "friends": [{"id": "2", "name": []}]})",
       "friend 1: \"name\" must be text, not an array"},
      {"request type object",
       "{" + player + ", " + friends + R"(, "requests": [{"from": "2", "type": {}}]})",
       "request 1: \"type\" must be text, not an object"},
      {"request id list",
       "{" + player + ", " + friends + R"(, "requests": [{"from": "2", "id": ["r1"]}]})",
       "request 1: \"id\" must be non-empty text or a whole number, not an array"},
      {"trailing comma", "{" + player + ", " + friends + ",}", "not JSON: "},
      {"two objects", "{" + player + "}{" + player + "}", "not JSON: "},
      {"comment", "{" + player + "} // me", "not JSON: "},
      {"repeated key", "{" + player + ", " + player + "}", "not JSON: "},
      {"byte-order mark", "\xEF\xBB\xBF{" + player + "}",
       "not JSON: it starts with a byte-order mark (U+FEFF); save it as UTF-8 without one"},
      {"too large", "{" + player + "}" + std::string(host::SocialCircle::kMaxFileBytes, ' '),
       "larger than 1048576 bytes; a circle file is far smaller"},
      {"ids past 64 bits", R"({"session": true, )" + player + R"(, "friends": [)"
       R"({"id": "9999999999999999999", "name": "Text", "score": 10},)"
       R"({"id": 9999999999999999999, "name": "Number"},)"
       R"({"id": "123456789012345678901234567890", "name": "Long"}]})",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = write("circle.json", c.text);
    const std::string data = folder_ + "/d";
    if (c.message.empty()) {
      // The bot plays the first level to its end, where the friend list is fetched and read.
      LogCapture log;
      EXPECT_EQ(run({"--headless", "--autoplay", "--seed", "1", "--frames", "8000", "--data-dir", data,
                     "--social", path}),
                0)
          << err_.str();
      // Each of the three ids is refused as a uid by the game at every friend-list load.
      EXPECT_GE(log.countText("\"uid\" is not a 64-bit whole number; skipped"), 3) << log.all();
      std::filesystem::remove_all(data);
      continue;
    }
    EXPECT_EQ(run({"--headless", "--frames", "5", "--data-dir", data, "--social", path}), 2);
    const std::string message = err_.str();
    EXPECT_THAT(message, testing::StartsWith("lumigrid: --social " + path + ": " + c.message));
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_FALSE(std::filesystem::exists(data));
  }
}

TEST_F(HostMainTest, PrintStoreListsEveryKeySortedOneLineEach) {
  const std::string dir = folder_ + "/d";
  std::filesystem::create_directories(dir);
  {
    // The block closes the writing store before the host opens the same file.
    engine::UserStore store;
    ASSERT_TRUE(store.open(dir + "/" + engine::UserStore::kFileName));
    // The keys are written out of order so that the listing has to sort them. Capitals come before
    // small letters, which puts LOCAL_LB_DATE_00 ahead of isTutorialDone. In the values a line
    // break, a tab and a backslash must come out escaped, since a raw tab separates key from value
    // and a raw line break ends the entry; the trailing space of levelBoardString must survive.
    store.setIntegerForKey("totalHighScore", 125000);
    store.setFloatForKey("musicVolume", 0.8f);
    store.setBoolForKey("isTutorialDone", true);
    store.setStringForKey("levelBoardString", "~02,03~ ");
    store.setStringForKey("LOCAL_LB_DATE_00", "line one\nline\ttwo \\ end");
    store.setIntegerForKey("LOCAL_LB_SCORE_00", -5);
    ASSERT_TRUE(store.flush());
  }
  EXPECT_EQ(run({"--print-store", "--data-dir", dir}), 0) << err_.str();
  EXPECT_EQ(out_.str(),
            "LOCAL_LB_DATE_00\tline one\\nline\\ttwo \\\\ end\n"
            "LOCAL_LB_SCORE_00\t-5\n"
            "isTutorialDone\ttrue\n"
            "levelBoardString\t~02,03~ \n"
            "musicVolume\t0.8\n"
            "totalHighScore\t125000\n");
  // A data folder with no store lists nothing and creates nothing.
  EXPECT_EQ(run({"--print-store", "--data-dir", folder_ + "/none"}), 0);
  EXPECT_EQ(out_.str(), "");
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/none"));
}

// A profile copied or backed up without SQLite's log files is the whole profile.
TEST_F(HostMainTest, AfterAQuitTheDatabaseFileAloneHoldsTheProfile) {
  const std::string dir = folder_ + "/d";
  ASSERT_EQ(run({"--headless", "--seed", "5", "--autoplay", "--frames", "3000", "--data-dir", dir}), 0)
      << err_.str();
  const std::string copy = folder_ + "/copy";
  std::filesystem::create_directories(copy);
  // Just the database file is copied. Rows still waiting in a log beside it would be absent from
  // the copy, and the two listings would differ.
  std::filesystem::copy_file(dir + "/" + engine::UserStore::kFileName,
                             copy + "/" + engine::UserStore::kFileName);
  const std::vector<std::string> whole = listing(dir + "/" + engine::UserStore::kFileName);
  // Without this check two empty listings would compare equal and the test would pass with nothing
  // saved.
  EXPECT_THAT(whole, testing::Contains(testing::StartsWith("gameLevel=")));
  EXPECT_EQ(listing(copy + "/" + engine::UserStore::kFileName), whole);
}

// --print-store only reads: a store it cannot read is reported with status 1 and every file of
// the data folder keeps its bytes; a healthy store keeps its log unmerged.
TEST_F(HostMainTest, PrintStoreChangesNoFileOfTheDataFolder) {
  const std::string dir = folder_ + "/d";
  const std::string path = dir + "/" + engine::UserStore::kFileName;
  std::filesystem::create_directories(dir);
  {
    // Copied while the store is open, the folder holds the database and a log with its rows.
    engine::UserStore store;
    ASSERT_TRUE(store.open(path));
    for (int i = 0; i < 200; ++i) store.setIntegerForKey("key" + std::to_string(i), i);
    ASSERT_TRUE(store.flush());
    // The copy has to be made before the block ends, because SQLite normally merges the log into
    // the database and removes it when the last connection closes. The copy then takes the place
    // of the closed folder, under the same path.
    std::filesystem::copy(dir, folder_ + "/live");
  }
  std::filesystem::remove_all(dir);
  std::filesystem::rename(folder_ + "/live", dir);
  // If the log were empty, the healthy case below could not show that reading leaves it unmerged.
  ASSERT_GT(std::filesystem::file_size(path + "-wal"), 0u);

  // Serves twice: as the state the first listing must leave untouched, and as the source of good
  // bytes for each round of damage.
  const auto healthy = snapshot(dir);
  EXPECT_EQ(run({"--print-store", "--data-dir", dir}), 0) << err_.str();
  EXPECT_THAT(out_.str(), testing::HasSubstr("key199\t199\n"));
  EXPECT_EQ(snapshot(dir), healthy);

  struct Damage {
    const char* name;
    size_t from;  // bytes of the database file overwritten from here
  };
  // Offset 0 destroys the SQLite header and all that follows; offset 1024 keeps the header, so the
  // file still looks like a database at first. The log round must stay last, because the -wal file
  // it overwrites is not restored between rounds.
  for (const Damage& d : {Damage{"header", 0}, Damage{"pages", 1024}, Damage{"log", 0}}) {
    SCOPED_TRACE(d.name);
    const bool log = std::string(d.name) == "log";  // a damaged log beside a damaged file
    std::string bytes = healthy.at("userstore.sqlite");
    // A repeatable pattern that wraps at 256: byte 1 becomes 7 and byte 37 becomes 3 (259 - 256).
    // The length stays the same, so only the content is wrong.
    for (size_t i = d.from; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    if (log) std::ofstream(path + "-wal", std::ios::binary | std::ios::trunc) << "not a log";
    const auto damaged = snapshot(dir);
    EXPECT_EQ(run({"--print-store", "--data-dir", dir}), 1);
    EXPECT_THAT(err_.str(), testing::StartsWith("lumigrid: cannot read the store " + path + ": "));
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(snapshot(dir), damaged);
  }
}

// A store as a kill can leave it is listed as the game would read it, every file kept as it was:
// a hot rollback journal (a write cut off before its commit, as in the store's first creation) is
// rolled back, and a write-ahead log SQLite cannot read is ignored, which is said.
TEST_F(HostMainTest, PrintStoreReadsACutOffStoreAsTheGameWould) {
  // A transaction of many rows in a tiny page cache writes pages into the file before its commit;
  // the folder copied then holds what a kill at that moment leaves.
  const auto cutOff = [this](const std::string& dir, bool committedFirst) {
    const std::string live = folder_ + "/writing";
    std::filesystem::create_directories(live);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((live + "/" + engine::UserStore::kFileName).c_str(), &db), SQLITE_OK);
    const auto exec = [db](const std::string& sql) {
      ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    };
    exec("PRAGMA cache_size = 2");
    const std::string table =
        "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
    if (committedFirst) exec(table + "; INSERT INTO kv VALUES('coins', 1, 7)");
    exec("BEGIN");
    if (!committedFirst) exec(table);
    for (int i = 0; i < 400; ++i) {
      exec("INSERT INTO kv VALUES('k" + std::to_string(i) + "', 3, '" + std::string(300, 'x') + "')");
    }
    ASSERT_GT(std::filesystem::file_size(live + "/" + engine::UserStore::kFileName), 4096u);
    std::filesystem::copy(live, dir);
    sqlite3_close(db);
    std::filesystem::remove_all(live);
  };
  const auto randomLog = [this](const std::string& dir, bool) {
    {
      engine::UserStore store;
      std::filesystem::create_directories(dir);
      ASSERT_TRUE(store.open(dir + "/" + engine::UserStore::kFileName));
      store.setIntegerForKey("coins", 7);
    }
    std::string bytes(32 + 24 + 4096, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 7);
    std::ofstream(dir + "/" + engine::UserStore::kFileName + "-wal", std::ios::binary) << bytes;
  };
  const struct {
    const char* name;
    std::function<void(const std::string&, bool)> make;
    bool committedFirst;
    std::string listing;
    std::string message;
  } cases[] = {
      {"hot journal of the first creation", cutOff, false, "", ""},
      {"hot journal of a later write", cutOff, true, "coins\t7\n", ""},
      {"log of random bytes", randomLog, false, "coins\t7\n", "it was ignored"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = folder_ + "/d";
    std::filesystem::remove_all(dir);
    c.make(dir, c.committedFirst);
    const auto before = snapshot(dir);
    ASSERT_GE(before.size(), 2u);
    EXPECT_EQ(run({"--print-store", "--data-dir", dir}), 0) << err_.str();
    EXPECT_EQ(out_.str(), c.listing);
    if (c.message.empty()) {
      EXPECT_EQ(err_.str(), "");
    } else {
      EXPECT_THAT(err_.str(), testing::HasSubstr(c.message));
    }
    EXPECT_EQ(snapshot(dir), before);
  }
}

TEST_F(HostMainTest, TheProgramRunsSixHundredFramesAndQuitsByScript) {
  const std::string script = write("quit.txt", "0 down 160 240\n1 up 160 240\n300 quit\n");
  // The first round ends at the limit of 600 frames, the second at the quit of frame 300. Both use
  // the same data folder, so the second opens the store left by the first.
  for (const std::string& extra : {std::string(), " --input " + script}) {
    std::string command = std::string(LUMIGRID_HOST_EXE) + " --headless --frames 600 --seed 1 " +
                          "--data-dir " + folder_ + "/d" + extra + " 2>&1";
    int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code. WEXITSTATUS has a meaning only once
    // WIFEXITED has confirmed a normal exit.
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 0) << command;
  }
  // The up has no down before it. The error text goes to /dev/null here, as only the status is
  // checked.
  std::string bad = write("bad.txt", "5 up 1 2\n");
  std::string command = std::string(LUMIGRID_HOST_EXE) + " --headless --data-dir " + folder_ +
                        "/d --input " + bad + " 2>/dev/null";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

TEST_F(HostMainTest, TheHostQuitsAtOnceWhilePictureDownloadsHang) {
  // Friends whose picture servers never answer, or stall in the middle of the body, with the
  // platform's limits (10 s to connect, 30 s a picture): only stopping them ends them sooner.
  LoopbackHttps server;
  ASSERT_TRUE(server.start(folder_ + "/server")) << server.error();
  std::string friends;
  for (int i = 0; i < 12; ++i) {
    friends += std::string(i ? ", " : "") + "{\"id\": \"" + (i % 2 ? "0400" : "400") +
               std::to_string(i) + "\", \"name\": \"F" + std::to_string(i) + "\", \"score\": " +
               std::to_string(100 * i) + "}";
  }
  const std::string circle = write(
      "circle.json", R"({"session": true, "player": {"id": "1000001", "name": "Me", "score": 5},
                        "friends": [)" + friends + "]}");
  // A run is as fast as the machine, and a loaded one may not even have connected by the quit:
  // longer runs until the transfers were under way at the quit (the servers never end them, so a
  // request they saw was still open then).
  double seconds = 0;
  for (int frames = 240; frames <= 240 * 4096 && server.requests().empty(); frames *= 4) {
    const std::string command = "LUMIGRID_PICTURE_HOST=" + server.host() +
                                " LUMIGRID_CA_FILE=" + server.caFile() + " " + LUMIGRID_HOST_EXE +
                                " --headless --scene leaderboard --social " + circle +
                                " --frames " + std::to_string(frames) + " --data-dir " + folder_ +
                                "/d > " + folder_ + "/out.txt 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string out = LoopbackHttps::readFile(folder_ + "/out.txt");
    ASSERT_TRUE(WIFEXITED(status)) << out;
    ASSERT_EQ(WEXITSTATUS(status), 0) << out;
  }
  ASSERT_FALSE(server.requests().empty()) << "no download was under way at the quit";
  EXPECT_LT(seconds, 25.0) << "the host waited for the transfers to time out (30 s)";
  for (const auto& entry : std::filesystem::directory_iterator(folder_ + "/d")) {
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }
}

}  // namespace

// --stats: every figure on its line, with values a real run can have.
TEST_F(HostMainTest, StatsPrintsTheFrameFiguresAtTheEnd) {
  ASSERT_EQ(run({"--headless", "--autoplay", "--frames", "900", "--stats", "--seed", "3", "--data-dir",
                 folder_ + "/d"}),
            0)
      << err_.str();
  const std::string text = out_.str();
  ASSERT_EQ(text.rfind("lumigrid statistics\n", 0), 0u) << text;
  // Every figure starts at -1, which fails the checks below, so a line missing from the output
  // cannot go unnoticed.
  double p50 = -1, p99 = -1, max = -1, update = -1, draw = -1, submissions = -1, sprites = -1, memory = -1;
  long frames = -1;
  // Each pattern is tried on each line; sscanf stores nothing where the leading words differ, so
  // the order of the lines does not matter. The step to the next line relies on every line ending
  // with a line break.
  for (const char* line = text.c_str(); *line; line = std::strchr(line, '\n') + 1) {
    std::sscanf(line, "frames %ld", &frames);
    std::sscanf(line, "frame time ms p50 %lf p99 %lf max %lf", &p50, &p99, &max);
    std::sscanf(line, "update ms per frame %lf", &update);
    std::sscanf(line, "draw ms per frame %lf", &draw);
    std::sscanf(line, "submissions per frame %lf", &submissions);
    std::sscanf(line, "sprites per frame %lf", &sprites);
    std::sscanf(line, "peak memory MB %lf", &memory);
  }
  EXPECT_EQ(frames, 900);
  EXPECT_GE(p50, 0);
  EXPECT_LE(p50, p99);
  EXPECT_GT(p99, 0);
  EXPECT_LE(p99, max);
  EXPECT_LT(max, 60000);
  EXPECT_GT(update, 0);
  EXPECT_GT(draw, 0);  // the scene walk into the counting renderer
  EXPECT_GE(submissions, 1);
  EXPECT_GT(sprites, 10);  // the loading screen and the menu are dozens of sprites
  EXPECT_GT(memory, 5);
  EXPECT_LT(memory, 4096);
}

// The social circle's answers are delivered after a frame: their work is the frame's too.
TEST_F(HostMainTest, StatsCountTheAnswersDeliveredAfterAFrame) {
  auto afterFrameMs = [&](const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--headless", "--scene", "leaderboard", "--frames", "240",
                                     "--stats", "--data-dir", folder_ + "/d"};
    args.insert(args.end(), extra.begin(), extra.end());
    EXPECT_EQ(run(args), 0) << err_.str();
    double ms = -1, max = -1, p50 = -1, p99 = -1;
    const std::string text = out_.str();
    for (const char* line = text.c_str(); *line; line = std::strchr(line, '\n') + 1) {
      std::sscanf(line, "after-frame ms per frame %lf", &ms);
      std::sscanf(line, "frame time ms p50 %lf p99 %lf max %lf", &p50, &p99, &max);
    }
    EXPECT_GE(max * 240, ms) << "the after-frame work is in the frame times";
    return ms;
  };
  EXPECT_EQ(afterFrameMs({}), 0) << "no answers, no after-frame work";
  std::string friends;
  for (int i = 0; i < 99; ++i) {
    friends += std::string(i ? ", " : "") + "{\"id\": \"" + std::to_string(2000000 + i) +
               "\", \"name\": \"" + std::string(2000, 'n') + "\", \"score\": " +
               std::to_string(i) + "}";
  }
  const std::string circle = write(
      "circle.json", R"({"session": true, "player": {"id": "1000001", "name": "Me", "score": 5},
                        "friends": [)" + friends + "]}");
  EXPECT_GT(afterFrameMs({"--social", circle}), 0);
}

// Kills a process that saves the store in a loop at random moments and checks, after every kill,
// that the file holds one whole save: every key from the same save, and no save the child had
// seen confirmed is lost.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/user_store.h"
#include "store_fixture.h"

using engine::UserStore;

namespace {

constexpr int kKeysPerType = 40;

// Every key of save n holds a value derived from n, so a mixture of two saves shows.
void writeSave(UserStore& store, int32_t n) {
  for (int k = 0; k < kKeysPerType; ++k) {
    const std::string suffix = std::to_string(k);
    store.setIntegerForKey("int" + suffix, n);
    store.setFloatForKey("float" + suffix, static_cast<float>(n) + 0.5f);
    store.setBoolForKey("bool" + suffix, n % 2 == 1);
    store.setStringForKey("text" + suffix, "save " + std::to_string(n) + std::string(k * 5, '.'));
  }
}

// The save number the whole store agrees on, or a failure naming the first key that disagrees.
testing::AssertionResult oneSave(const UserStore& store, int32_t& n) {
  if (store.keys().size() != 4u * kKeysPerType) {
    return testing::AssertionFailure() << store.keys().size() << " keys";
  }
  n = store.getIntegerForKey("int0", -1);
  for (int k = 0; k < kKeysPerType; ++k) {
    const std::string suffix = std::to_string(k);
    if (store.getIntegerForKey("int" + suffix, -1) != n ||
        store.getFloatForKey("float" + suffix) != static_cast<float>(n) + 0.5f ||
        store.getBoolForKey("bool" + suffix) != (n % 2 == 1) ||
        store.getStringForKey("text" + suffix) !=
            "save " + std::to_string(n) + std::string(k * 5, '.')) {
      return testing::AssertionFailure() << "key " << k << " is not from save " << n;
    }
  }
  return testing::AssertionSuccess();
}

// The child: saves n, n+1, ... until it is killed, reporting each save flush() confirmed.
[[noreturn]] void saveForever(const std::string& path, int32_t n, int reportFd) {
  engine::setLogSink({});
  UserStore store;
  if (!store.open(path)) _exit(3);
  for (;; ++n) {
    writeSave(store, n);
    if (!store.flush()) _exit(4);
    if (write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(5);
  }
}

}  // namespace

TEST_F(StoreTest, KilledWhileSavingAlwaysLeavesOneWholeSave) {
  const std::string path = file(UserStore::kFileName);
  {
    UserStore store;
    ASSERT_TRUE(store.open(path));
    writeSave(store, 0);
    ASSERT_TRUE(store.flush());
  }
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delayMicros(0, 15000);
  int32_t next = 1;
  for (int kill = 0; kill < 30; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      saveForever(path, next, pipeFds[1]);
    }
    close(pipeFds[1]);
    // Wait for the first confirmed save, then kill at a random moment of the saving loop.
    pollfd ready{pipeFds[0], POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, 10000), 1) << "the child never saved";
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;

    int32_t confirmed = -1, report = 0;
    while (read(pipeFds[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report)) {
      confirmed = report;
    }
    close(pipeFds[0]);
    ASSERT_GE(confirmed, next);

    UserStore store;
    ASSERT_TRUE(store.open(path));
    int32_t found = -1;
    ASSERT_TRUE(oneSave(store, found));
    // The save in flight when the child died may or may not have committed.
    EXPECT_GE(found, confirmed);
    EXPECT_LE(found, confirmed + 1);
    next = found + 1;
  }
  EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
  EXPECT_TRUE(log.lines.empty());
}

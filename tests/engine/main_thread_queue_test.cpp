#include "engine/main_thread_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/scheduler.h"
#include "engine_fixture.h"

using namespace engine;

namespace {

class MainThreadQueueTest : public engine_test::EngineTest {
 protected:
  MainThreadQueue& queue = MainThreadQueue::shared();
};

// Work from other threads waits for the next frame, runs there on the frame's thread before any
// update, in the order each thread queued it, and every task exactly once.
TEST_F(MainThreadQueueTest, OtherThreadsWorkRunsAtTheStartOfTheNextFrameInOrder) {
  Scene* scene = startScene();
  std::vector<std::string> log;
  const std::thread::id frameThread = std::this_thread::get_id();
  bool allOnFrameThread = true;
  director()->getScheduler()->scheduleUpdate([&](float) { log.push_back("update"); }, scene, 0,
                                             false);
  constexpr int kThreads = 4;
  constexpr int kTasks = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kTasks; ++i) {
        queue.runOnMainThread([&, t, i] {
          allOnFrameThread = allOnFrameThread && std::this_thread::get_id() == frameThread;
          log.push_back(std::to_string(t) + ":" + std::to_string(i));
        });
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_TRUE(log.empty());  // nothing ran on the posting threads
  EXPECT_EQ(queue.pendingCount(), static_cast<size_t>(kThreads * kTasks));

  runFrames(1);
  ASSERT_EQ(log.size(), static_cast<size_t>(kThreads * kTasks + 1));
  EXPECT_EQ(log.back(), "update");
  EXPECT_TRUE(allOnFrameThread);
  std::vector<int> next(kThreads, 0);
  for (size_t k = 0; k + 1 < log.size(); ++k) {
    const int t = log[k][0] - '0';
    EXPECT_EQ(log[k], std::to_string(t) + ":" + std::to_string(next[t]++));
  }
  EXPECT_EQ(queue.pendingCount(), 0u);
}

// On the frame's own thread the work runs at once; work queued by a running task waits a frame;
// a reset drops what is still queued.
TEST_F(MainThreadQueueTest, MainThreadRunsAtOnceRequeuedWorkWaitsAndResetDrops) {
  runFrames(1);  // this thread runs the frames
  int ran = 0;
  queue.runOnMainThread([&] { ++ran; });
  EXPECT_EQ(ran, 1);

  queue.post([&] {
    ++ran;
    queue.post([&] { ++ran; });
  });
  runFrames(1);
  EXPECT_EQ(ran, 2);
  runFrames(1);
  EXPECT_EQ(ran, 3);

  std::thread([&] { queue.runOnMainThread([&] { ++ran; }); }).join();
  director()->reset();
  runFrames(1);
  EXPECT_EQ(ran, 3);
}

}  // namespace

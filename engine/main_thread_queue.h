// Work handed to the engine's main thread from other threads. The game's logic, widgets and
// scenes lock nothing, so anything another thread wants done to them (a host's answer arriving on
// its network thread, for example) is queued here and run by the Director at the start of the next
// frame, before the scene change and the update.
//
// The main thread is the one that runs the Director's frames; the host may name it earlier with
// bindToCurrentThread() (before the first frame no thread is the main thread, so everything
// queues). Every member is safe to call from any thread except drain() and clear().
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  using Task = std::function<void()>;

  // The process-wide queue the Director drains.
  static MainThreadQueue& shared();

  MainThreadQueue() = default;
  MainThreadQueue(const MainThreadQueue&) = delete;
  MainThreadQueue& operator=(const MainThreadQueue&) = delete;

  // The calling thread becomes the main thread (the Director does this at every frame).
  void bindToCurrentThread();
  bool isMainThread() const;

  // On the main thread the task runs now; on any other thread it is queued.
  void runOnMainThread(Task task);
  // Queues the task for the next drain, whichever thread calls.
  void post(Task task);
  // Runs, in the order they were queued, the tasks queued before the call. A task queued while
  // they run waits for the next drain, so a task that queues itself cannot stall a frame.
  void drain();
  // Drops the queued tasks without running them (an engine reset); returns how many.
  std::size_t clear();
  std::size_t pendingCount() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Task> tasks_;
  std::atomic<std::thread::id> mainThread_{};
};

}  // namespace engine

/*
 * Passes closures from other threads to the main thread through one locked vector. Posting
 * appends; draining and clearing swap the whole vector out, so the lock is never held while a task
 * runs.
 */
#include "engine/main_thread_queue.h"

#include <utility>

#include "engine/log.h"

namespace engine {

MainThreadQueue& MainThreadQueue::shared() {
  // Never destroyed: a host thread may still post while the process exits.
  static MainThreadQueue* queue = new MainThreadQueue();
  return *queue;
}

void MainThreadQueue::bindToCurrentThread() { mainThread_.store(std::this_thread::get_id()); }

bool MainThreadQueue::isMainThread() const {
  // A default-constructed id matches no running thread, so this is false until a thread is bound.
  return mainThread_.load() == std::this_thread::get_id();
}

void MainThreadQueue::runOnMainThread(Task task) {
  if (!task) return;
  if (isMainThread()) {
    // Runs immediately, ahead of tasks already queued; use post() to keep queue order.
    task();
    return;
  }
  post(std::move(task));
}

void MainThreadQueue::post(Task task) {
  if (!task) return;
  std::lock_guard<std::mutex> lock(mutex_);
  tasks_.push_back(std::move(task));
}

void MainThreadQueue::drain() {
  std::vector<Task> batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Tasks may call post() themselves, which would deadlock on this non-recursive mutex if it
    // were still held.
    batch.swap(tasks_);
  }
  for (Task& task : batch) task();
}

std::size_t MainThreadQueue::clear() {
  std::vector<Task> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    dropped.swap(tasks_);
  }
  if (!dropped.empty()) {
    log("MainThreadQueue: %zu queued task(s) dropped by an engine reset", dropped.size());
  }
  return dropped.size();
}

std::size_t MainThreadQueue::pendingCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return tasks_.size();
}

}  // namespace engine

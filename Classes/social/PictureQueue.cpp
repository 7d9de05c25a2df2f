#include "social/PictureQueue.h"

#include <algorithm>
#include <iterator>

#include "engine/log.h"

namespace {

std::string keyOf(const std::string& directory, const std::string& uid) {
  return directory + "/" + uid;
}

void countOne(PictureDownloader::Batch* batch) {
  if (--batch->waiting == 0) batch->completed.store(true, std::memory_order_release);
}

}  // namespace

PictureQueue& PictureQueue::shared() {
  static PictureQueue queue;
  return queue;
}

PictureQueue::PictureQueue() {
  // The worker logs. The log's state must outlive this queue, whose destructor stops the worker
  // at the end of the process: statics are destroyed in the reverse order of their making, so the
  // log's are made first (replacing its sink by itself changes nothing else).
  engine::setLogSink(engine::setLogSink({}));
}

PictureQueue::~PictureQueue() {
  stop();
}

void PictureQueue::add(PictureDownloader::Batch* batch) {
  std::lock_guard<std::mutex> lock(mutex_);
  batch->waiting = 0;
  for (const std::string& uid : batch->uids) {
    if (!PictureDownloader::isPlainDecimalId(uid)) {
      engine::log(
          "PictureDownloader: \"%.64s\" is not a plain decimal user id; its picture is skipped",
          uid.c_str());
      continue;
    }
    std::shared_ptr<PictureJob>& job = jobs_[keyOf(batch->directory, uid)];
    if (!job) {
      job = std::make_shared<PictureJob>();
      job->directory = batch->directory;
      job->uid = uid;
      job->settings = batch->settings;
      queued_.push_back(job);
    }
    // An id listed twice is waited for once.
    if (std::find(job->waiting.begin(), job->waiting.end(), batch) == job->waiting.end()) {
      job->waiting.push_back(batch);
      ++batch->waiting;
    }
  }
  if (batch->waiting == 0) batch->completed.store(true, std::memory_order_release);
  if (queued_.empty()) return;
  if (working_) {
    if (wake_) wake_();
    return;
  }
  // A worker that retired may still be cleaning up; it no longer takes the lock.
  if (worker_.joinable()) worker_.join();
  working_ = startWorker();
  if (!working_) finishAllQueuedLocked();
}

void PictureQueue::forget(PictureDownloader::Batch* batch) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const std::string& uid : batch->uids) {
    auto it = jobs_.find(keyOf(batch->directory, uid));
    if (it != jobs_.end()) std::erase(it->second->waiting, batch);
  }
  // The pictures nobody waits for any more are still fetched, for the next visit of a screen,
  // but only the latest kMaxOrphans of them: loads that come faster than the network cost
  // nothing more.
  int orphans = 0;
  for (auto it = queued_.rbegin(); it != queued_.rend();) {
    const std::shared_ptr<PictureJob>& job = *it;
    if (!job->waiting.empty() || ++orphans <= kMaxOrphans) {
      ++it;
      continue;
    }
    jobs_.erase(keyOf(job->directory, job->uid));
    it = std::make_reverse_iterator(queued_.erase(std::next(it).base()));
  }
}

void PictureQueue::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    finishAllQueuedLocked();
    if (wake_) wake_();
  }
  if (worker_.joinable()) worker_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  stopping_ = false;
}

PictureQueue::Counts PictureQueue::counts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  Counts counts;
  counts.queued = static_cast<int>(queued_.size());
  counts.inFlight = static_cast<int>(jobs_.size() - queued_.size());
  counts.working = working_;
  return counts;
}

std::shared_ptr<PictureJob> PictureQueue::take() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (stopping_ || queued_.empty()) return nullptr;
  std::shared_ptr<PictureJob> job = queued_.front();
  queued_.pop_front();
  return job;
}

void PictureQueue::finish(const std::shared_ptr<PictureJob>& job) {
  std::lock_guard<std::mutex> lock(mutex_);
  finishLocked(job);
}

bool PictureQueue::stopping() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stopping_;
}

bool PictureQueue::retire() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!stopping_ && !queued_.empty()) return false;
  working_ = false;
  wake_ = nullptr;
  return true;
}

void PictureQueue::setWake(std::function<void()> wake) {
  std::lock_guard<std::mutex> lock(mutex_);
  wake_ = std::move(wake);
}

void PictureQueue::finishLocked(const std::shared_ptr<PictureJob>& job) {
  for (PictureDownloader::Batch* batch : job->waiting) countOne(batch);
  job->waiting.clear();
  auto it = jobs_.find(keyOf(job->directory, job->uid));
  if (it != jobs_.end() && it->second == job) jobs_.erase(it);
}

void PictureQueue::finishAllQueuedLocked() {
  std::deque<std::shared_ptr<PictureJob>> queued = std::move(queued_);
  queued_.clear();
  for (const std::shared_ptr<PictureJob>& job : queued) finishLocked(job);
}

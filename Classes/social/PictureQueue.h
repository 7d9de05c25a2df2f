// The process's one queue of picture downloads and the one thread that works it.
//
// A job is one picture: a folder and a user id. A load (a PictureDownloader's batch) asking for a
// picture already queued or in flight waits for that job too, so one id is never fetched twice at
// once and repeated loads cost no more transfers. At most kInFlight transfers run at a time, all
// on the worker thread (libcurl's multi interface), which starts with the first job and ends when
// the queue is empty; no thread is started per load.
//
// Lifetime: the worker touches only the jobs (shared with the queue) and, under the queue's lock,
// the batches waiting for them; a batch takes itself out (forget) before its downloader goes away.
// stop() wakes the worker at once, which abandons its transfers and ends; stop() returns after it
// has. The queue is a function-local static, made after the log's own state, so at the end of the
// process it is stopped before what its worker uses is destroyed.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "social/PictureDownloader.h"
#include "social/PictureJob.h"

class PictureQueue {
 public:
  static constexpr int kInFlight = 4;
  // Queued pictures whose loads have all gone away that are still fetched (the latest ones).
  static constexpr int kMaxOrphans = PictureDownloader::kMaxPictures;

  static PictureQueue& shared();
  ~PictureQueue();
  PictureQueue(const PictureQueue&) = delete;
  PictureQueue& operator=(const PictureQueue&) = delete;

  // Queues the pictures of `batch` (its ids that are plain decimal; the others are logged and
  // skipped). A batch with nothing to wait for is completed at once.
  void add(PictureDownloader::Batch* batch);
  // `batch` goes away: it waits for nothing any more. Its pictures are still fetched, but of the
  // queued pictures nobody waits for only the latest kMaxOrphans are kept.
  void forget(PictureDownloader::Batch* batch);
  // Ends every job now (see PictureDownloader::stopAll); returns when the worker has ended.
  void stop();

  // Jobs queued and in flight now, and whether the worker thread runs.
  struct Counts {
    int queued = 0;
    int inFlight = 0;
    bool working = false;
  };
  Counts counts() const;

 private:
  PictureQueue();

  // --- The worker's side (PictureQueueCurl.cpp, or PictureQueueNone.cpp without libcurl) ---
  // Starts the worker thread into worker_; false when no thread can run (then the caller ends
  // the queued jobs). Called with the lock held.
  bool startWorker();
  void runWorker();
  // The next queued job, now in flight; null when nothing is queued or stop was asked.
  std::shared_ptr<PictureJob> take();
  // The job is through: every batch waiting for it counts it.
  void finish(const std::shared_ptr<PictureJob>& job);
  bool stopping() const;
  // Called by the worker with nothing in flight: true, and the worker must end, when nothing is
  // queued or stop was asked. `wake` is forgotten in the same step.
  bool retire();
  // How add() and stop() wake the worker from its wait (set by the worker, under the lock).
  void setWake(std::function<void()> wake);

  // Counts `job` for its batches and forgets it; with the lock held.
  void finishLocked(const std::shared_ptr<PictureJob>& job);
  void finishAllQueuedLocked();

  mutable std::mutex mutex_;
  std::deque<std::shared_ptr<PictureJob>> queued_;
  std::map<std::string, std::shared_ptr<PictureJob>>
      jobs_;  // "<folder>/<uid>": queued and in flight
  std::thread worker_;
  bool working_ = false;
  bool stopping_ = false;
  std::function<void()> wake_;
};

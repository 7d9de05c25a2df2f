// The picture queue's worker in the builds without libcurl (the browser): no picture is fetched,
// and every job ends at once, so the screens go on with the pictures they have.
#include "engine/log.h"
#include "social/PictureQueue.h"

bool PictureQueue::startWorker() {
  static bool told = false;
  if (!told) {
    engine::log("PictureDownloader: this build downloads no pictures");
    told = true;
  }
  return false;  // the caller ends the queued jobs
}

void PictureQueue::runWorker() {}

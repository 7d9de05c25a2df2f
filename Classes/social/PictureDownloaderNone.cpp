// The download worker of the builds without libcurl (the browser): no picture is fetched, and a
// download completes at once, so the screens go on with the pictures they have.
#include <memory>

#include "engine/log.h"
#include "social/PictureDownloader.h"
#include "social/PictureJob.h"

bool PictureDownloader::startWorker(std::shared_ptr<Job> job) {
  static bool told = false;
  if (!told) {
    engine::log("PictureDownloader: this build downloads no pictures");
    told = true;
  }
  job->completed.store(true, std::memory_order_release);
  return true;
}

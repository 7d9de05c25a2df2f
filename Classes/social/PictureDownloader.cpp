/*
 * Prepares a download on the calling thread: it copies the ids, takes a snapshot of the current
 * settings, checks the host and hands the shared job to startWorker. The settings are one
 * process-wide object, and since each job has its own copy, a later setSettings does not reach a
 * running download.
 */
#include "social/PictureDownloader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/log.h"
#include "social/PictureJob.h"

namespace {

constexpr const char* kDefaultHost = "graph.facebook.com";

// A host setting is a name or address and an optional port: nothing that could add a user, a
// path or a query to the URL.
bool isPlainHost(const std::string& host) {
  if (host.empty() || host.size() > 255) return false;
  return std::all_of(host.begin(), host.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '.' || c == '-' || c == ':';
  });
}

std::string environmentOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  // A variable that is set but empty counts as unset and gives the fallback.
  return value && *value ? std::string(value) : fallback;
}

PictureDownloader::Settings& currentSettings() {
  // Filled on the first call only; a later change of the environment does not alter it.
  static PictureDownloader::Settings settings = PictureDownloader::defaultSettings();
  return settings;
}

}  // namespace

PictureDownloader::Settings PictureDownloader::defaultSettings() {
  Settings settings;
  settings.host = environmentOr("LUMIGRID_PICTURE_HOST", kDefaultHost);
  settings.caFile = environmentOr("LUMIGRID_CA_FILE", "");
  return settings;
}

const PictureDownloader::Settings& PictureDownloader::settings() { return currentSettings(); }

void PictureDownloader::setSettings(const Settings& settings) { currentSettings() = settings; }

bool PictureDownloader::isPlainDecimalId(const std::string& uid) {
  // Only the characters are checked and no number is made, so an id of 25 digits passes although
  // it exceeds 64 bits.
  return !uid.empty() && uid.size() <= 32 &&
         std::all_of(uid.begin(), uid.end(), [](char c) { return c >= '0' && c <= '9'; });
}

PictureDownloader* PictureDownloader::loadFacebookPicture(const char* directory,
                                                          const std::string* uids, int count) {
  auto job = std::make_shared<Job>();
  // Trailing slashes go because pathFor adds its own: "/a/b//" becomes "/a/b", while "/" alone
  // stays.
  job->directory = directory ? directory : "";
  while (job->directory.size() > 1 && job->directory.back() == '/') job->directory.pop_back();
  // A null list or a count of -1 gives 0, and a count of 250 gives 100.
  const int taken = uids ? std::clamp(count, 0, kMaxPictures) : 0;
  job->uids.assign(uids, uids + taken);
  job->settings = settings();
  if (!isPlainHost(job->settings.host)) {
    engine::log("PictureDownloader: the picture host \"%s\" is not a host name; nothing is fetched",
                job->settings.host.c_str());
    // The worker still starts on the emptied list and raises the flag, so a screen polling
    // completed() is not left waiting.
    job->uids.clear();
  }
  auto* downloader = new PictureDownloader();
  downloader->job_ = job;
  if (!startWorker(job)) {
    downloader->release();
    return nullptr;
  }
  downloader->autorelease();
  return downloader;
}

PictureDownloader::~PictureDownloader() = default;

bool PictureDownloader::completed() const {
  return job_ && job_->completed.load(std::memory_order_acquire);
}

const std::vector<std::string>& PictureDownloader::uids() const { return job_->uids; }

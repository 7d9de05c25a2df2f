// The download worker of the builds with libcurl: one detached thread per download.
#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "engine/log.h"
#include "social/PictureDownloader.h"
#include "social/PictureJob.h"

namespace {

// libcurl once per process, before the first handle of any thread.
void initCurlOnce() {
  // A local static is initialised exactly once, even when several threads arrive together; the
  // others wait until it is done.
  static const bool done = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)done;
}

// The file one transfer writes, with what it may still take.
struct Output {
  std::FILE* file = nullptr;
  // Starts at maxBytes and shrinks with each chunk written.
  long budget = 0;
};

std::string pathFor(const PictureDownloader::Job& job, const std::string& uid, const char* ext) {
  return job.directory + "/" + uid + ext;
}

void setTransferOptions(CURL* curl, const PictureDownloader::Settings& s, const std::string& url,
                        Output* output) {
  // One handle serves the whole list, so the options of the previous transfer are cleared first. A
  // reset keeps open connections, which the next picture from the same host can reuse.
  curl_easy_reset(curl);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, s.maxRedirects);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &PictureDownloader::write_bytes);
  // libcurl keeps only this pointer, so the Output must outlive curl_easy_perform; downloadOne
  // holds it on its stack across the call.
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, output);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!s.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, s.caFile.c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, s.connectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, s.totalTimeoutSeconds);
  // This stops a transfer whose size is announced as too large; when the server announces none,
  // the budget in write_bytes sets the limit.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.maxBytes));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: this is a thread
}

// Whether the transfer ended well on a JPEG URL: only then does its file replace the picture.
bool endedOnJpeg(CURL* curl, CURLcode result, const std::string& uid) {
  char* effective = nullptr;
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // No fail-on-error option is set, so a 404 page still ends with CURLE_OK; the status has to be
  // tested as well.
  if (result != CURLE_OK || status != 200) {
    engine::log("PictureDownloader: the picture of %s did not arrive: %s (HTTP %ld)", uid.c_str(),
                curl_easy_strerror(result), status);
    return false;
  }
  if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective) != CURLE_OK || !effective) {
    return false;
  }
  // After redirects this is the last URL fetched. The match may be anywhere in it, so one ending
  // in "a.jpg?x=1" counts too.
  return std::string(effective).find(".jpg") != std::string::npos;
}

void downloadOne(CURL* curl, const PictureDownloader::Job& job, const std::string& uid) {
  if (!PictureDownloader::isPlainDecimalId(uid)) {
    engine::log("PictureDownloader: \"%s\" is not a plain decimal user id; its picture is skipped",
                uid.c_str());
    return;
  }
  const std::string temporary = pathFor(job, uid, ".tmp");
  const std::string url = "https://" + job.settings.host + "/" + uid + "/picture";
  Output output{std::fopen(temporary.c_str(), "wb"), job.settings.maxBytes};
  if (!output.file) {
    engine::log("PictureDownloader: cannot write %s; the picture of %s is skipped",
                temporary.c_str(), uid.c_str());
    return;
  }
  setTransferOptions(curl, job.settings, url, &output);
  const CURLcode result = curl_easy_perform(curl);
  // Closing writes out the bytes still buffered and can fail in doing so, for instance on a full
  // disk. It therefore comes before the rename, and a failed close keeps the file from replacing
  // the picture.
  const bool written = std::fclose(output.file) == 0;
  if (written && endedOnJpeg(curl, result, uid)) {
    const std::string picture = pathFor(job, uid, ".jpg");
    if (std::rename(temporary.c_str(), picture.c_str()) != 0) {
      engine::log("PictureDownloader: cannot move %s to %s", temporary.c_str(), picture.c_str());
    }
  }
}

void threadMain(std::shared_ptr<PictureDownloader::Job> job) {
  if (CURL* curl = curl_easy_init()) {
    for (const std::string& uid : job->uids) downloadOne(curl, *job, uid);
    curl_easy_cleanup(curl);
  } else {
    engine::log("PictureDownloader: libcurl gave no handle; no picture is fetched");
  }
  // Reached with or without a handle and after skipped or failed pictures, so the flag means the
  // worker is finished, not that each picture arrived.
  job->completed.store(true, std::memory_order_release);
}

}  // namespace

bool PictureDownloader::startWorker(std::shared_ptr<Job> job) {
  // Runs on the starting thread before the worker exists, so the global set-up is done when
  // threadMain asks for its handle.
  initCurlOnce();
  try {
    std::thread(threadMain, std::move(job)).detach();
  } catch (const std::system_error& error) {
    // The std::thread constructor throws when the system cannot give a thread; the exception ends
    // here as false, on which loadFacebookPicture returns null.
    engine::log("PictureDownloader: cannot start the download thread: %s", error.what());
    return false;
  }
  return true;
}

std::size_t PictureDownloader::write_bytes(void* data, std::size_t size, std::size_t count,
                                           void* file) {
  auto* output = static_cast<Output*>(file);
  const std::size_t bytes = size * count;
  // A chunk that just fits is taken: with 1000 bytes left, a chunk of 1000 is written and leaves
  // 0, and the next non-empty one is refused.
  if (bytes > static_cast<std::size_t>(output->budget)) {
    return 0;  // too large: libcurl ends the transfer with a write error
  }
  output->budget -= static_cast<long>(bytes);
  // A short write returns less than libcurl delivered, which it treats as a write error;
  // endedOnJpeg then rejects the transfer.
  return std::fwrite(data, 1, bytes, output->file);
}

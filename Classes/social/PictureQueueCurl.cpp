// The picture queue's worker in the builds with libcurl: one thread driving at most kInFlight
// transfers through a multi handle, woken at once (curl_multi_wakeup) by new jobs and by stop().
#include <SDL_image.h>
#include <curl/curl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/log.h"
#include "social/PictureQueue.h"

namespace {

// libcurl once per process, before the first handle of any thread. It is never cleaned up: a
// worker may be ending while the process does.
void initCurlOnce() {
  static const bool done = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)done;
}

// One picture on its way: the job, its handle and the temporary file it writes, with what the
// file may still take.
struct Transfer {
  std::shared_ptr<PictureJob> job;
  CURL* curl = nullptr;
  std::FILE* file = nullptr;
  std::string temporary;
  long budget = 0;
};

std::size_t writeBytes(void* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (bytes > static_cast<std::size_t>(transfer->budget)) {
    return 0;  // too large: libcurl ends the transfer with a write error
  }
  transfer->budget -= static_cast<long>(bytes);
  return std::fwrite(data, 1, bytes, transfer->file);
}

void setTransferOptions(Transfer* t, const std::string& url) {
  const PictureDownloader::Settings& s = t->job->settings;
  CURL* curl = t->curl;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, s.maxRedirects);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &writeBytes);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, t);
  curl_easy_setopt(curl, CURLOPT_PRIVATE, t);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!s.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, s.caFile.c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, s.connectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, s.totalTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.maxBytes));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: this is a thread
  // A transfer abandoned by stopAll() must not wait for its host name lookup to end.
  curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);
}

// A new temporary file "<folder>/<uid>.XXXXXX.tmp" of this transfer alone.
bool openTemporary(Transfer* t) {
  std::string name = t->job->directory + "/" + t->job->uid + ".XXXXXX.tmp";
  const int fd = mkstemps(name.data(), 4);
  if (fd < 0) return false;
  t->file = fdopen(fd, "wb");
  if (!t->file) {
    close(fd);
    std::remove(name.c_str());
    return false;
  }
  t->temporary = name;
  return true;
}

// Closes the file, its bytes on the disk first, so that a rename never shows an empty picture
// after a crash of the machine. False when a write failed.
bool closeFile(Transfer* t) {
  const bool flushed = std::fflush(t->file) == 0 && fsync(fileno(t->file)) == 0;
  const bool closed = std::fclose(t->file) == 0;
  t->file = nullptr;
  return flushed && closed;
}

std::string readAll(const std::string& path) {
  std::string bytes;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[16384];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
      bytes.append(buffer, n);
    std::fclose(file);
  }
  return bytes;
}

// Whether the finished transfer brought a picture: HTTP 200 on a ".jpg" URL, and a whole JPEG.
bool broughtPicture(Transfer* t, CURLcode result) {
  const std::string& uid = t->job->uid;
  long status = 0;
  curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
  if (result != CURLE_OK || status != 200) {
    engine::log("PictureDownloader: the picture of %s did not arrive: %s (HTTP %ld)", uid.c_str(),
                curl_easy_strerror(result), status);
    return false;
  }
  char* effective = nullptr;
  if (curl_easy_getinfo(t->curl, CURLINFO_EFFECTIVE_URL, &effective) != CURLE_OK || !effective ||
      !PictureDownloader::isJpegUrl(effective)) {
    engine::log(
        "PictureDownloader: the picture of %s came from \"%.200s\", not a JPEG address; the "
        "older picture stays",
        uid.c_str(), effective ? effective : "");
    return false;
  }
  std::string why;
  if (!PictureDownloader::isWholeJpeg(readAll(t->temporary), &why)) {
    engine::log(
        "PictureDownloader: the picture of %s is no whole JPEG (%s); the older picture stays",
        uid.c_str(), why.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool PictureQueue::startWorker() {
  initCurlOnce();
  // The decoder's one-time set-up here, on the engine thread, rather than racing it on the worker.
  IMG_Init(IMG_INIT_JPG);
  try {
    worker_ = std::thread(&PictureQueue::runWorker, this);
  } catch (const std::system_error& error) {
    engine::log("PictureDownloader: cannot start the download thread: %s", error.what());
    return false;
  }
  return true;
}

void PictureQueue::runWorker() {
  CURLM* multi = curl_multi_init();
  if (!multi) {
    engine::log("PictureDownloader: libcurl gave no handle; no picture is fetched");
  } else {
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, static_cast<long>(kInFlight));
    setWake([multi] { curl_multi_wakeup(multi); });
  }
  std::vector<std::unique_ptr<Transfer>> transfers;
  // Ends a transfer: the picture replaced when it came whole, the temporary file gone.
  auto end = [&](Transfer* t, bool arrived, CURLcode result) {
    curl_multi_remove_handle(multi, t->curl);
    const bool written = closeFile(t);
    const std::string picture = t->job->directory + "/" + t->job->uid + ".jpg";
    bool moved = false;
    if (arrived && written && broughtPicture(t, result)) {
      moved = std::rename(t->temporary.c_str(), picture.c_str()) == 0;
      if (!moved)
        engine::log("PictureDownloader: cannot move %s to %s", t->temporary.c_str(),
                    picture.c_str());
    }
    if (!moved) std::remove(t->temporary.c_str());
    curl_easy_cleanup(t->curl);
    finish(t->job);
  };
  for (;;) {
    if (!multi) {
      while (std::shared_ptr<PictureJob> job = take()) finish(job);
    } else if (stopping()) {
      for (auto& t : transfers) end(t.get(), false, CURLE_ABORTED_BY_CALLBACK);
      transfers.clear();
    }
    while (multi && static_cast<int>(transfers.size()) < kInFlight) {
      std::shared_ptr<PictureJob> job = take();
      if (!job) break;
      auto t = std::make_unique<Transfer>();
      t->job = job;
      t->budget = job->settings.maxBytes;
      if (!openTemporary(t.get())) {
        engine::log("PictureDownloader: cannot write in %s; the picture of %s is skipped",
                    job->directory.c_str(), job->uid.c_str());
        finish(job);
        continue;
      }
      t->curl = curl_easy_init();
      if (!t->curl) {
        engine::log("PictureDownloader: libcurl gave no handle; the picture of %s is skipped",
                    job->uid.c_str());
        std::fclose(t->file);
        std::remove(t->temporary.c_str());
        finish(job);
        continue;
      }
      setTransferOptions(t.get(), "https://" + job->settings.host + "/" + job->uid + "/picture");
      curl_multi_add_handle(multi, t->curl);
      transfers.push_back(std::move(t));
    }
    if (transfers.empty()) {
      if (retire()) break;
      continue;
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* done = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&done));
      const CURLcode result = message->data.result;
      end(done, true, result);
      std::erase_if(transfers,
                    [done](const std::unique_ptr<Transfer>& t) { return t.get() == done; });
    }
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  if (multi) curl_multi_cleanup(multi);
}

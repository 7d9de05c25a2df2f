// Downloads friends' profile pictures in the background. loadFacebookPicture copies the writable
// folder and up to 100 user ids into a job and starts a detached worker thread, which fetches each
// user's picture over HTTPS with libcurl into "<folder>/<uid>.tmp" and renames it to
// "<folder>/<uid>.jpg" when the transfer succeeded and ended on a JPEG URL, then raises the job's
// completion flag. The screens poll completed() and then read the pictures
// (ZQFBUtil::FB_GetProfilePicture); a rename is atomic, so a ".jpg" is always whole.
//
// The worker shares nothing with the engine thread but the job, which the engine thread does not
// touch after the start, and its flag (written with release, read with acquire, so the files are
// complete on disk when the flag is seen). Releasing the downloader before its worker is done is
// fine: the worker holds the job and ends by itself.
//
// Outside input: a user id becomes part of a path or URL only when it is a plain decimal id; any
// other id is skipped with a log line. Only https is spoken, to the picture host of the settings,
// with peer and host verification; redirects are bounded and stay on https; every transfer has
// connect and total time limits and a size limit, so a hostile or hung server costs one picture.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/ref.h"

class PictureDownloader : public engine::Ref {
 public:
  static constexpr int kMaxPictures = 100;

  // Where and how pictures are fetched. The defaults are the platform's: the social network's
  // public API host and the TLS library's own certificate store. LUMIGRID_PICTURE_HOST and
  // LUMIGRID_CA_FILE in the environment, when set, replace the two defaults.
  struct Settings {
    std::string host;    // "name" or "name:port"; the URL is https://<host>/<uid>/picture
    std::string caFile;  // certificate authorities (PEM); empty: the platform's store
    long connectTimeoutSeconds = 10;
    long totalTimeoutSeconds = 30;
    long maxRedirects = 5;
    long maxBytes = 1024 * 1024;  // a larger picture is abandoned
  };
  static Settings defaultSettings();
  static const Settings& settings();
  // Used by downloads started afterwards.
  static void setSettings(const Settings& settings);

  // Starts fetching the pictures of the first min(count, 100) of `uids` into `directory`. Returns
  // the downloader auto-released, or null (logged) when no thread could be started.
  static PictureDownloader* loadFacebookPicture(const char* directory, const std::string* uids,
                                                int count);
  // Whether the worker has gone through the whole list.
  bool completed() const;
  // The ids the job took (at most 100, in order, as given).
  const std::vector<std::string>& uids() const;

  // Whether `uid` may be part of a path or URL: 1 to 32 digits 0-9, nothing else.
  static bool isPlainDecimalId(const std::string& uid);

  // libcurl's write callback: writes size x count bytes of `data` to the transfer's open file
  // (a picture over the size limit is cut off by writing nothing).
  static std::size_t write_bytes(void* data, std::size_t size, std::size_t count, void* file);

  ~PictureDownloader() override;

  struct Job;

 private:
  PictureDownloader() = default;
  // Starts the worker on `job` (PictureDownloaderCurl.cpp, or PictureDownloaderNone.cpp in a
  // build without libcurl); false (logged) when it cannot.
  static bool startWorker(std::shared_ptr<Job> job);

  std::shared_ptr<Job> job_;
};

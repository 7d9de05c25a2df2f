// Downloads friends' profile pictures in the background. loadFacebookPicture hands up to 100 user
// ids to the process's one PictureQueue, which fetches each user's picture over HTTPS with
// libcurl into a temporary file of its own ("<folder>/<uid>.<random>.tmp") and renames it to
// "<folder>/<uid>.jpg" only when the transfer succeeded, ended on a URL whose path is a ".jpg"
// and the file is a whole JPEG that decodes. The screens poll completed() and then read the
// pictures (ZQFBUtil::FB_GetProfilePicture); a rename is atomic, so a ".jpg" is always the old
// picture or a whole new one.
//
// A downloader is what one load asked for: the queue works one job per folder and id (a picture
// already queued or being fetched is not fetched twice; every downloader waiting for it counts
// it) with at most PictureQueue::kInFlight transfers at a time on one thread. A released
// downloader's pictures are still fetched (the latest 100 nobody waits for). stopAll() ends every
// transfer at once (the game calls it when it goes to the background and when it ends), so no
// download work outlives the objects it writes to, whatever the network does.
//
// Outside input: a user id becomes part of a path or URL only when it is a plain decimal id; any
// other id is skipped with a log line. Only https is spoken, to the picture host of the settings,
// with peer and host verification; redirects are bounded and stay on https; every transfer has
// connect and total time limits and a size limit, so a hostile or hung server costs one picture.
#pragma once

#include <atomic>
#include <cstddef>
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
    std::string host;    // "name", "name:port", "[IPv6]" or "[IPv6]:port"; the URL is
                         // https://<host>/<uid>/picture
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
  // the downloader auto-released.
  static PictureDownloader* loadFacebookPicture(const char* directory, const std::string* uids,
                                                int count);
  // Whether every picture of the list is through (fetched, failed, skipped or stopped).
  bool completed() const;
  // The ids the job took (at most 100, in order, as given).
  const std::vector<std::string>& uids() const;
  const std::string& directory() const { return batch_.directory; }

  // Ends every download now, from the engine thread: transfers in flight are abandoned (their
  // temporary files removed, the older pictures kept), queued pictures are dropped, every
  // downloader is completed, and the download thread has ended when this returns. Loads asked
  // for afterwards start afresh.
  static void stopAll();

  // Whether `uid` may be part of a path or URL: 1 to 32 digits 0-9, nothing else.
  static bool isPlainDecimalId(const std::string& uid);
  // Whether `host` names a host and nothing else: a name or IPv4 address of letters, digits, '.'
  // and '-', or an IPv6 address in brackets, each with an optional port (1 to 65535). When not,
  // *why (when given) says what is wrong.
  static bool isPlainHost(const std::string& host, std::string* why = nullptr);
  // Whether the path of `url` (without its query and fragment) names a ".jpg" file.
  static bool isJpegUrl(const std::string& url);
  // Whether `bytes` are one whole JPEG picture that decodes, no larger than a texture may be.
  // When not, *why (when given) says what is wrong.
  static bool isWholeJpeg(const std::string& bytes, std::string* why = nullptr);

  ~PictureDownloader() override;

  // What the queue keeps of one downloader (PictureQueue.h): the pictures it still waits for,
  // counted under the queue's lock, and its completion flag (written with release, read with
  // acquire, so the files are on disk when the flag is seen).
  struct Batch {
    std::vector<std::string> uids;
    std::string directory;
    Settings settings;
    int waiting = 0;
    std::atomic<bool> completed{false};
  };

 private:
  PictureDownloader() = default;

  Batch batch_;
};

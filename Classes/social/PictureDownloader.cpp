/*
 * Checks the ids, hosts, URLs and bytes of a picture download and ties each downloader to the
 * shared queue. A load copies the folder, the ids and the current settings into its batch, then
 * gives the queue a pointer to that batch, or marks it completed at once when the host is refused.
 * From then on the two sides meet in the batch: its completion flag is polled through completed(),
 * and the destructor takes the batch out of the queue before its memory goes.
 */
#include "social/PictureDownloader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstdlib>

#include "engine/log.h"
#include "engine/texture.h"
#include "social/PictureQueue.h"

namespace {

constexpr const char* kDefaultHost = "graph.facebook.com";

// A variable that is set but empty counts as unset.
std::string environmentOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : fallback;
}

// Built on the first call, so the environment is read once; later changes to it are not seen.
PictureDownloader::Settings& currentSettings() {
  static PictureDownloader::Settings settings = PictureDownloader::defaultSettings();
  return settings;
}

bool fail(std::string* why, const char* text) {
  if (why) *why = text;
  return false;
}

// The emptiness test is needed because all_of is true for an empty range.
bool isDigits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ":<port>" or nothing.
bool isPortPart(const std::string& rest, std::string* why) {
  if (rest.empty()) return true;
  const std::string port = rest.substr(1);
  // The digit and length tests come first so that stoi can neither throw nor overflow: ":" and
  // ":123456" stop there, ":99999" fails the range, ":443" passes.
  if (rest[0] != ':' || !isDigits(port) || port.size() > 5 || std::stoi(port) < 1 ||
      std::stoi(port) > 65535) {
    return fail(why, "the port is not a number from 1 to 65535");
  }
  return true;
}

bool isHostNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-';
}

// The size of the frame in a JPEG's start-of-frame segment; false when no such segment comes
// before the picture data or the markers are not a JPEG's.
bool jpegFrameSize(const std::string& bytes, int* width, int* height) {
  // char may be signed, and 0xFF would then compare as -1.
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  // Skips the two-byte start marker, which isWholeJpeg has already checked.
  std::size_t i = 2;
  while (i + 4 <= bytes.size()) {
    if (at(i) != 0xFF) return false;
    const unsigned marker = at(i + 1);
    if (marker == 0xFF) {  // a fill byte
      ++i;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a length
      i += 2;
      continue;
    }
    // Big-endian, and it counts its own two bytes but not the marker: 00 10 is 16, so the next
    // marker lies 18 bytes on.
    const std::size_t length = (at(i + 2) << 8) | at(i + 3);
    // C4, C8 and CC lie in the range but start no frame.
    const bool startOfFrame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      // The size fields end at i + 8; a length of 7 covers itself, the precision byte, the height
      // and the width.
      if (length < 7 || i + 9 > bytes.size()) return false;
      *height = (at(i + 5) << 8) | at(i + 6);
      *width = (at(i + 7) << 8) | at(i + 8);
      return true;
    }
    if (marker == 0xDA || length < 2) return false;  // picture data before any frame
    i += 2 + length;
  }
  return false;
}

}  // namespace

PictureDownloader::Settings PictureDownloader::defaultSettings() {
  Settings settings;
  settings.host = environmentOr("LUMIGRID_PICTURE_HOST", kDefaultHost);
  settings.caFile = environmentOr("LUMIGRID_CA_FILE", "");
  return settings;
}

const PictureDownloader::Settings& PictureDownloader::settings() {
  return currentSettings();
}

void PictureDownloader::setSettings(const Settings& settings) {
  currentSettings() = settings;
}

bool PictureDownloader::isPlainDecimalId(const std::string& uid) {
  return uid.size() <= 32 && isDigits(uid);
}

bool PictureDownloader::isPlainHost(const std::string& host, std::string* why) {
  if (host.empty() || host.size() > 255) return fail(why, "it is empty or longer than 255 bytes");
  if (host[0] == '[') {
    const std::size_t close = host.find(']');
    in6_addr address;
    // "[::1]:443" gives "::1" here and leaves ":443" for the port check. Without a closing bracket
    // this is empty, so the function returns before close + 1 is used.
    const std::string inside = close == std::string::npos ? "" : host.substr(1, close - 1);
    if (inside.empty() || inet_pton(AF_INET6, inside.c_str(), &address) != 1) {
      return fail(why, "the brackets hold no IPv6 address");
    }
    return isPortPart(host.substr(close + 1), why);
  }
  const std::size_t colon = host.find(':');
  if (colon != std::string::npos && host.find(':', colon + 1) != std::string::npos) {
    return fail(why, "an IPv6 address is written in brackets, as [::1] or [::1]:443");
  }
  const std::string name = host.substr(0, colon);
  if (name.empty() || !std::all_of(name.begin(), name.end(), isHostNameChar)) {
    return fail(why, "a host name has only letters, digits, '.' and '-'");
  }
  return isPortPart(colon == std::string::npos ? "" : host.substr(colon), why);
}

bool PictureDownloader::isJpegUrl(const std::string& url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  // A '?' or '#' found before any '/' means the URL has no path.
  const std::size_t pathStart = url.find_first_of("/?#", scheme + 3);
  if (pathStart == std::string::npos || url[pathStart] != '/') return false;
  // npos is the largest size_t, so min turns "not found" into the end of the URL.
  const std::size_t pathEnd = std::min(url.find_first_of("?#", pathStart), url.size());
  const std::string path = url.substr(pathStart, pathEnd - pathStart);
  const std::string file = path.substr(path.rfind('/') + 1);  // a name before the ending, too
  return file.size() > 4 && file.compare(file.size() - 4, 4, ".jpg") == 0;
}

bool PictureDownloader::isWholeJpeg(const std::string& bytes, std::string* why) {
  // The minimum of four bytes also keeps size() - 2 valid in the end marker test.
  const bool starts = bytes.size() >= 4 && bytes.compare(0, 3, "\xFF\xD8\xFF") == 0;
  if (!starts) return fail(why, "it does not start as a JPEG");
  int width = 0, height = 0;
  if (!jpegFrameSize(bytes, &width, &height)) return fail(why, "it has no frame before its data");
  // Checked before decoding: a small file may announce a frame of gigabytes.
  if (width <= 0 || height <= 0 || width > engine::Texture::maxSide() ||
      height > engine::Texture::maxSide()) {
    return fail(why, "its frame is empty or larger than a texture may be");
  }
  // A decoder fills a cut-off picture with grey; a whole one ends with its end marker.
  if (bytes.compare(bytes.size() - 2, 2, "\xFF\xD9") != 0) return fail(why, "it is cut off");
  // SDL reads the caller's bytes in place, and the JPEG loader leaves the source open, so it is
  // closed here whether or not decoding worked.
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* surface = source ? IMG_LoadJPG_RW(source) : nullptr;
  if (source) SDL_RWclose(source);
  if (!surface) return fail(why, "it does not decode");
  SDL_FreeSurface(surface);
  return true;
}

PictureDownloader* PictureDownloader::loadFacebookPicture(const char* directory,
                                                          const std::string* uids, int count) {
  auto* downloader = new PictureDownloader();
  Batch& batch = downloader->batch_;
  batch.directory = directory ? directory : "";
  while (batch.directory.size() > 1 && batch.directory.back() == '/') batch.directory.pop_back();
  // A count of -3 takes none and 250 takes 100; null uids take none, which makes the assign below
  // an empty range.
  const int taken = uids ? std::clamp(count, 0, kMaxPictures) : 0;
  batch.uids.assign(uids, uids + taken);
  // A copy, so a later setSettings does not alter this load.
  batch.settings = settings();
  std::string why;
  if (!isPlainHost(batch.settings.host, &why)) {
    engine::log(
        "PictureDownloader: the picture host \"%.255s\" is not a host name (%s); nothing is "
        "fetched",
        batch.settings.host.c_str(), why.c_str());
    // The queue never sees this batch, so without this store a screen polling completed() would
    // wait forever.
    batch.completed.store(true, std::memory_order_release);
  } else {
    PictureQueue::shared().add(&batch);
  }
  downloader->autorelease();
  return downloader;
}

// Waits for the queue's lock, so the queue is not counting on this batch while it goes away. A
// batch that was never added is simply not found.
PictureDownloader::~PictureDownloader() {
  PictureQueue::shared().forget(&batch_);
}

bool PictureDownloader::completed() const {
  return batch_.completed.load(std::memory_order_acquire);
}

const std::vector<std::string>& PictureDownloader::uids() const {
  return batch_.uids;
}

void PictureDownloader::stopAll() {
  PictureQueue::shared().stop();
}

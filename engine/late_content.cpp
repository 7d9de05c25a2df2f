/*
 * Keeps the list of files still to come, keyed by their name relative to the search paths. expect
 * adds an entry, the queries read it, and arrived removes it and then tells the texture cache and
 * the audio engine.
 */
#include "engine/late_content.h"

#include "engine/audio_engine.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"

namespace engine {

LateContent& LateContent::shared() {
  static LateContent content;
  return content;
}

void LateContent::expect(const std::string& name, int width, int height) {
  // The size comes from the site's list: a picture no texture may hold is refused here, before
  // anything is made for it (a stand-in of that size would not fit in memory).
  const int most = Texture::maxSide();
  // 0 x 0 passes as a file that is no picture, while a size with just one zero side is refused.
  if (name.empty() || width < 0 || height < 0 || (width == 0) != (height == 0) || width > most || height > most) {
    log("LateContent: \"%s\" expected with a bad size %d x %d; ignored", name.c_str(), width, height);
    return;
  }
  if (FileUtils::sharedFileUtils()->isFileExist(name)) {
    log("LateContent: \"%s\" is already there; not expected", name.c_str());
    return;
  }
  expected_[keyOf(name)] = {width, height};
}

std::string LateContent::keyOf(const std::string& name) {
  for (const std::string& path : FileUtils::sharedFileUtils()->getSearchPaths()) {
    // With a search path "res/", "res/a.png" becomes "a.png"; the first path that matches wins.
    if (name.size() > path.size() && name.compare(0, path.size(), path) == 0) return name.substr(path.size());
  }
  return name;
}

bool LateContent::isExpected(const std::string& name) const {
  return !expected_.empty() && expected_.count(keyOf(name)) != 0;
}

bool LateContent::pictureSize(const std::string& name, int& width, int& height) const {
  if (expected_.empty()) return false;
  auto it = expected_.find(keyOf(name));
  // Zero width marks an expected file that is no picture; width and height are then left
  // untouched.
  if (it == expected_.end() || it->second.width == 0) return false;
  width = it->second.width;
  height = it->second.height;
  return true;
}

void LateContent::arrived(const std::string& name) {
  // Erased before the notifications, so the name no longer counts as expected while the cache and
  // the audio engine handle it.
  if (expected_.erase(keyOf(name)) == 0) {
    log("LateContent: \"%s\" arrived but was not expected; ignored", name.c_str());
    return;
  }
  TextureCache::sharedTextureCache()->fileArrived(keyOf(name));
  AudioEngine::sharedEngine()->fileArrived(keyOf(name));
}

}  // namespace engine

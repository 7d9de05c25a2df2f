#include "desktop/screenshot.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/sdl_renderer.h"

namespace host {

Screenshotter::Screenshotter(engine::SdlRenderer* renderer, std::string lastFile, int64_t every,
                             std::string everyDir, std::optional<int64_t> lastFrame)
    : renderer_(renderer),
      lastFile_(std::move(lastFile)),
      every_(every),
      everyDir_(std::move(everyDir)),
      lastFrame_(lastFrame) {}

bool Screenshotter::save(const engine::PixelImage& image, const std::string& path) {
  if (!image.savePng(path)) {  // logged
    ++failed_;
    return false;
  }
  ++written_;
  return true;
}

void Screenshotter::afterFrame(int64_t frame, bool drawn) {
  const bool periodic = every_ > 0 && (frame + 1) % every_ == 0 && prepareDir();
  const bool last = !lastFile_.empty() && lastFrame_ && frame == *lastFrame_;
  if (!periodic && !last) return;
  if (!drawn) engine::Director::sharedDirector()->drawScene();
  engine::PixelImage image = renderer_->readPixels();
  if (periodic) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(frame + 1));
    save(image, (std::filesystem::path(everyDir_) / name).string());
  }
  if (last) {
    lastDone_ = true;  // written or logged: not tried again at the end
    save(image, lastFile_);
  }
}

// The folder of the periodic shots, made on first use. One that cannot be made is logged once and
// ends the periodic shots (each would fail the same way).
bool Screenshotter::prepareDir() {
  if (dirState_ == DirState::Unknown) {
    std::error_code ec;
    std::filesystem::create_directories(everyDir_, ec);
    if (ec) {
      engine::log("lumigrid: cannot create the screenshot folder %s: %s; no screenshots every %lld frames",
                  everyDir_.c_str(), ec.message().c_str(), static_cast<long long>(every_));
      ++failed_;
    }
    dirState_ = ec ? DirState::Unusable : DirState::Ready;
  }
  return dirState_ == DirState::Ready;
}

void Screenshotter::finish() {
  if (lastFile_.empty() || lastDone_) return;
  lastDone_ = true;
  engine::Director::sharedDirector()->drawScene();
  save(renderer_->readPixels(), lastFile_);
}

}  // namespace host

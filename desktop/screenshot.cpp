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
  if (!image.savePng(path)) return false;  // logged
  ++written_;
  return true;
}

void Screenshotter::afterFrame(int64_t frame) {
  const bool periodic = every_ > 0 && (frame + 1) % every_ == 0;
  const bool last = !lastFile_.empty() && lastFrame_ && frame == *lastFrame_;
  if (!periodic && !last) return;
  engine::PixelImage image = renderer_->readPixels();
  if (periodic) {
    if (!dirReady_) {
      std::error_code ec;
      std::filesystem::create_directories(everyDir_, ec);
      if (ec) engine::log("lumigrid: cannot create the screenshot folder %s: %s", everyDir_.c_str(), ec.message().c_str());
      dirReady_ = true;
    }
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(frame + 1));
    save(image, (std::filesystem::path(everyDir_) / name).string());
  }
  if (last) lastWritten_ = save(image, lastFile_) || lastWritten_;
}

void Screenshotter::finish() {
  if (lastFile_.empty() || lastWritten_) return;
  engine::Director::sharedDirector()->drawScene();
  lastWritten_ = save(renderer_->readPixels(), lastFile_);
}

}  // namespace host

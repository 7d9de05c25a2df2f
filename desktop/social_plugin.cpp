/*
 * Holds the circle in an optional and lends its address to JavaHost and to a per-frame hook, so
 * the plug-in has to outlive the session's frames. attach() loads the file itself if openFiles()
 * has not run, and both finishRun() and the destructor withdraw the host.
 */
#include "desktop/social_plugin.h"

#include "desktop/host_session.h"
#include "engine/log.h"

namespace host {

SocialPlugin::~SocialPlugin() {
  // The address is compared first, so that a different host installed since then stays in place.
  if (circle_ && JavaHost::installed() == &*circle_) JavaHost::install(nullptr);
}

std::vector<OptionSpec> SocialPlugin::options() const {
  return {{kOption, 1, "FILE",
           "answer the game's social calls from the circle described in FILE (friends, scores, "
           "requests; see docs/social-circle.md), a few frames later as a network would"}};
}

std::string SocialPlugin::openFiles(const HostOptions& options) {
  // Set before the option is looked up, so attach() does not repeat the work even when the option
  // is absent.
  opened_ = true;
  const auto it = options.extra.find(kOption);
  if (it == options.extra.end() || it->second.empty()) return "";
  std::string error;
  circle_ = SocialCircle::load(it->second.front(), error);
  return circle_ ? "" : std::string(kOption) + " " + error;
}

bool SocialPlugin::attach(HostSession& session) {
  if (!opened_) {
    if (std::string error = openFiles(session.options()); !error.empty()) {
      engine::log("lumigrid: %s", error.c_str());
      return false;
    }
  }
  if (!circle_) return true;
  JavaHost::install(&*circle_);
  SocialCircle* circle = &*circle_;
  // The answers run the game's own code (a scores load, its pictures): timed with the frame.
  session.addGameWorkHook([circle](int64_t frame) { circle->afterFrame(frame); });
  return true;
}

void SocialPlugin::finishRun(HostSession&) {
  if (circle_ && JavaHost::installed() == &*circle_) JavaHost::install(nullptr);
}

}  // namespace host

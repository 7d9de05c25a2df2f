/*
 * Serves the game's social calls for one run: attach loads the circle, installs it as the Java
 * host and hooks it to the frames, and finishRun or the destructor takes it out.
 */
#include "desktop/social_plugin.h"

#include "desktop/host_session.h"
#include "engine/log.h"

namespace host {

SocialPlugin::~SocialPlugin() {
  // A different host installed since attach stays in place.
  if (circle_ && JavaHost::installed() == &*circle_) JavaHost::install(nullptr);
}

std::vector<OptionSpec> SocialPlugin::options() const {
  return {{kOption, 1, "FILE",
           "answer the game's social calls from the circle described in FILE (friends, scores, "
           "requests; see docs/social-circle.md), a few frames later as a network would"}};
}

bool SocialPlugin::attach(HostSession& session) {
  const auto it = session.options().extra.find(kOption);
  if (it == session.options().extra.end() || it->second.empty()) return true;
  std::string error;
  circle_ = SocialCircle::load(it->second.front(), error);
  if (!circle_) {
    engine::log("lumigrid: --social %s", error.c_str());
    return false;
  }
  JavaHost::install(&*circle_);
  SocialCircle* circle = &*circle_;
  // The hook holds a bare pointer into circle_, so the plug-in must outlive the session's last
  // frame.
  session.addFrameHook([circle](int64_t frame) { circle->afterFrame(frame); });
  return true;
}

void SocialPlugin::finishRun(HostSession&) {
  if (circle_ && JavaHost::installed() == &*circle_) JavaHost::install(nullptr);
}

}  // namespace host

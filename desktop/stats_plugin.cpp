/*
 * Prints the session's frame statistics at the end of a run that asked for them. attach() notes
 * the option and fills an empty renderer slot so that drawing is counted, finishRun() prints, and
 * the destructor empties the slot again.
 */
#include "desktop/stats_plugin.h"

#include "desktop/host_session.h"
#include "engine/director.h"

namespace host {

StatsPlugin::~StatsPlugin() {
  engine::Director* director = engine::Director::sharedDirector();
  // The director was given a bare pointer, which must go before counting_ is freed.
  if (counting_ && director->getRenderer() == counting_.get()) director->setRenderer(nullptr);
}

std::vector<OptionSpec> StatsPlugin::options() const {
  return {{kOption, 0, "",
           "at the end, print the frame time (p50, p99, max), the update, draw and after-frame "
           "time, the submissions and sprites per frame and the peak memory (F3 shows them in the window)"}};
}

bool StatsPlugin::attach(HostSession& session) {
  wanted_ = session.options().extra.count(kOption) != 0;
  if (!wanted_) return true;
  engine::Director* director = engine::Director::sharedDirector();
  // A renderer that is already set stays, and counting_ remains null.
  if (director->getRenderer() == nullptr) {
    counting_ = std::make_unique<engine::NullRenderer>();
    director->setRenderer(counting_.get());
  }
  return true;
}

void StatsPlugin::finishRun(HostSession& session) {
  if (!wanted_) return;
  out_ << "lumigrid statistics\n" << session.statistics().summary().text();
  out_.flush();
}

}  // namespace host

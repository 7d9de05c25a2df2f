/*
 * Builds the list of plug-ins and hands their ownership to the caller. The order of the lines
 * matters, because plug-ins are attached in list order and a later one may rely on what an earlier
 * one set up.
 */
#include "desktop/host_plugin.h"

#include "desktop/autoplay_plugin.h"
#include "desktop/display_plugin.h"
#include "desktop/game_plugin.h"
#include "desktop/pad_plugin.h"
#include "desktop/social_plugin.h"
#include "desktop/record_plugin.h"
#include "desktop/stats_plugin.h"

namespace host {

std::vector<std::unique_ptr<HostPlugin>> makeHostPlugins(std::ostream& out) {
  std::vector<std::unique_ptr<HostPlugin>> plugins;
  // One line per plug-in: plugins.push_back(std::make_unique<SomePlugin>());
  plugins.push_back(std::make_unique<DisplayPlugin>());
  plugins.push_back(std::make_unique<GamePlugin>());  // after the display: launch reads its frame
  plugins.push_back(std::make_unique<AutoplayPlugin>());
  plugins.push_back(std::make_unique<PadPlugin>());
  plugins.push_back(std::make_unique<SocialPlugin>());
  plugins.push_back(std::make_unique<RecordPlugin>());
  // The one plug-in here that is given the program's output stream.
  plugins.push_back(std::make_unique<StatsPlugin>(out));
  return plugins;
}

}  // namespace host

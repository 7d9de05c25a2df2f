#include "desktop/game_plugin.h"

#include "AppDelegate.h"

namespace host {

GamePlugin::GamePlugin() = default;
GamePlugin::~GamePlugin() = default;

bool GamePlugin::attach(HostSession&) {
  if (!app_) app_ = std::make_unique<AppDelegate>();
  return true;
}

}  // namespace host

// The plug-in that puts the game into the host: it owns the game's application delegate, so the
// session's launch runs the game's launch handler (design resolution, then the loading scene) and
// the session's background, foreground and quit events reach the game's handlers, as a phone's
// life-cycle events do. A --scene run launches the game too and then replaces its first scene.
#pragma once

#include <memory>

#include "desktop/host_plugin.h"

class AppDelegate;

namespace host {

class GamePlugin : public HostPlugin {
 public:
  GamePlugin();
  ~GamePlugin() override;
  // The content folder (--resources) must exist and hold the documents the game starts with.
  std::string checkOptions(const HostOptions& options) const override;
  // Makes the game's delegate; the session finds it through Application::sharedApplication().
  bool attach(HostSession& session) override;

 private:
  std::unique_ptr<AppDelegate> app_;
};

}  // namespace host

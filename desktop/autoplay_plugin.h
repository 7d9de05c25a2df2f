// The plug-in that adds --autoplay: a bot (AutoplayBot) that plays the game after every frame,
// headless or in a window. Without the option the plug-in does nothing.
#pragma once

#include <memory>

#include "desktop/autoplay_bot.h"
#include "desktop/host_plugin.h"

namespace host {

class AutoplayPlugin : public HostPlugin {
 public:
  static constexpr const char* kOption = "--autoplay";
  static constexpr const char* kKeysOption = "--autoplay-keys";
  static constexpr const char* kPadOption = "--autoplay-pad";

  std::vector<OptionSpec> options() const override;
  bool attach(HostSession& session) override;
  // Logs what the bot did.
  void finishRun(HostSession& session) override;

  // The bot of this run, or null without --autoplay.
  const AutoplayBot* bot() const { return bot_.get(); }

 private:
  std::unique_ptr<AutoplayBot> bot_;
};

}  // namespace host

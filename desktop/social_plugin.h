// The plug-in that adds --social FILE: the desktop's social circle (SocialCircle) installed as
// the game's Java host for the run, answering after every frame. Without the option there is no
// host and so no session, as on any desktop run.
#pragma once

#include <memory>
#include <optional>

#include "desktop/host_plugin.h"
#include "desktop/social_circle.h"

namespace host {

class SocialPlugin : public HostPlugin {
 public:
  static constexpr const char* kOption = "--social";

  ~SocialPlugin() override;
  std::vector<OptionSpec> options() const override;
  // Reads the circle file; a file that cannot be read or is not a circle stops the host.
  std::string openFiles(const HostOptions& options) override;
  // Installs the circle read by openFiles.
  bool attach(HostSession& session) override;
  void finishRun(HostSession& session) override;

  // The circle of this run, or null without --social.
  SocialCircle* circle() { return circle_ ? &*circle_ : nullptr; }

 private:
  bool opened_ = false;  // openFiles has run
  std::optional<SocialCircle> circle_;
};

}  // namespace host

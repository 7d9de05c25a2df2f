/*
 * Reads the autoplay options in attach, which builds at most one bot and hangs it on the session's
 * frame hook; the bot then runs once per frame until finishRun logs its summary.
 */
#include "desktop/autoplay_plugin.h"

#include "desktop/host_session.h"
#include "engine/log.h"

namespace host {

std::vector<OptionSpec> AutoplayPlugin::options() const {
  return {{kOption, 0, "",
           "let a bot play: it taps the playable group the board finds, fires the laser when "
           "charged and presses the button that goes on in every dialog (same game every time "
           "with --seed)"},
          {kKeysOption, 0, "",
           "let the bot play with the keyboard alone (Tab and Enter, the arrows and Space, L), "
           "logging each key as an input-script line \"autoplay: script: ...\""},
          {kPadOption, 0, "",
           "let the bot play with a game controller alone (the D-pad and A, X for the laser), "
           "through a virtual controller, logging each button as an input-script line"}};
}

bool AutoplayPlugin::attach(HostSession& session) {
  const std::map<std::string, std::vector<std::string>>& extra = session.options().extra;
  AutoplayBot::Play play = AutoplayBot::Play::Touch;
  if (extra.count(kKeysOption) != 0) play = AutoplayBot::Play::Keys;
  // Tested last, so the controller wins when both the keys and pad options are given.
  if (extra.count(kPadOption) != 0) play = AutoplayBot::Play::Pad;
  // The keys or pad option starts a bot by itself, without kOption; returning true with no bot
  // lets the run go on, since runHost stops on false.
  if (extra.count(kOption) == 0 && play == AutoplayBot::Play::Touch) return true;
  bot_ = std::make_unique<AutoplayBot>(session, play);
  AutoplayBot* bot = bot_.get();
  // The hook holds a plain pointer, so this plug-in must outlive the session's frames; runHost
  // declares its plug-ins before the session, which is therefore destroyed first.
  session.addFrameHook([bot](int64_t frame) { bot->afterFrame(frame); });
  return true;
}

void AutoplayPlugin::finishRun(HostSession& session) {
  (void)session;
  if (bot_) engine::log("%s", bot_->summary().c_str());
}

}  // namespace host

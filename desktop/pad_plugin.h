// The plug-in of game controllers: in a window, every controller SDL has a mapping for, plugged
// in before the start or while the game runs, plays the game through PadKeys; an input script
// with `pad` or `axis` lines, and the bot's --autoplay-pad, play through an SDL virtual
// controller attached at the start, so they take the same path through SDL as a real device.
// Headless runs hear no real controller (a run must repeat wherever it runs).
//
// What reached the game from a controller is reported to the session's event hooks as `pad` and
// `axis` lines (--record writes them); a controller pulled out while the game takes input pauses
// the game with its settings, as the P key does, and that is reported as P's key lines.
#pragma once

#include <memory>

#include "desktop/host_plugin.h"
#include "desktop/input_script.h"
#include "desktop/pad_keys.h"
#include "desktop/virtual_pad.h"

namespace host {

class PadPlugin : public HostPlugin, public PadKeys::Sink {
 public:
  ~PadPlugin() override;
  bool attach(HostSession& session) override;
  void finishRun(HostSession& session) override;

  // The open controllers (tests).
  int controllers() const { return keys_ ? keys_->openCount() : 0; }

 private:
  void padKey(engine::KeyCode key, bool down) override;
  void padBack() override;
  void padPulled() override;
  void padChanged(const PadKeys::Change& change) override;
  bool accepting() const override;
  void drive(const ScriptEvent& event);
  void beforeFrame();
  void shutDown();

  HostSession* session_ = nullptr;
  std::unique_ptr<PadKeys> keys_;
  std::unique_ptr<VirtualPad> virtual_;
  bool wasAccepting_ = true;
  bool subsystemStarted_ = false;
};

}  // namespace host

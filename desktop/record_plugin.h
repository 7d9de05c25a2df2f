// The plug-in that adds --record FILE: every event the game receives in the run (mouse and keys
// of the window, a script's events, the bot's taps) is written to FILE as an input script,
// headed by the seed and the design of the run, so that
//   lumigrid --headless --input FILE --data-dir D
// replays the run exactly when D starts as the recorded run's data folder did: the same store at
// the end and the same last frame. Lines are written as they happen, so a run that is killed
// leaves its recording up to that moment.
#pragma once

#include <fstream>
#include <string>

#include "desktop/host_plugin.h"
#include "desktop/input_script.h"

namespace host {

class RecordPlugin : public HostPlugin {
 public:
  static constexpr const char* kOption = "--record";

  std::vector<OptionSpec> options() const override;
  // Opens the file (a file that cannot be written stops the host with status 2).
  std::string openFiles(const HostOptions& options) override;
  bool attach(HostSession& session) override;
  void finishRun(HostSession& session) override;
  // False when the recording could not be written completely (logged).
  bool runSucceeded() const override { return !failed_; }

 private:
  void writeHeader();
  void write(const std::string& text);

  bool opened_ = false;  // openFiles has run
  HostSession* session_ = nullptr;  // not owned; set while attached
  std::string path_;
  std::ofstream out_;
  bool headerWritten_ = false;
  bool failed_ = false;
  size_t storedKeys_ = 0;  // in the store when the run started
};

}  // namespace host

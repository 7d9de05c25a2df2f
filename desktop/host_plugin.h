// An optional part of the host (the window, screenshots): it adds options, is attached to the
// session before the first frame, and may drive window runs. The list of plug-ins is the table in
// host_plugins.cpp; adding one is one line there.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "desktop/host_options.h"
#include "desktop/host_runner.h"

namespace host {

class HostSession;

class HostPlugin {
 public:
  virtual ~HostPlugin() = default;
  // Options this plug-in understands; their values are in HostOptions::extra by name.
  virtual std::vector<OptionSpec> options() const { return {}; }
  // Checks this plug-in's options (and any the plug-in depends on) before anything runs: returns
  // what is wrong, for the user, or an empty text. The host then exits with status 2.
  virtual std::string checkOptions(const HostOptions& options) const {
    (void)options;
    return "";
  }
  // Reads or opens the files this plug-in's options name, after every plug-in's checkOptions and
  // before the data folder is set up, so that a file that cannot be used leaves the data folder
  // untouched: returns what is wrong, for the user, or an empty text (the host then exits with
  // status 2). A plug-in whose attach() finds this not done (a test attaching it directly) does it
  // there.
  virtual std::string openFiles(const HostOptions& options) {
    (void)options;
    return "";
  }
  // Called after HostSession::setUp() (writable folder, resources, seed, store) and before the
  // game is launched, headless or not: set the frame size, install a renderer, add frame hooks.
  // Return false after logging why to stop the host with status 2.
  virtual bool attach(HostSession& session) {
    (void)session;
    return true;
  }
  // The runner of runs without --headless, or null when this plug-in has none.
  virtual std::unique_ptr<HostRunner> windowRunner() { return nullptr; }
  // Called when the run has ended (the runner returned), while the scene still stands.
  virtual void finishRun(HostSession& session) { (void)session; }
  // After finishRun: false when something the run was asked for could not be made (a screenshot
  // that could not be written), already logged. The host then exits with status 1.
  virtual bool runSucceeded() const { return true; }
};

// Every plug-in of this build, in the order they are attached. `out` is the program's standard
// output, for plug-ins that report there.
std::vector<std::unique_ptr<HostPlugin>> makeHostPlugins(std::ostream& out);

}  // namespace host

/*
 * Writes the run's events to the recording as they come: openFiles opens the file, attach hooks
 * the session, and each event goes through write, which puts the header first if it is still due.
 * Without the option the file stays closed, no hook is added and session_ stays null, so finishRun
 * does nothing.
 */
#include "desktop/record_plugin.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "desktop/host_session.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/user_store.h"

namespace host {

std::vector<OptionSpec> RecordPlugin::options() const {
  return {{kOption, 1, "FILE",
           "write everything the game receives as an input script FILE, headed by the seed and "
           "design, that --headless --input FILE replays"}};
}

std::string RecordPlugin::openFiles(const HostOptions& options) {
  // Set before the checks, even when the option is absent, so attach does not open and truncate
  // the file a second time.
  opened_ = true;
  auto it = options.extra.find(kOption);
  if (it == options.extra.end()) return "";
  path_ = it->second[0];
  if (path_.empty()) return "--record needs a file name";
  std::error_code ec;
  if (std::filesystem::is_directory(path_, ec)) {
    return "cannot write the recording " + path_ + ": it is a folder";
  }
  out_.open(path_, std::ios::binary | std::ios::trunc);
  if (!out_) return "cannot write the recording " + path_ + ": " + std::strerror(errno);
  return "";
}

bool RecordPlugin::attach(HostSession& session) {
  if (!opened_) {
    if (std::string error = openFiles(session.options()); !error.empty()) {
      engine::log("lumigrid: %s", error.c_str());
      return false;
    }
  }
  if (!out_.is_open()) return true;
  session_ = &session;
  // Counted now, because the header is written later, when the run may already have added keys of
  // its own.
  storedKeys_ = engine::UserStore::shared().keys().size();
  // The header waits for the first event or frame: the game's launch settles the design.
  session.addEventHook([this](const ScriptEvent& event) { write(formatScriptEvent(event)); });
  session.addFrameHook([this](int64_t) { writeHeader(); });
  return true;
}

void RecordPlugin::writeHeader() {
  if (headerWritten_ || !session_) return;
  headerWritten_ = true;
  const engine::Size design = engine::Director::sharedDirector()->getDesignResolutionSize();
  std::string text = "# recorded by lumigrid " LUMIGRID_VERSION "; replay with\n"
                     "#   lumigrid --headless --input FILE --data-dir DIR\n";
  text += storedKeys_ == 0 ? "# on a new data folder (this one started with an empty store)\n"
                           : "# on a copy of the data folder this one started from (its store held " +
                                 std::to_string(storedKeys_) + " keys)\n";
  // Rounded, not truncated: a width of 319.99 is recorded as 320.
  const ScriptDesign layout{static_cast<int>(std::lround(design.width)),
                            static_cast<int>(std::lround(design.height))};
  text += formatScriptHeader(session_->seed(), layout, session_->options().scene);
  out_ << text;
}

void RecordPlugin::write(const std::string& text) {
  writeHeader();
  out_ << text;
  out_.flush();  // a killed run keeps what it recorded
  // Logged once, however many lines fail; failed_ is never cleared, so runSucceeded stays false.
  if (!out_ && !failed_) {
    failed_ = true;
    engine::log("lumigrid: cannot write the recording %s: %s", path_.c_str(), std::strerror(errno));
  }
}

void RecordPlugin::finishRun(HostSession&) {
  if (!session_) return;
  // Writing nothing still puts out the header of a run without events, flushes it, and finds a
  // failed write before the success message below.
  write("");
  out_.close();
  if (!failed_) engine::log("lumigrid: recorded the run in %s", path_.c_str());
  session_ = nullptr;
}

}  // namespace host

// How a run is driven: a runner calls HostSession::runFrame until it returns false and gives the
// process's exit status. The headless runner is here; the window runner comes from a plug-in.
#pragma once

namespace host {

class HostSession;

class HostRunner {
 public:
  virtual ~HostRunner() = default;
  // Runs the started session to its end; returns the exit status of the process.
  virtual int run(HostSession& session) = 0;
};

// Frames of exactly 1/60 s, one after another with no waiting: the same inputs give the same run.
class HeadlessRunner : public HostRunner {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;
  int run(HostSession& session) override;
};

}  // namespace host

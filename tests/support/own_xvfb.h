// An X server of the test's own: an Xvfb on a display it picks itself (-displayfd), ready once
// start() returns true, stopped with the object. "Ready" is a display that accepted a client:
// Xvfb names its display as soon as it listens, and on a loaded machine a client connecting at
// that moment has been refused, so start() connects until one is let in, within a deadline.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>

class OwnXvfb {
 public:
  OwnXvfb() = default;
  OwnXvfb(const OwnXvfb&) = delete;
  OwnXvfb& operator=(const OwnXvfb&) = delete;
  ~OwnXvfb() { stop(); }

  // Starts the server with `extraArguments` (for example {"-extension", "MIT-SHM"}) and waits for
  // it to accept a connection. A server that ends, or lets nobody in within `seconds`, is replaced
  // by a new one (with many servers starting at once on a loaded machine, one has been seen to
  // name a display it then never served), up to `tries` servers. False, with why(), when none did.
  bool start(const std::vector<std::string>& extraArguments = {}, double seconds = 20, int tries = 4) {
    for (int attempt = 1; attempt <= tries; ++attempt) {
      if (!launch(extraArguments)) return false;
      if (awaitClients(seconds)) return true;
      stop();
    }
    why_ += " (" + std::to_string(tries) + " servers tried)";
    return false;
  }

  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

  const std::string& display() const { return display_; }
  const std::string& why() const { return why_; }

 private:
  bool launch(const std::vector<std::string>& extraArguments) {
    int ready[2];
    if (pipe(ready) != 0) return fail("no pipe for -displayfd");
    const std::string fd = std::to_string(ready[1]);
    std::vector<std::string> words = {"Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    words.insert(words.end(), extraArguments.begin(), extraArguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // Only async-signal-safe calls between fork and exec: the test program has threads.
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      const int quiet = open("/dev/null", O_WRONLY);
      if (quiet >= 0) dup2(quiet, 2);
      execv("/usr/bin/Xvfb", argv.data());
      _exit(127);
    }
    close(ready[1]);
    char number[16] = {};
    const ssize_t got = pid_ > 0 ? read(ready[0], number, sizeof number - 1) : -1;
    close(ready[0]);
    if (got <= 0) {
      stop();
      return fail("Xvfb did not name its display");
    }
    display_ = ":" + std::to_string(std::atoi(number));
    return true;
  }

  // Connects until the server lets a client in; false when it ended or `seconds` passed.
  bool awaitClients(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!acceptsClients()) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        why_ = "Xvfb on " + display_ + " ended before it let a client in";
        return false;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        why_ = "Xvfb on " + display_ + " accepted no connection within " + std::to_string(seconds) + " s";
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  bool acceptsClients() const {
    Display* client = XOpenDisplay(display_.c_str());
    if (!client) return false;
    XCloseDisplay(client);
    return true;
  }

  bool fail(const std::string& why) {
    why_ = why;
    return false;
  }

  pid_t pid_ = 0;
  std::string display_;
  std::string why_;
};

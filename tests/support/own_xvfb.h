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

  // Starts the server with `extraArguments` (for example {"-extension", "MIT-SHM"}) and waits up
  // to `seconds` for it to accept a connection. False, with why() saying so, when it did not.
  bool start(const std::vector<std::string>& extraArguments = {}, double seconds = 60) {
    if (!launch(extraArguments)) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!acceptsClients()) {
      if (std::chrono::steady_clock::now() > deadline) {
        why_ = "Xvfb on " + display_ + " accepted no connection within " + std::to_string(seconds) + " s";
        stop();
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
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

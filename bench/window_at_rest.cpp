// What the window costs while the player does nothing: the CPU time per second of `lumigrid` in a
// window at the main menu and on the board, as a share of one core, with the X server's share
// beside it. Runs the program itself under an X display: the caller's DISPLAY, or an Xvfb of its
// own (Mesa's llvmpipe then draws, as on a machine without a GPU).
//
//   bench_window_at_rest [--seconds N] [--program PATH] [--baseline PATH]
//
// --program is the host to measure (default: the one built beside this benchmark); --baseline
// measures a second one the same way, the two taking turns, and adds the ratio of their costs.
// Each run starts on a fresh data folder whose daily bonus was collected by a headless run first,
// so the menu shows no dialog; it is measured after a warm-up, for N seconds (default 8).
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"

namespace {

constexpr double kWarmUpSeconds = 6;  // loading screen, menu intro, the board's first rows

struct Case {
  const char* name;
  std::vector<std::string> arguments;
};

// CPU seconds (user + system) a process has used so far; negative when it is gone.
double cpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return -1;
  // Fields after the command name, which is in parentheses and may hold spaces.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) {
      stime = std::stoull(field);
      break;
    }
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

pid_t spawn(const std::vector<std::string>& words, const std::vector<std::string>& environment) {
  const pid_t child = fork();
  if (child != 0) return child;
  for (const std::string& e : environment) putenv(const_cast<char*>(e.c_str()));
  unsetenv("SDL_VIDEODRIVER");  // the window, not the offscreen driver
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
  execv(argv[0], argv.data());
  _exit(127);
}

int waitFor(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// An Xvfb of our own on the first free display from :90; its pid, or 0 when none started.
pid_t startXvfb(std::string* display) {
  for (int n = 90; n < 100; ++n) {
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    if (std::filesystem::exists(socket) || std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
    *display = ":" + std::to_string(n);
    const pid_t xvfb = spawn({"/usr/bin/Xvfb", *display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {});
    for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (std::filesystem::exists(socket)) return xvfb;
    kill(xvfb, SIGKILL);
    waitFor(xvfb);
  }
  return 0;
}

struct Cost {
  double program = -1;  // share of one core, %
  double server = -1;
};

// One window run of `program` measured at rest.
Cost measure(const std::string& program, const Case& c, const std::string& display, pid_t server, double seconds) {
  const std::string data = "/tmp/lumigrid-at-rest-" + std::to_string(getpid());
  std::filesystem::remove_all(data);
  const std::string script = data + "-collect.txt";
  // The daily bonus's collect button at 5 s, then quit.
  std::ofstream(script) << "300 down 160 140\n302 up 160 140\n400 quit\n";
  waitFor(spawn({program, "--headless", "--seed", "1", "--data-dir", data, "--input", script},
                {"SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=offscreen"}));

  std::vector<std::string> words = {program, "--seed", "1", "--data-dir", data};
  words.insert(words.end(), c.arguments.begin(), c.arguments.end());
  const pid_t child = spawn(words, {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"});
  std::this_thread::sleep_for(std::chrono::duration<double>(kWarmUpSeconds));
  Cost cost;
  const double p0 = cpuSeconds(child), s0 = server ? cpuSeconds(server) : -1;
  const auto t0 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double p1 = cpuSeconds(child), s1 = server ? cpuSeconds(server) : -1;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (p0 >= 0 && p1 >= 0) cost.program = 100 * (p1 - p0) / wall;
  if (s0 >= 0 && s1 >= 0) cost.server = 100 * (s1 - s0) / wall;
  kill(child, SIGTERM);  // SDL turns it into a quit
  waitFor(child);
  std::filesystem::remove_all(data);
  std::filesystem::remove(script);
  return cost;
}

std::string takeValue(int& argc, char** argv, const char* flag, const std::string& fallback) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], flag) != 0) continue;
    std::string value = argv[i + 1];
    std::memmove(&argv[i], &argv[i + 2], sizeof(char*) * static_cast<std::size_t>(argc - i - 1));
    argc -= 2;
    return value;
  }
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = std::atof(takeValue(argc, argv, "--seconds", "8").c_str());
  const std::string program = takeValue(argc, argv, "--program", LUMIGRID_HOST_PROGRAM);
  const std::string baseline = takeValue(argc, argv, "--baseline", "");
  if (argc > 1 || seconds <= 0) {
    std::fprintf(stderr, "usage: bench_window_at_rest [--seconds N] [--program PATH] [--baseline PATH]\n");
    return 2;
  }
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  pid_t server = 0;
  if (display.empty()) {
    server = startXvfb(&display);
    if (server == 0) {
      std::printf("window at rest: no DISPLAY and no Xvfb could start (scripts/setup.sh installs xvfb); skipped\n");
      return 0;
    }
  }
  const Case cases[] = {{"main menu", {}}, {"board", {"--scene", "board"}}};
  std::printf("Window at rest on %s%s, CPU time per second as %% of one core, %.0f s each after %.0f s:\n",
              display.c_str(), server ? " (our Xvfb)" : "", seconds, kWarmUpSeconds);
  if (baseline.empty()) {
    std::printf("%-10s %10s %10s\n", "screen", "lumigrid", "X server");
  } else {
    std::printf("%-10s %10s %10s %10s %10s %8s\n", "screen", "baseline", "X server", "lumigrid", "X server", "ratio");
  }
  for (const Case& c : cases) {
    if (baseline.empty()) {
      const Cost now = measure(program, c, display, server, seconds);
      std::printf("%-10s %9.1f%% %9.1f%%\n", c.name, now.program, now.server);
    } else {
      const Cost before = measure(baseline, c, display, server, seconds);
      const Cost now = measure(program, c, display, server, seconds);
      std::printf("%-10s %9.1f%% %9.1f%% %9.1f%% %9.1f%% %8.2f\n", c.name, before.program, before.server, now.program,
                  now.server, before.program > 0 ? now.program / before.program : 0.0);
    }
    std::fflush(stdout);
  }
  if (server) {
    kill(server, SIGTERM);
    waitFor(server);
  }
  return 0;
}

// The game's real screens for the benchmarks, each reached as a player reaches it: the desktop
// host's own session run in this process, headless, with --seed 5 on a fresh data folder, touches
// from small input scripts at design points and whole games from the autoplay bot - the runs and
// moments of scripts/readme-screens.sh, so each screen stands as the README shows it: after its
// entry animation, a dialog over the board where it opens over the board. Those runs repeat
// exactly. The game keeps its profile and settings in objects that live as long as the process, so
// each screen is reached in a process of its own.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/host_options.h"
#include "desktop/host_plugin.h"
#include "desktop/host_session.h"
#include "desktop/input_script.h"
#include "engine/director.h"
#include "engine/log.h"
#include "social/PictureDownloader.h"

namespace bench {

// One screen: the host's command line (without --headless, --seed and --data-dir), its input
// script, and the frame it is shown at.
struct GameScreen {
  std::string name;
  std::vector<std::string> args;
  std::string script;
  int64_t frame = 0;
  std::string dataDir;  // empty: a fresh folder of its own
  // The autoplay bot (and so the game) goes on during the measured frames: the board in play,
  // with its bursts of particles. Elsewhere the screen is left to itself, as a player reading it.
  bool keepPlaying = false;
};

inline GameScreen gameScreen(std::string name, std::vector<std::string> args, std::string script, int64_t frame,
                             std::string dataDir = "", bool keepPlaying = false) {
  return {std::move(name), std::move(args), std::move(script), frame, std::move(dataDir), keepPlaying};
}

// A folder under /tmp for this run's data folders, removed with the object.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = "/tmp/lumigrid-screens-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }
  std::string fresh(const std::string& name) { return path_ + "/" + name; }

 private:
  std::string path_;
};

// What the game logs while the screens are reached: kept (the last lines) instead of printed,
// and shown when a screen cannot be reached.
class QuietLog {
 public:
  QuietLog() {
    previous_ = engine::setLogSink([this](const std::string& line) {
      last_.push_back(line);
      if (last_.size() > 20) last_.pop_front();
    });
  }
  ~QuietLog() { engine::setLogSink(previous_); }
  void printLast() const {
    for (const std::string& line : last_) std::fprintf(stderr, "  %s\n", line.c_str());
  }

 private:
  engine::LogSink previous_;
  std::deque<std::string> last_;
};

// A run of the host in this process, with every plug-in of the host, stopped wherever asked.
class HostedRun {
 public:
  HostedRun(const GameScreen& screen, const std::string& dataDir) {
    std::vector<std::string> args = {"--headless", "--seed", "5", "--data-dir", dataDir};
    args.insert(args.end(), screen.args.begin(), screen.args.end());
    plugins_ = host::makeHostPlugins(out_);
    std::vector<host::OptionSpec> specs;
    for (const auto& plugin : plugins_)
      for (host::OptionSpec& spec : plugin->options()) specs.push_back(std::move(spec));
    host::ParsedOptions parsed = host::parseHostOptions(args, LUMIGRID_RESOURCES_DIR, specs);
    if (!parsed.options) {
      error_ = parsed.error;
      return;
    }
    host::InputScript script = host::parseInputScript(screen.script, screen.name);
    if (!script.ok()) {
      error_ = script.error;
      return;
    }
    session_ = std::make_unique<host::HostSession>(std::move(*parsed.options), std::move(script));
    if (!session_->setUp()) {
      error_ = session_->error();
      return;
    }
    for (const auto& plugin : plugins_) {
      if (!plugin->attach(*session_)) {
        error_ = "a plug-in of the host did not start";
        return;
      }
    }
    if (!session_->launch()) error_ = session_->error();
    started_ = error_.empty();
  }
  ~HostedRun() {
    if (started_) {
      session_->quit();
      for (const auto& plugin : plugins_) plugin->finishRun(*session_);
    }
    session_.reset();  // before the plug-ins, as the host does
    engine::Director::sharedDirector()->setRenderer(nullptr);
  }
  HostedRun(const HostedRun&) = delete;
  HostedRun& operator=(const HostedRun&) = delete;

  bool ok() const { return started_ && !session_->finished(); }
  const std::string& error() const { return error_; }
  // Runs the host's frames (script events, the game, the bot) up to frame `frame`.
  bool runTo(int64_t frame) {
    while (ok() && session_->frameIndex() < frame) session_->runFrame(kFrameSeconds);
    if (!ok() && error_.empty()) error_ = "the run ended before frame " + std::to_string(frame);
    return ok();
  }
  int64_t frameIndex() const { return session_->frameIndex(); }
  // One more frame: the host's whole frame, or only the engine's (no script, no bot).
  void frame(bool wholeHostFrame) {
    if (wholeHostFrame) {
      session_->runFrame(kFrameSeconds);
    } else {
      engine::Director::sharedDirector()->mainLoop(kFrameSeconds);
    }
  }

  static constexpr float kFrameSeconds = 1.0f / 60;

 private:
  std::ostringstream out_;
  std::vector<std::unique_ptr<host::HostPlugin>> plugins_;
  std::unique_ptr<host::HostSession> session_;
  std::string error_;
  bool started_ = false;
};

// The frames of the autoplayed game that the screens stop at: each one just before the bot's
// press that ends what it shows.
struct AutoplayMoments {
  int64_t tutorialStar = -1;  // "Tap this star", the finger on the star
  int64_t levelOver = -1;     // the first level cleared
  int64_t gameOver = -1;      // game over and the top ten
  int64_t shop = -1;          // the shop after the game over, its coins spent
  bool complete() const { return tutorialStar > 0 && levelOver > 0 && gameOver > 0 && shop > 0; }
};

// The frame number of a line "autoplay: frame N: WHAT", or -1.
inline int64_t autoplayPress(const std::string& line, const std::string& what) {
  const std::string head = "autoplay: frame ";
  if (line.rfind(head, 0) != 0) return -1;
  const std::size_t colon = line.find(": ", head.size());
  if (colon == std::string::npos || line.substr(colon + 2) != what) return -1;
  return std::atoll(line.c_str() + head.size());
}

// Plays the README's autoplayed game once with the host program (60,000 frames: a few seconds
// without drawing) into `dataDir`, noting the bot's presses; its data folder keeps the top ten for
// the leaderboard.
inline AutoplayMoments playAutoplayedGame(const std::string& program, const std::string& dataDir) {
  AutoplayMoments moments;
  const std::string command =
      "'" + program + "' --headless --seed 5 --autoplay --frames 60000 --data-dir '" + dataDir + "' 2>&1";
  std::FILE* log = popen(command.c_str(), "r");
  if (!log) return moments;
  int shopBacks = 0;
  char buffer[1024];
  while (std::fgets(buffer, sizeof buffer, log)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (int64_t f = autoplayPress(line, "tutorial step 2: star"); f >= 0 && moments.tutorialStar < 0)
      moments.tutorialStar = f;
    if (int64_t f = autoplayPress(line, "lo_btnContinue"); f >= 0 && moments.levelOver < 0) moments.levelOver = f;
    if (int64_t f = autoplayPress(line, "go_btnOk"); f >= 0 && moments.gameOver < 0) moments.gameOver = f;
    if (int64_t f = autoplayPress(line, "pu_btnBack"); f >= 0 && ++shopBacks == 2) moments.shop = f;
  }
  if (pclose(log) != 0) return AutoplayMoments{};
  return moments;
}

// Friends' pictures for the friends' view, drawn by scripts/friend_pictures.py into the data
// folder where the game keeps downloaded ones (python3 with pycairo and Pillow; without them the
// view shows its placeholders). Returns whether they were made.
inline bool makeFriendPictures(const std::string& dataDir, const std::string& circle) {
  std::filesystem::create_directories(dataDir);
  std::string uids;
  std::FILE* in = std::fopen(circle.c_str(), "r");
  if (!in) return false;
  char line[512];
  while (std::fgets(line, sizeof line, in)) {
    const char* id = std::strstr(line, "\"id\": \"");
    for (; id; id = std::strstr(id + 1, "\"id\": \"")) {
      const char* start = id + 7;
      std::size_t n = std::strspn(start, "0123456789");
      if (n > 0 && start[n] == '"') uids += " " + std::string(start, n);
    }
  }
  std::fclose(in);
  const std::string command = "/usr/bin/python3 " LUMIGRID_SOURCE_DIR "/scripts/friend_pictures.py --out '" +
                              dataDir + "'" + uids + " >/dev/null 2>&1";
  return !uids.empty() && std::system(command.c_str()) == 0;
}

// The screens, in the README's order. Needs the moments of the autoplayed game and its folder.
inline std::vector<GameScreen> gameScreens(const AutoplayMoments& m, const std::string& gameDir,
                                           const std::string& friendsDir) {
  const std::string collectBonus = "300 down 160 140\n302 up 160 140\n";  // the first start's daily bonus
  const std::string shop = collectBonus + "600 down 160 164\n602 up 160 164\n";  // the menu's POWER-UPS
  std::vector<GameScreen> screens;
  screens.push_back(gameScreen("main menu", {}, collectBonus, 590));
  screens.push_back(gameScreen("board in play", {"--autoplay"}, "", m.levelOver + 1200, "", true));
  screens.push_back(gameScreen("level over", {"--autoplay"}, "", m.levelOver));
  screens.push_back(gameScreen("game over", {"--autoplay"}, "", m.gameOver));
  screens.push_back(gameScreen("settings", {},
                     collectBonus + "600 down 160 222\n602 up 160 222\n"  // Play
                                    "1150 down 22 455\n1152 up 22 455\n"  // the board's settings button
                                    "1200 down 68 455\n1202 up 68 455\n",  // the panel's music bar
                     1240));
  screens.push_back(gameScreen("tutorial", {"--autoplay"}, "", m.tutorialStar));
  screens.push_back(gameScreen("power-up shop", {"--autoplay"}, "", m.shop));
  screens.push_back(gameScreen("power-up detail", {}, shop + "700 down 280 264\n702 up 280 264\n", 800));  // an info button
  screens.push_back(gameScreen("coin store", {}, shop + "700 down 228 50\n702 up 228 50\n", 800));          // GET COINS
  screens.push_back(gameScreen("leaderboard, top ten", {"--scene", "leaderboard"}, "30 down 232 412\n32 up 232 412\n", 90,
                     gameDir));
  screens.push_back(gameScreen("leaderboard, friends",
                     {"--scene", "leaderboard", "--social", LUMIGRID_SOURCE_DIR "/docs/examples/social-circle.json"},
                     "",
                     600,
                     friendsDir));
  return screens;
}

// No picture is fetched from anywhere during the benchmark: the picture host is a closed port on
// the loopback address (pictures already in the data folder are still shown).
inline void fetchNoPictures() {
  PictureDownloader::Settings settings = PictureDownloader::settings();
  settings.host = "127.0.0.1:9";
  settings.connectTimeoutSeconds = 1;
  PictureDownloader::setSettings(settings);
}

}  // namespace bench

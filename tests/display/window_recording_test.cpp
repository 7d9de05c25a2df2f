// A game played in a window and recorded (--record) replays headless to the same store, and two
// replays end on the same frame. The window is one of SDL's offscreen driver running the host's
// own window loop in real time; the player is synthetic SDL mouse events put on SDL's queue, which
// the loop reads as it reads a real mouse.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "board/GameBoard.h"
#include "desktop/game_plugin.h"
#include "desktop/host_session.h"
#include "desktop/record_plugin.h"
#include "desktop/window_host.h"
#include "engine/director.h"
#include "engine/scene.h"

namespace {

using engine::Director;

GameBoard* findBoard(engine::Node* node) {
  if (node == nullptr) return nullptr;
  if (auto* board = dynamic_cast<GameBoard*>(node)) return board;
  for (engine::Node* child : node->getChildren()) {
    if (GameBoard* board = findBoard(child)) return board;
  }
  return nullptr;
}

void pushMouse(Uint32 type, const engine::Vec2& pixel) {
  SDL_Event e{};
  if (type == SDL_MOUSEMOTION) {
    e.type = type;
    e.motion.x = static_cast<int>(pixel.x);
    e.motion.y = static_cast<int>(pixel.y);
  } else {
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(pixel.x);
    e.button.y = static_cast<int>(pixel.y);
  }
  SDL_PushEvent(&e);
}

// A player at the mouse: after each frame, when the board waits for a touch, presses a playable
// group, drags a little and lets go two frames later.
class MousePlayer {
 public:
  void afterFrame() {
    if (step_ == 1) {
      pushMouse(SDL_MOUSEMOTION, at_ + engine::Vec2(1, 0));
      ++step_;
      return;
    }
    if (step_ == 2) {
      pushMouse(SDL_MOUSEBUTTONUP, at_ + engine::Vec2(1, 0));
      step_ = 0;
      wait_ = 30;
      ++taps;
      return;
    }
    if (wait_ > 0 && --wait_ > 0) return;
    GameBoard* board = findBoard(Director::sharedDirector()->getRunningScene());
    if (!board || !board->getFSM() || !board->isBoardStable() ||
        board->getFSM()->getCurrentStateName() != GameBoard::kWaitForTouchState) {
      return;
    }
    const engine::Vec2 cell = board->getValidMove();
    if (cell.x < 0) return;
    const engine::Vec2 point = board->convertToWorldSpace(
        board->positionOfTileAtXY(static_cast<int>(cell.x), static_cast<int>(cell.y)));
    at_ = Director::sharedDirector()->designToFramePixels(point);  // the window's pixels
    pushMouse(SDL_MOUSEBUTTONDOWN, at_);
    step_ = 1;
  }
  int taps = 0;

 private:
  engine::Vec2 at_;
  int step_ = 0;
  int wait_ = 0;
};

class WindowRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "lumigrid_recording_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The program itself, as a user runs it; returns its standard output.
  std::string host(const std::string& arguments) {
    const std::string command = std::string(LUMIGRID_HOST_EXE) + " " +
                                arguments + " 2>>" + folder_ + "/host.log";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[4096];
      size_t n = 0;
      while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
      EXPECT_EQ(pclose(pipe), 0) << command;
    }
    return out;
  }
  // The store without the keys that hold dates and clock times.
  std::string storeOf(const std::string& dataDir) {
    std::istringstream lines(host("--print-store --data-dir " + dataDir));
    std::string kept, line;
    while (std::getline(lines, line)) {
      if (line.find("DATE") == std::string::npos && line.rfind("DBLastAwardDay", 0) != 0) kept += line + "\n";
    }
    return kept;
  }
  static std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  std::string folder_;
};

TEST_F(WindowRecording, AWindowSessionReplaysHeadlessToTheSameStoreAndFrame) {
  const std::string recording = folder_ + "/session.txt";
  int taps = 0;
  {
    Director::sharedDirector()->reset();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* sdlWindow = SDL_CreateWindow("recorded", 0, 0, 640, 960, SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(sdlWindow) << SDL_GetError();
    std::unique_ptr<host::WindowHost> window = host::WindowHost::adopt(sdlWindow);
    ASSERT_TRUE(window);

    host::HostOptions options;
    options.dataDir = folder_ + "/window";
    options.resourcesDir = LUMIGRID_RESOURCES_DIR;
    options.seed = 23;
    options.scene = "board";
    options.frames = 540;
    options.extra[host::RecordPlugin::kOption] = {recording};
    host::GamePlugin game;
    host::RecordPlugin recorder;
    host::HostSession session(options, host::InputScript{});
    ASSERT_TRUE(session.setUp()) << session.error();
    ASSERT_TRUE(game.attach(session));
    ASSERT_TRUE(recorder.attach(session));
    ASSERT_TRUE(session.launch()) << session.error();
    MousePlayer player;
    session.addFrameHook([&](int64_t) { player.afterFrame(); });
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EXPECT_EQ(window->run(session), 0);
    recorder.finishRun(session);
    EXPECT_TRUE(recorder.runSucceeded());
    taps = player.taps;
  }
  ASSERT_GE(taps, 3) << "the board was not played";
  const std::string script = bytesOf(recording);
  EXPECT_NE(script.find("\nseed 23\ndesign 320 480\nscene board\n"), std::string::npos) << script;
  EXPECT_NE(script.find(" move "), std::string::npos) << script;
  EXPECT_NE(script.find("540 quit\n"), std::string::npos) << script;

  host("--headless --input " + recording + " --data-dir " + folder_ + "/replay1 --screenshot " + folder_ + "/1.png");
  host("--headless --input " + recording + " --data-dir " + folder_ + "/replay2 --screenshot " + folder_ + "/2.png");
  const std::string played = storeOf(folder_ + "/window");
  EXPECT_NE(played.find("levelBoardString\t"), std::string::npos) << played;
  EXPECT_EQ(storeOf(folder_ + "/replay1"), played);
  EXPECT_EQ(storeOf(folder_ + "/replay2"), played);
  const std::string frame = bytesOf(folder_ + "/1.png");
  EXPECT_GT(frame.size(), 20000u);
  EXPECT_EQ(bytesOf(folder_ + "/2.png"), frame);
}

}  // namespace

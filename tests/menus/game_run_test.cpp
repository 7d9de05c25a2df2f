// Whole runs under the desktop host, as a player drives them with touches: launch, loading, the
// menu, a game, the settings panel's home button back to the menu; a game sent to the background
// and killed there, which the next start offers to continue on the same board; and a purchase in
// the power-up shop that the store keeps.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "board/GameBoard.h"
#include "board/TileClass.h"
#include "desktop/game_plugin.h"
#include "desktop/host_session.h"
#include "engine/file_utils.h"
#include "leveldoc/level_loader.h"
#include "host_run_fixture.h"
#include "screens/DailyBonusDialog.h"
#include "screens/GameContinueDialog.h"
#include "screens/GameSettingsDialog.h"
#include "screens/Loading.h"
#include "screens/MainMenu.h"

namespace menus_test {
namespace {

class GameRunTest : public HostRunTest {
 protected:
  // Runs until the board waits for a touch (answering "continue" when the saved game is offered).
  GameBoard* boardWaitingForTouch(float limit) {
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
      GameBoard* board = find<GameBoard>();
      if (board && board->getFSM()->getCurrentStateName() == GameBoard::kWaitForTouchState) {
        return board;
      }
      if (!session_->runFrame(kFrame)) return nullptr;
    }
    return nullptr;
  }
  // From the start to the board: the loading scene, the menu, Play.
  GameBoard* playFromLaunch() {
    EXPECT_NE(waitFor<Loading>(1), nullptr);
    if (!waitFor<MainMenu>(3)) return nullptr;
    player_ = Player::sharedPlayer();
    player_->tutorialEnabled = false;
    MainMenu* menu = menuReady(0);
    if (!menu) return nullptr;
    tapSprite(menu->levelLoader()->spriteWithUniqueName("mm_btnPlay"));
    return waitFor<GameBoard>(3);
  }
  // Clears `moves` groups, each found the way a player would, touched at its cell.
  void playMoves(int moves) {
    for (int m = 0; m < moves; ++m) {
      GameBoard* board = boardWaitingForTouch(10);
      ASSERT_NE(board, nullptr) << "move " << m;
      engine::Vec2 cell = board->getValidMove();
      ASSERT_GE(cell.x, 0);
      // The stars still falling into place take no touch: wait as a player would.
      for (int i = 0; i < 600 && board->tileAt(static_cast<int>(cell.x), static_cast<int>(cell.y))->isMoving; ++i) {
        frames(1);
        cell = board->getValidMove();
      }
      const engine::Vec2 at = board->convertToWorldSpace(
          board->positionOfTileAtXY(static_cast<int>(cell.x), static_cast<int>(cell.y)));
      tap(at);
      frames(30);
    }
  }

  Player* player_ = nullptr;
};

TEST_F(GameRunTest, FromLaunchThroughAGameAndBackToTheMenu) {
  start();
  GameBoard* board = playFromLaunch();
  ASSERT_NE(board, nullptr);
  playMoves(3);
  EXPECT_GT(player_->levelScore, 0);

  board = boardWaitingForTouch(10);
  ASSERT_NE(board, nullptr);
  tapSprite(board->levelLoader()->spriteWithUniqueName("st_btnSettings"));
  GameSettingsDialog* settings = waitFor<GameSettingsDialog>(1);
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(Player::sharedPlayer()->levelBoardString.empty()) << "opening saves the game";
  frames(20);
  tapSprite(settings->levelLoader()->spriteWithUniqueName("st_btnHome"));
  MainMenu* menu = waitFor<MainMenu>(3);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(find<GameBoard>(), nullptr);

  // And once more into the game: the level in progress is offered again.
  frames(60 * 4);
  tapSprite(menu->levelLoader()->spriteWithUniqueName("mm_btnPlay"));
  EXPECT_NE(waitFor<GameContinueDialog>(8), nullptr);
}

// The first run is the real program, killed with SIGKILL while in the background; the second
// start, on the same folder, is driven here.
TEST_F(GameRunTest, AGameKilledInTheBackgroundContinuesOnTheSameBoard) {
  std::filesystem::create_directories(folder_);
  const std::string script = (folder_ / "script.txt").string();
  {
    std::ofstream out(script);
    // The first start's daily bonus collected at 5 s, Play on the menu at 10 s, taps on the
    // board, then the background, where the run stays until it is killed.
    out << "300 down 160 140\n302 up 160 140\n"   // the daily bonus's collect button
        << "600 down 160 222\n602 up 160 222\n"   // Play
        << "1200 down 100 200\n1202 up 100 200\n"
        << "1300 down 180 150\n1302 up 180 150\n"
        << "1500 background\n";
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl(LUMIGRID_HOST_EXE, LUMIGRID_HOST_EXE, "--headless", "--seed", "5", "--data-dir",
          folder_.c_str(), "--input", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The board string reaches the store when the run goes to the background.
  std::string board;
  const std::string print = std::string(LUMIGRID_HOST_EXE) + " --print-store --data-dir " +
                            folder_.string() + " 2>/dev/null";
  for (int i = 0; i < 600 && board.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (FILE* pipe = popen(print.c_str(), "r")) {
      char line[4096];
      while (fgets(line, sizeof line, pipe)) {
        std::string text(line);
        const std::string key = "levelBoardString\t";
        if (text.rfind(key, 0) == 0) board = text.substr(key.size(), text.size() - key.size() - 1);
      }
      pclose(pipe);
    }
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended by itself";
  ASSERT_FALSE(board.empty()) << "no board string in the store";

  start();
  ASSERT_EQ(Player::sharedPlayer()->levelBoardString, board);
  GameBoard* playing = playFromLaunch();
  ASSERT_NE(playing, nullptr);
  GameContinueDialog* offer = waitFor<GameContinueDialog>(8);
  ASSERT_NE(offer, nullptr);
  frames(40);
  tapSprite(offer->levelLoader()->spriteWithUniqueName("dl_btnContinue"));
  playing = boardWaitingForTouch(10);
  ASSERT_NE(playing, nullptr);
  playing->saveGameState();  // writes what the board shows now
  EXPECT_EQ(Player::sharedPlayer()->levelBoardString, board);
}

// The real program on a fresh data folder, driven only by touches at the places the documents
// give its buttons: the first day's bonus (10 coins), the menu's power-up button, "Shield
// Capacity" bought with Yes, the shop's Back, then Play from the menu again. The store it leaves
// holds the purchase, and the new game starts with the new capacity in hand.
TEST_F(GameRunTest, TouchesFromTheMenuThroughTheShopAndBackLeaveThePurchaseInTheStore) {
  engine::FileUtils::sharedFileUtils()->reset();
  engine::FileUtils::sharedFileUtils()->addSearchPath(LUMIGRID_RESOURCES_DIR);
  auto at = [](const char* document, const char* name) {
    engine::RefPtr<leveldoc::LevelLoader> loader(leveldoc::LevelLoader::create(document));
    EXPECT_TRUE(loader->isLoaded()) << document;
    for (const leveldoc::LayerDescription& layer : loader->description().layers) {
      for (const leveldoc::SpriteDescription& sprite : layer.sprites) {
        if (sprite.name == name) {
          return std::to_string(static_cast<int>(sprite.position.x)) + " " +
                 std::to_string(static_cast<int>(sprite.position.y));
        }
      }
    }
    ADD_FAILURE() << "no " << name << " in " << document;
    return std::string("0 0");
  };
  struct Touch {
    int frame;
    std::string where;
  } touches[] = {
      {300, at("da.plhs", "da_btnCollect")},       // the daily bonus: 10 coins
      {600, at("mm.plhs", "mm_btnPowerup")},       // the shop slides in
      {700, at("pu.plhs", "btnAddShieldFuelCell")},  // asks for 10 coins
      {800, at("yn.plhs", "btnYes")},
      {900, at("pu.plhs", "pu_btnBack")},          // back on the menu
      {1000, at("mm.plhs", "mm_btnPlay")},
  };
  std::filesystem::create_directories(folder_);
  const std::string script = (folder_ / "script.txt").string();
  {
    std::ofstream out(script);
    for (const Touch& t : touches) {
      out << t.frame << " down " << t.where << "\n" << t.frame + 2 << " up " << t.where << "\n";
    }
  }
  const std::string data = (folder_ / "data").string();
  const std::string run = std::string(LUMIGRID_HOST_EXE) + " --headless --seed 5 --frames 1300" +
                          " --data-dir " + data + " --input " + script + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(run.c_str()), 0);

  std::map<std::string, std::string> store;
  const std::string print =
      std::string(LUMIGRID_HOST_EXE) + " --print-store --data-dir " + data + " 2>/dev/null";
  FILE* pipe = popen(print.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[4096];
  while (fgets(line, sizeof line, pipe)) {
    std::string text(line);
    const size_t tab = text.find('\t');
    if (tab != std::string::npos) store[text.substr(0, tab)] = text.substr(tab + 1, text.size() - tab - 2);
  }
  pclose(pipe);
  EXPECT_EQ(store["credits"], "0");
  EXPECT_EQ(store["shieldCapacity"], "2");
  EXPECT_EQ(store["laserCapacity"], "1");
  EXPECT_EQ(store["gameLevel"], "1") << "Play worked on the menu the shop went back to";
  EXPECT_EQ(store["gameShieldCount"], "2");
}

}  // namespace
}  // namespace menus_test

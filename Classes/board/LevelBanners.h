// The board's presentation pieces that the game flow shows at fixed moments: the level
// introduction (a "ready" picture on ordinary levels, the boss warning on boss levels, and the
// level banner sliding through with the level's UFO target), the game-over picture, and the
// timing of the shine sweeps over the stars. None of them changes game state; each adds its nodes
// to the board at z-order 98 and removes them itself when its time is over. Their lengths fit the
// states that show them: 4.2 s for the introduction ("fsmShowReady"), 4.0 s for game over.
//
// Pictures come from the board's sheet ("gp" of "gp.pshs"), through the board's level loader when
// one is given (so the board can find them by name), else straight from the sheet. Positions are
// design points through ZQUtil. A missing picture or font is logged and left out; the rest of the
// piece still plays.
#pragma once

namespace engine {
class Node;
}
namespace leveldoc {
class LevelLoader;
}

class LevelBanners {
 public:
  static constexpr int kBannerZ = 98;
  // Tags of the pieces' top nodes on the board (for the board and its tests).
  static constexpr int kReadyPictureTag = 1101;
  static constexpr int kBossWarningTag = 1102;
  static constexpr int kLevelBannerTag = 1103;
  static constexpr int kGameOverPictureTag = 1104;

  // The introduction of `level`: the ready picture "gp_gameBegin1..3" (one drawn at random) or,
  // when `bossLevel`, the "Warning" / "Massive Incoming..." group with "shaking2.mp3"; then the
  // level banner ("Level  %d" over the UFO picture and " X  %d" of `tilesRequired`) with
  // "ready.mp3". `board` and `loader` are the caller's; the loader may be null.
  static void showLevelIntroduction(engine::Node* board, leveldoc::LevelLoader* loader,
                                    bool bossLevel, int level, int tilesRequired);
  // "gp_go" blinking three times in 3 s at the screen's centre, with "missionFail.mp3".
  static void showGameOverPicture(engine::Node* board, leveldoc::LevelLoader* loader);

  // Shine sweeps, chosen 0..3: diagonals from the top left, diagonals from the bottom right,
  // columns from the left, rows from the bottom. The delay of the star at cell (x, y).
  static constexpr int kSweepCount = 4;
  static float shineDelay(int sweep, int x, int y);

 private:
  static void showReadyPicture(engine::Node* board, leveldoc::LevelLoader* loader);
  static void showBossWarning(engine::Node* board);
  static void showLevelBanner(engine::Node* board, leveldoc::LevelLoader* loader, int level,
                              int tilesRequired);
};

// The presentation pieces the game flow shows: the level introduction, the game-over picture and
// the shine sweeps over the stars (LevelBanners has their looks and timings).
#include "ZQFramework.x5/ZQMath.h"
#include "board/Blocks.h"
#include "board/GameBoard.h"
#include "board/GameParams.h"
#include "board/LevelBanners.h"
#include "board/TileClass.h"
#include "profile/Player.h"

void GameBoard::showLevelIntroduction() {
  LevelBanners::showLevelIntroduction(this, levelLoader(), params->levelType == 2,
                                      player->gameLevel,
                                      params->specialTileTarget - player->levelSpecialTileEarned);
}

void GameBoard::showGameOverPicture() { LevelBanners::showGameOverPicture(this, levelLoader()); }

void GameBoard::shineGems(float dt) {
  (void)dt;
  const int sweep = ZQMath::RandomIntStartAtendAt(0, LevelBanners::kSweepCount - 1);
  for (int x = 0; x < Blocks::cols; ++x) {
    for (int y = 0; y < Blocks::rows; ++y) {
      // Special tiles never flash (the tile ignores the call).
      if (TileClass* tile = tileAt(x, y)) tile->shineEffectDelay(LevelBanners::shineDelay(sweep, x, y));
    }
  }
}

// The board scene as a screen: its one-time set-up, the HUD reset at the start of every level,
// and the background picture.
#include <string>
#include <vector>

#include "ZQFramework.x5/ZQEffect.h"
#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "ZQFramework.x5/ZQMath.h"
#include "ZQFramework.x5/ZQProgressBar.h"
#include "ZQFramework.x5/ZQScoreCounter.h"
#include "ZQFramework.x5/ZQString.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "board/GameBoard.h"
#include "board/GameParams.h"
#include "board/TileClass.h"
#include "engine/sprite_batch_node.h"
#include "engine/log.h"
#include "leveldoc/level_loader.h"
#include "profile/Player.h"
#include "screens/TallScreenLayout.h"

namespace {

constexpr const char* kBackgroundName = "gp_bg";
constexpr int kBackgroundZ = -10;
constexpr engine::Color3B kBackgroundTint{160, 160, 160};

// Tall screens: the board itself sits 44 points higher (its cells are placed through _ZQccp),
// and so does the danger warning that lights its top rows. The top panel "gp_hudTop" and what it
// holds go to the top edge of the frame, as on a 480-point screen. The bottom bar (the new-row
// cover it is drawn on, the laser gun with its meter and timer, the shield display, the
// speed-bonus bar) stays at the bottom edge: the incoming row fades in over the background
// between the bar and the board.
const std::vector<std::string> kTallScreenUp = {"redWarning"};
const std::vector<std::string> kTallScreenTopEdge = {
    "gp_hudTop",  "st_btnSettings", "gp_UFOPlate", "gp_UFOPlateProgress", "levelLabel",
    "scoreCounter", "hiScoreTxt",   "hiScoreLbl",  "specialReqLabel"};

}  // namespace

leveldoc::LevelSprite* GameBoard::namedSprite(const std::string& name) const {
  leveldoc::LevelLoader* loader = levelLoader();
  return loader ? loader->spriteWithUniqueName(name) : nullptr;
}

void GameBoard::setupBackground() {
  // A saved game comes back on the backdrop it was left on (from behind the continue offer on).
  if (player->gameLevel > 0 && player->levelBackground > 0) {
    showBackground(player->levelBackground);
  } else {
    changeBackgroundForLevel(player->gameLevel);
  }
  moveUpLHSpritesForAspectSixteenNine(&kTallScreenUp);
  TallScreenLayout::moveToTopEdge(*this, kTallScreenTopEdge);

  auto* title = dynamic_cast<ZQLabelBMFont*>(namedSprite("hiScoreLbl"));
  auto* best = dynamic_cast<ZQLabelBMFont*>(namedSprite("hiScoreTxt"));
  if (title && best) {
    title->setString("Hi-Score");
    best->setString(ZQString::localizedNumber(player->totalHighScore));
    ZQUtilMgr->ZQalignSpritesHorizontalAtX(160, 4, title, best);
  } else {
    engine::log("GameBoard: \"hiScoreLbl\" or \"hiScoreTxt\" is missing; no best score shown");
  }
  ZQEffect::sharedManager()->sceneEnterEffectWithTarget(this, nullptr);
}

void GameBoard::setupGameBoard() {
  pendingSpecialTiles = 0;
  endDangerMode();
  showLaserCharges();
  showLevelInHud(params->gameLevel);
  if (params->specialTileScore > 0) {
    hudSetUFOProgress(static_cast<float>(player->levelSpecialTileProgress) /
                      static_cast<float>(params->specialTileScore));
  }
  hudSetSpecialRequired(params->specialTileTarget - player->levelSpecialTileEarned);
  hudSetShieldDisplay(static_cast<float>(player->gameShieldCount + 1) /
                      static_cast<float>(player->shieldCapacity + 1));
}

void GameBoard::showLevelInHud(int level) {
  if (levelLabel) levelLabel->setString(ZQString::stringWithFormat("Lv %d", level));
  if (scoreCounter) scoreCounter->setValueInstantly(player->gameScore + player->levelScore);
}

void GameBoard::changeBackgroundForLevel(int level) {
  (void)level;  // the picture is drawn at random
  showBackground(ZQMath::RandomIntStartAtendAt(1, Player::kBackgroundCount));
}

void GameBoard::showBackground(int n) {
  if (leveldoc::LevelSprite* old = namedSprite(kBackgroundName)) old->removeFromParentAndCleanup(true);
  leveldoc::LevelLoader* loader = levelLoader();
  leveldoc::LevelSprite* picture =
      loader ? loader->createSpriteWithName(ZQString::stringWithFormat("gp_bg%d", n),
                                            ZQString::stringWithFormat("bg%d", n), "gp.pshs")
             : nullptr;
  if (!picture) {
    engine::log("GameBoard: background %d could not be made; the board has none", n);
    return;
  }
  picture->setPosition(ZQUtilMgr->_ZQccp(160, 240));
  picture->setColor(kBackgroundTint);
  picture->setUniqueName(kBackgroundName);
  addChild(picture, kBackgroundZ);
  backgroundNumber = n;
}

void GameBoard::symbolModeChanged(engine::Ref* observer) {
  (void)observer;
  if (!params->tileBatch) return;
  for (engine::Node* child : params->tileBatch->getChildren()) {
    if (auto* tile = dynamic_cast<TileClass*>(child)) tile->showSymbol(player->symbolMode);
  }
}

/*
 * Keeps one shared set of level rules and works out the values that depend on the level from its
 * number alone, apart from the colour order, which is shuffled. A continued level must call
 * setGameLevel first and restoreColorOrder after it, because setGameLevel shuffles the order
 * again.
 */
#include "board/GameParams.h"

#include <algorithm>

#include "ZQFramework.x5/ZQMath.h"
#include "engine/log.h"

namespace {
GameParams* gSharedParams = nullptr;
}

GameParams* GameParams::sharedManager() {
  if (!gSharedParams) {
    auto* params = new GameParams();
    if (!params->init()) {
      params->release();
      return nullptr;
    }
    // Stored only after init succeeds, so a failed attempt leaves the pointer null and the next
    // call tries again.
    gSharedParams = params;
  }
  return gSharedParams;
}

GameParams::~GameParams() {
  if (gSharedParams == this) gSharedParams = nullptr;
}

bool GameParams::init() {
  gameLevel = -1;
  colorOrder.clear();
  for (int i = 0; i < kColorSlots; ++i) colorOrder.push_back(i);
  return true;
}

void GameParams::initGameBoard() {
  levelLoader = nullptr;
  blocks = nullptr;
  tileBatch = nullptr;
  particleBatch = nullptr;
  boardLayer = nullptr;
}

void GameParams::setGameLevel(int level) {
  gameLevel = level;
  levelType = (level % 5 == 0) ? 2 : 1;
  // Level 10 gives 2; other levels keep the previous value.
  if (levelType == 2) bossIndex = level / 5;
  boardRows = 13;
  boardCols = 12;
  boardOriginX = 4.0f;
  boardOriginY = 87.0f;
  boardOrigin = engine::Vec2(boardOriginX, boardOriginY);
  tileSize = 26.0f;
  tileHalfSize = 13.0f;
  colorCount = 4;
  // The set changes every two levels and wraps after six: levels 1 and 2 use set 1, 11 and 12 set
  // 6, 13 set 1 again.
  tileSet = ((level - 1) / 2) % 6 + 1;
  dropTimePerRow = 0.15f;
  tileDelayStep = 0.08f;
  rowSpeed = std::min(3.0f, 0.4f + static_cast<float>(level - 1) * 0.037142854f);
  specialTileScore = 280 + 20 * level;
  // Level 1 needs 2 UFOs; from level 29 on it stays at 30.
  specialTileTarget = std::min(30, level + 1);
  ZQMath::ShuffleArray(colorOrder);
}

std::string GameParams::colorOrderText() const {
  std::string text;
  for (int colour : colorOrder) text += static_cast<char>('0' + colour);
  return text;
}

bool GameParams::restoreColorOrder(const std::string& text) {
  std::vector<int> order;
  std::vector<bool> seen(kColorSlots, false);
  for (char c : text) {
    const int colour = c - '0';
    if (colour < 0 || colour >= kColorSlots || seen[static_cast<size_t>(colour)]) break;
    seen[static_cast<size_t>(colour)] = true;
    order.push_back(colour);
  }
  // "30234" stops at the second 3 with three colours. "302145" yields five good ones before the 5
  // is refused, so the text length is compared too.
  if (order.size() != static_cast<size_t>(kColorSlots) || text.size() != order.size()) {
    engine::log("GameParams: the kept colour order \"%s\" is not an order of %d colours; the "
                "stars take a new one", text.c_str(), kColorSlots);
    return false;
  }
  colorOrder = order;
  return true;
}

int GameParams::tileColor(int subType) const {
  if (subType < 0 || subType >= static_cast<int>(colorOrder.size())) return 0;
  return colorOrder[static_cast<size_t>(subType)];
}

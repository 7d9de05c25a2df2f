/*
 * Fills a row of slots with random stars, places them one cell below the board, and turns a
 * progress value into their opacity and height. init must come first, since placing and filling
 * both read params. After that, prepareWithTileSet starts a row, repeated setProgress calls raise
 * it, and clearArrayWithoutReleaseTiles lets the stars go without removing them from their parent.
 */
#include "board/NewRow.h"

#include <algorithm>
#include <cmath>

#include "ZQFramework.x5/ZQUtil.h"
#include "board/GameParams.h"
#include "board/TileClass.h"
#include "engine/log.h"

namespace {

// Opacity rises 500 per unit of progress, so the stars are solid from about half way.
constexpr float kFadeInRate = 500.0f;

}  // namespace

NewRow* NewRow::alloc() { return new NewRow(); }

NewRow::~NewRow() = default;

bool NewRow::init() {
  params = GameParams::sharedManager();
  for (auto& slot : tiles) slot.reset();
  count = 0;
  progress = 0.0f;
  return true;
}

engine::Vec2 NewRow::positionOfTileAtXY(int x, int y) const {
  ZQUtil* util = ZQUtilMgr;
  const float size = params->tileSize;
  const float half = params->tileHalfSize;
  const int rows = params->boardRows;
  // For y equal to rows the factor is -1, so the centre lies half a tile below the board's origin.
  return util->_ZQdistWH(static_cast<float>(x) * size + half,
                         static_cast<float>(rows - y - 1) * size + half) +
         util->_ZQccp(params->boardOriginX, params->boardOriginY - rowDrop());
}

float NewRow::rowDrop() { return ZQUtilMgr->isAspectSixteenNine ? 0.0f : kRowDrop; }

void NewRow::prepareWithTileSet(int /*tileSet*/, int newCount) {
  for (auto& slot : tiles) {
    if (slot) slot->removeFromParentAndCleanup(true);
    slot.reset();
  }
  if (newCount < 0 || newCount > kSlots) {
    engine::log("NewRow::prepareWithTileSet: %d stars asked for, the row has %d slots", newCount,
                kSlots);
  }
  count = std::clamp(newCount, 0, kSlots);
  const int bottomRow = params->boardRows;  // one row below the board's bottom row
  for (int x = 0; x < count; ++x) {
    TileClass* star = TileClass::initWithRandomType(TILE_TYPE_NORMAL, params->tileSet);
    // A failed star leaves its slot null, so getBlock can return null even below count.
    if (!star) continue;
    star->setPosition(positionOfTileAtXY(x, bottomRow));
    tiles[x] = star;
  }
  // Must follow the loop, because it hides and lowers only stars already in slots.
  setProgress(0);
}

void NewRow::setProgress(float p) {
  progress = std::min(p, 1.0f);
  const float fade = std::trunc(p * kFadeInRate);
  // Clamped before the cast, as converting an out-of-range float to uint8_t is undefined.
  const auto opacity = static_cast<uint8_t>(std::clamp(fade, 0.0f, 255.0f));
  for (auto& star : tiles) {
    if (!star) continue;
    star->setOpacity(opacity);
    // At p 0.25 the anchor is 1.25, drawing the star three quarters of a tile low.
    star->setAnchorPoint(engine::Vec2(0.5f, 1.5f - p));
  }
}

TileClass* NewRow::getBlock(int x) const {
  if (x < 0 || x >= kSlots) return nullptr;
  return tiles[x].get();
}

void NewRow::clearArrayWithoutReleaseTiles() {
  for (auto& star : tiles) {
    if (!star) continue;
    star->setOpacity(255);
    star->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    star.reset();
  }
}

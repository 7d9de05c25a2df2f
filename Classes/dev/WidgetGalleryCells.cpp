/*
 * Builds all rows of the gallery's table up front and keeps them in the inherited cell list. Each
 * row is an empty sprite that only carries a name, a size and its child pictures, and its arrow is
 * registered as the button through which the row is clicked.
 */
#include "dev/WidgetGalleryCells.h"

#include "ZQFramework.x5/ZQString.h"
#include "engine/label_bmfont.h"
#include "engine/log.h"

namespace {

constexpr const char* kStripeFrame = "fixPt";  // a white 24 x 24 square, tinted and stretched
constexpr float kStripeSide = 24;

}  // namespace

WidgetGalleryCells* WidgetGalleryCells::alloc() {
  auto* cells = new WidgetGalleryCells();
  // A new object starts with one reference, so releasing it here destroys the half-made source.
  if (!cells->init()) {
    cells->release();
    return nullptr;
  }
  return cells;
}

bool WidgetGalleryCells::init() {
  if (!ZQTableCells::init()) return false;
  for (int i = 0; i < kRowCount; ++i) {
    leveldoc::LevelSprite* row = makeRow(i);
    if (row == nullptr) {
      engine::log("WidgetGalleryCells: row %d left out; its pictures are missing", i);
      // Later rows keep their own number, so after a gap a cell's place in the list no longer
      // equals the number in its name.
      continue;
    }
    cells.emplace_back(row);
  }
  return true;
}

leveldoc::LevelSprite* WidgetGalleryCells::makeRow(int index) {
  auto* stripe = leveldoc::LevelSprite::createWithSheetFrame(kStripeFrame, "dl", "dl.pshs");
  auto* star = leveldoc::LevelSprite::createWithSheetFrame(
      ZQString::stringWithFormat("gp_tile1-%d", index % 5), "gp", "gp.pshs");
  auto* pick = leveldoc::LevelSprite::createWithSheetFrame("lo_arrowRight", "lo", "lo.pshs");
  // Checked before the row exists, so a row is either complete in its pictures or not made.
  if (stripe == nullptr || star == nullptr || pick == nullptr) return nullptr;

  // The cell itself draws nothing; its content size is what the table view lays out.
  leveldoc::LevelSprite* row = leveldoc::LevelSprite::create();
  // Names count from 0 and captions from 1: "row00" shows "ROW 1".
  row->setUniqueName(ZQString::stringWithFormat("row%02d", index));
  row->setContentSize(engine::Size(kRowWidth, kRowHeight));

  stripe->setPosition(kRowWidth / 2, kRowHeight / 2);
  // Stretches the 24-point square to 264 x 32 (factors 11 and about 1.33), which leaves 8 points
  // free at each side and 2 above and below.
  stripe->setScaleX((kRowWidth - 16) / kStripeSide);
  stripe->setScaleY((kRowHeight - 4) / kStripeSide);
  stripe->setColor(index % 2 == 0 ? engine::Color3B{70, 90, 200} : engine::Color3B{40, 50, 130});
  stripe->setOpacity(150);
  row->addChild(stripe);

  star->setPosition(30, kRowHeight / 2);
  row->addChild(star);

  // The caption is optional: without its font the row is still used.
  if (engine::LabelBMFont* caption = engine::LabelBMFont::create(
          ZQString::stringWithFormat("ROW %d", index + 1), "LBFont.fnt")) {
    caption->setAnchorPoint(engine::Vec2(0, 0.5f));
    caption->setScale(0.7f);
    caption->setPosition(56, kRowHeight / 2);
    row->addChild(caption);
  }

  // All rows share this button name, so only the cell's name tells which row was picked.
  pick->setUniqueName(kPickButton);
  pick->setScale(0.85f);
  pick->setPosition(kRowWidth - 32, kRowHeight / 2);
  row->addChild(pick);
  registerTableCellButtonObservers(pick);
  return row;
}

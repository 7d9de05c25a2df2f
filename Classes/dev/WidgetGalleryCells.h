// The data source of the widget gallery's table view: kRowCount rows of kRowHeight points, each a
// named cell ("row00" .. "row19") with a striped plate, a star, its caption and an arrow button
// ("g_rowPick", registered as the cell's button) that the gallery hears as a table click.
//
// Ownership: alloc() hands back one reference, which ZQTableView::setDataSource takes over.
#pragma once

#include "ZQFramework.x5/ZQTableCells.h"

class WidgetGalleryCells : public ZQTableCells {
 public:
  static constexpr int kRowCount = 20;
  static constexpr float kRowWidth = 280;
  static constexpr float kRowHeight = 36;
  static constexpr const char* kPickButton = "g_rowPick";

  // One reference owned by the caller; init() has run (null when it failed).
  static WidgetGalleryCells* alloc();
  bool init() override;

 private:
  WidgetGalleryCells() = default;
  // Cell `index`, null when one of its pictures is missing.
  leveldoc::LevelSprite* makeRow(int index);
};

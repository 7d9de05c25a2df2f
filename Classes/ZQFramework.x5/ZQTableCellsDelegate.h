// What a table view's data source (ZQTableCells) asks of its table view (ZQTableView implements
// it). The data source holds a plain, non-owning pointer: the table view owns the data source and
// clears the pointer before it lets go of it.
#pragma once

#include <string>

#include "engine/geometry.h"

class ZQTableCellsDelegate {
 public:
  // A touch on a registered sprite of cell `index` ended inside the table. `forced`: the sprite
  // swallows the touches it claims (the table itself never saw the touch, so the click counts
  // even when the list was moving).
  virtual void ZQTableCellsButton(std::string spriteName, int index, std::string cellName,
                                  bool forced) = 0;
  // The table view's bounding rectangle in its parent's coordinates.
  virtual engine::Rect ZQTableViewBoundingBox() = 0;

 protected:
  ~ZQTableCellsDelegate() = default;
};

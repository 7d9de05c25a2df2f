// The data source of a table view: it owns the cell nodes, registers the touchable sprites inside
// them and passes their clicks on to the table view.
//
// Screens derive from it and build their cells in init() (after calling this init()): each cell
// is a node appended to `cells`, all of the size of cell 0; every sprite inside a cell that should
// click is passed to registerTableCellButtonObservers(). The table view lays the cells out
// (reloadData) and adds them to its container.
//
// Clicks: a registered sprite's touch end, when the finger is inside the table, reports
// ZQTableCellsButton(sprite name, index of the sprite's parent cell, cell name, whether the sprite
// swallows touches) to the table view, which decides whether it counts.
//
// Ownership: a data source is made with `new` and init(), keeping the creator's one reference,
// which ZQTableView::setDataSource takes over. The arrays retain the cells and the sprites;
// destruction takes the touch observers off every registered sprite.
#pragma once

#include <string>
#include <vector>

#include "ZQFramework.x5/ZQTableCellsDelegate.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "leveldoc/level_sprite.h"
#include "leveldoc/touch_observers.h"

class ZQTableCells : public engine::Ref {
 public:
  ~ZQTableCells() override;

  virtual bool init();
  virtual void registerTableCellButtonObservers(leveldoc::LevelSprite* sprite);
  virtual void btnTouchBegin(const leveldoc::TouchInfo& touch);
  virtual void btnTouchEnded(const leveldoc::TouchInfo& touch);
  // Hides every registered sprite named `name` and moves it out of the way by (-2000, -2000)
  // unless it already lies there (either coordinate below -1000).
  virtual void hideButton(const std::string& name);

  int noOfCells() const { return static_cast<int>(cells.size()); }
  // The bounding-box size of cell 0; (0, 0) without cells.
  engine::Size cellSize() const;
  // Cell i, or null when there is no such cell.
  engine::Node* cellAtIndex(int i) const;
  // Whether a world point lies inside the table (always true without a table).
  bool isTouchedAtPoint(const engine::Vec2& point) const;
  // The position of `sprite`'s parent in `cells`, -1 when it is in none.
  int cellIndexOf(const engine::Node* sprite) const;

  // Non-owning: the table view (which owns this data source); set by ZQTableView::setDataSource.
  ZQTableCellsDelegate* delegate = nullptr;
  std::vector<engine::RefPtr<engine::Node>> cells;
  std::vector<engine::RefPtr<leveldoc::LevelSprite>> sprites;
};

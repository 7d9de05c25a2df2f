// The receiver interface of the table view (ZQTableView). Told the clicks on cell buttons and every
// movement of the list.
//
// Every level layer (ZQLayerLHPhysic) implements it and is set as the receiver of its widgets by
// its loading step 3; the widget keeps a plain, non-owning pointer (the layer owns the widget
// through the node tree, so it outlives it). Unique names are passed by value.
#pragma once

#include <string>

class ZQTableViewDelegate {
 public:
  // A button inside cell `index` (named `cellName`) of table `tableName` was clicked.
  virtual void ZQTableViewButton(std::string spriteName, int index, std::string cellName,
                                 std::string tableName) = 0;
  // The container moved: its y, its content height and the view's content height (points).
  virtual void ZQTableViewMovement(float containerY, float containerHeight, float viewHeight) = 0;

 protected:
  // Never deleted through this interface: the layer that implements it is an engine object.
  ~ZQTableViewDelegate() = default;
};

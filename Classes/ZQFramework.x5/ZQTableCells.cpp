/*
 * Turns touch ends on sprites inside a list's cells into clicks for the table view. Cell index and
 * cell name are both found through the touched sprite's direct parent. The two touch callbacks
 * share one test against the table's rectangle; without a table the test passes, but nothing is
 * reported.
 */
#include "ZQFramework.x5/ZQTableCells.h"

#include "engine/log.h"

// The observers point at this object, and the node tree may keep a sprite alive longer, so they
// have to come off here.
ZQTableCells::~ZQTableCells() {
  for (const auto& sprite : sprites) sprite->removeTouchObservers();
}

bool ZQTableCells::init() {
  cells.clear();
  sprites.clear();
  delegate = nullptr;
  return true;
}

engine::Size ZQTableCells::cellSize() const {
  if (cells.empty()) return engine::Size(0, 0);
  return cells.front()->boundingBox().size;
}

engine::Node* ZQTableCells::cellAtIndex(int i) const {
  if (i < 0 || i >= noOfCells()) return nullptr;
  return cells[static_cast<size_t>(i)].get();
}

void ZQTableCells::registerTableCellButtonObservers(leveldoc::LevelSprite* sprite) {
  if (sprite == nullptr) {
    engine::log("ZQTableCells: no sprite to register as a cell button");
    return;
  }
  sprite->registerTouchBeganObserver(this, touch_selector(ZQTableCells::btnTouchBegin));
  sprite->registerTouchEndedObserver(this, touch_selector(ZQTableCells::btnTouchEnded));
  sprites.emplace_back(sprite);
}

bool ZQTableCells::isTouchedAtPoint(const engine::Vec2& point) const {
  if (delegate == nullptr) return true;
  return delegate->ZQTableViewBoundingBox().containsPoint(point);
}

// Only the direct parent is compared: a sprite nested one node deeper inside its cell gives -1.
int ZQTableCells::cellIndexOf(const engine::Node* sprite) const {
  const engine::Node* cell = sprite ? sprite->getParent() : nullptr;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].get() == cell) return static_cast<int>(i);
  }
  return -1;
}

namespace {

std::string cellNameOf(const engine::Node* sprite) {
  // A cell that is a plain node, not a level sprite, gives an empty name.
  const auto* cell =
      sprite ? dynamic_cast<const leveldoc::LevelSprite*>(sprite->getParent()) : nullptr;
  return cell ? cell->uniqueName() : std::string();
}

}  // namespace

void ZQTableCells::btnTouchBegin(const leveldoc::TouchInfo& touch) {
  if (!isTouchedAtPoint(touch.location)) return;
  engine::log("Cell Click Begin index %d sprite %s cell %s", cellIndexOf(touch.sprite),
              touch.sprite->uniqueName().c_str(), cellNameOf(touch.sprite).c_str());
}

void ZQTableCells::btnTouchEnded(const leveldoc::TouchInfo& touch) {
  if (!isTouchedAtPoint(touch.location)) return;
  const int index = cellIndexOf(touch.sprite);
  const std::string cellName = cellNameOf(touch.sprite);
  engine::log("Cell Click Ended index %d sprite %s cell %s", index,
              touch.sprite->uniqueName().c_str(), cellName.c_str());
  if (delegate) {
    delegate->ZQTableCellsButton(touch.sprite->uniqueName(), index, cellName,
                                 touch.sprite->swallowsTouches());
  }
}

void ZQTableCells::hideButton(const std::string& name) {
  for (const auto& sprite : sprites) {
    if (sprite->uniqueName() != name) continue;
    sprite->setVisible(false);
    const engine::Vec2 p = sprite->getPosition();
    // A sprite at (100, 50) goes to (-1900, -1950); a second call finds x below -1000 and leaves
    // it there, so repeated calls do not push it further.
    if (p.x >= -1000 && p.y >= -1000) sprite->setPosition(p + engine::Vec2(-2000, -2000));
  }
}

/*
 * Turns key presses into a moving ring and synthetic touches over one layer's widgets. The list of
 * widgets is rebuilt from the level loader on each use rather than stored, and the remembered
 * focus is a bare pointer that is looked up in that fresh list. A key first goes to slide, then
 * either moves the focus or sends a touch down, whose matching touch up comes from keyReleased.
 * Node visibility doubles as the "ring is on" state: showRing and hideRing change it together with
 * the per-frame update, which hides the ring once focused() finds nothing.
 */
#include "ZQFramework.x5/ZQKeyboardFocus.h"

#include <algorithm>
#include <cmath>

#include "ZQFramework.x5/ZQButton.h"
#include "ZQFramework.x5/ZQLayerLHPhysic.h"
#include "ZQFramework.x5/ZQSlideBar.h"
#include "ZQFramework.x5/ZQSwitchButton.h"
#include "ZQFramework.x5/ZQTableCells.h"
#include "ZQFramework.x5/ZQTableView.h"
#include "engine/log.h"
#include "leveldoc/level_loader.h"
#include "leveldoc/level_sprite.h"

namespace {

constexpr engine::Color3B kRingColour{255, 236, 96};
// Widgets whose centres lie this close in height share a row.
constexpr float kRowTolerance = 8.0f;

// Converts two opposite corners and takes their minimum and distance, so a parent that mirrors its
// content still gives a box with a positive size. The sprite must have a parent.
engine::Rect worldBox(const leveldoc::LevelSprite* sprite) {
  const engine::Rect box = sprite->boundingBox();
  const engine::Node* parent = sprite->getParent();
  const engine::Vec2 a = parent->convertToWorldSpace(box.origin);
  const engine::Vec2 b = parent->convertToWorldSpace(box.origin + engine::Vec2(box.size.width, box.size.height));
  return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

engine::Vec2 centreOf(const leveldoc::LevelSprite* sprite) {
  return sprite->getParent()->convertToWorldSpace(sprite->getPosition());
}

}  // namespace

// The node joins the layer only after initWithLayer has succeeded, because showRing and onExit use
// watcher_ without a null check.
ZQKeyboardFocus* ZQKeyboardFocus::attachTo(ZQLayerLHPhysic* layer) {
  if (layer == nullptr || layer->levelLoader() == nullptr) return nullptr;
  auto* focus = new ZQKeyboardFocus();
  if (!focus->initWithLayer(layer)) {
    focus->release();
    return nullptr;
  }
  focus->autorelease();
  layer->addChild(focus, kZOrder);
  return focus;
}

ZQKeyboardFocus::~ZQKeyboardFocus() = default;

bool ZQKeyboardFocus::initWithLayer(ZQLayerLHPhysic* layer) {
  if (!init()) return false;
  layer_ = layer;
  for (engine::Node*& bar : bars_) {
    leveldoc::LevelSprite* piece = layer->levelLoader()->createSpriteWithName("fixPt", "dl", "dl.pshs", this);
    // A missing picture ends the loop but not the initialisation: keys still move and press, and
    // placeRing returns early because bars_[0] is null.
    if (piece == nullptr) {
      engine::log("ZQKeyboardFocus: no \"fixPt\" in \"dl.pshs\"; the focus ring is not drawn");
      break;
    }
    piece->setColor(kRingColour);
    bar = piece;
  }
  setVisible(false);
  // The watcher is created idle and started by showRing. It is a member of this node, so the
  // captured pointer lives as long as the callback can be called through it.
  watcher_ = std::make_unique<ZQKeyTouch>([this] { hideRing(); });
  return true;
}

// Each focusable widget with the picture that stands for it on screen (a switch shows one of two).
std::vector<ZQKeyboardFocus::Widget> ZQKeyboardFocus::widgets() const {
  std::vector<Widget> found;
  leveldoc::LevelLoader* loader = layer_->levelLoader();
  // A disabled GUI yields an empty list, and that one check makes move hide the ring and focused()
  // return null.
  if (loader == nullptr || !layer_->isGUIEnabled()) return found;
  for (leveldoc::LevelSprite* sprite : loader->allSprites()) {
    if (auto* button = dynamic_cast<ZQButton*>(sprite)) {
      if (button->isEnabled() && button->isVisible()) found.push_back({button, button, centreOf(button)});
    } else if (auto* toggle = dynamic_cast<ZQSwitchButton*>(sprite)) {
      // The owner stays the switch in both states, so the focus survives a toggle while the ring
      // goes to whichever picture is showing.
      leveldoc::LevelSprite* shown = toggle->isVisible() ? toggle : toggle->offSprite();
      if (shown != nullptr && shown->isVisible()) found.push_back({toggle, shown, centreOf(shown)});
    } else if (auto* bar = dynamic_cast<ZQSlideBar*>(sprite)) {
      if (bar->isVisible() && bar->knob() != nullptr) found.push_back({bar, bar, centreOf(bar)});
    } else if (auto* table = dynamic_cast<ZQTableView*>(sprite)) {
      addRowButtons(table, found);
    }
  }
  // The buttons of one table share its place: the stable sort keeps them in row order.
  std::stable_sort(found.begin(), found.end(), [](const Widget& a, const Widget& b) {
    if (std::fabs(a.place.y - b.place.y) > kRowTolerance) return a.place.y > b.place.y;
    return a.place.x < b.place.x;
  });
  return found;
}

// The visible buttons of the table's rows, row by row. Of buttons at one spot of a row only the
// one on top (made last) counts: a press there reaches that one.
void ZQKeyboardFocus::addRowButtons(ZQTableView* table, std::vector<Widget>& found) {
  ZQTableCells* cells = table->getDataSource();
  if (cells == nullptr || !table->isVisible()) return;
  const engine::Vec2 place = centreOf(table);
  std::vector<Widget> rows;
  for (const engine::RefPtr<leveldoc::LevelSprite>& held : cells->sprites) {
    leveldoc::LevelSprite* button = held.get();
    // A negative index means the sprite belongs to no row of the table.
    if (button == nullptr || !button->isVisible() || cells->cellIndexOf(button) < 0) continue;
    const auto under = std::find_if(rows.begin(), rows.end(), [button](const Widget& w) {
      return w.owner->getParent() == button->getParent() && w.owner->getPosition() == button->getPosition();
    });
    if (under != rows.end()) rows.erase(under);
    rows.push_back({button, button, place, table});
  }
  // Sorting by cell index keeps buttons of the same row in the order of the sprites list.
  std::stable_sort(rows.begin(), rows.end(), [cells](const Widget& a, const Widget& b) {
    return cells->cellIndexOf(a.owner) < cells->cellIndexOf(b.owner);
  });
  found.insert(found.end(), rows.begin(), rows.end());
}

// Compares focused_ without dereferencing it, so a pointer to a destroyed widget simply finds no
// match. The result points into `all`, which the caller must keep alive while using it.
const ZQKeyboardFocus::Widget* ZQKeyboardFocus::focusedWidget(const std::vector<Widget>& all) const {
  for (const Widget& w : all) {
    if (w.owner == focused_) return &w;
  }
  return nullptr;
}

// A row button that lies outside its table's view brings its row into it.
void ZQKeyboardFocus::scrollIntoView(const Widget& widget) {
  if (widget.table == nullptr || widget.table->getDataSource() == nullptr) return;
  // The test uses the button's centre, so a row that is partly cut off is left alone while that
  // centre is in view.
  if (worldBox(widget.table).containsPoint(centreOf(widget.picture))) return;
  widget.table->setShowingItem(widget.table->getDataSource()->cellIndexOf(widget.owner));
}

// Left and Right on a focused slide bar move its knob that way by a step, reported at once.
bool ZQKeyboardFocus::slide(engine::KeyCode key) {
  if (!isRingShown() || (key != engine::KeyCode::Left && key != engine::KeyCode::Right)) return false;
  const std::vector<Widget> all = widgets();
  const Widget* widget = focusedWidget(all);
  auto* bar = widget ? dynamic_cast<ZQSlideBar*>(widget->owner) : nullptr;
  if (bar == nullptr) return false;
  const float towardsRight = key == engine::KeyCode::Right ? kSlideStep : -kSlideStep;
  // For a bar with direction 1 the sign is reversed: Right steps the value by -0.1 and Left by
  // +0.1.
  bar->stepValue(bar->direction() == 1 ? -towardsRight : towardsRight);
  return true;
}

std::vector<leveldoc::LevelSprite*> ZQKeyboardFocus::focusable() const {
  std::vector<leveldoc::LevelSprite*> pictures;
  for (const Widget& w : widgets()) pictures.push_back(w.picture);
  return pictures;
}

leveldoc::LevelSprite* ZQKeyboardFocus::focused() const {
  // A picture given to showAround takes precedence over the focused widget. It is retained, so it
  // can still be asked for its parent after leaving the layer.
  if (around_) return around_->getParent() != nullptr && around_->isVisible() ? around_.get() : nullptr;
  const std::vector<Widget> all = widgets();
  const Widget* widget = focusedWidget(all);
  return widget ? widget->picture : nullptr;
}

void ZQKeyboardFocus::showAround(leveldoc::LevelSprite* picture) {
  if (picture == nullptr) return;
  around_ = picture;
  showRing();
}

// The ring follows its widget every frame while it shows.
void ZQKeyboardFocus::showRing() {
  if (!isVisible()) {
    setVisible(true);
    watcher_->start();
    scheduleUpdate();
  }
  // Placing the ring at once avoids a frame at its former position.
  placeRing();
}

bool ZQKeyboardFocus::keyPressed(engine::KeyCode key) {
  if (slide(key)) return true;
  switch (key) {
    case engine::KeyCode::Tab:
    case engine::KeyCode::Right:
    case engine::KeyCode::Down: move(+1); return true;
    case engine::KeyCode::Left:
    case engine::KeyCode::Up: move(-1); return true;
    case engine::KeyCode::Enter:
    case engine::KeyCode::Space: {
      // With the ring hidden, or around a picture that is not a widget, Enter and Space press
      // nothing and just bring the ring to a widget.
      leveldoc::LevelSprite* widget = isRingShown() && !around_ ? focused() : nullptr;
      if (widget == nullptr) {
        move(0);
        return true;
      }
      const std::vector<Widget> all = widgets();
      // Scrolling has to come before centreOf below, since it can move the button and the touch
      // must land where the button ends up.
      if (const Widget* pressed = focusedWidget(all)) scrollIntoView(*pressed);
      pressing_ = true;
      pressPoint_ = centreOf(widget);
      ZQKeyTouch::down(pressPoint_);
      return true;
    }
    default: return false;
  }
}

void ZQKeyboardFocus::keyReleased(engine::KeyCode key) {
  // An Enter that only showed the ring left pressing_ false, so its release sends no touch.
  // Otherwise the stored point is used, even if the widget has since moved or gone.
  if ((key != engine::KeyCode::Enter && key != engine::KeyCode::Space) || !pressing_) return;
  pressing_ = false;
  ZQKeyTouch::up(pressPoint_);
}

// step 0 only shows the ring (on the focused widget, else the first).
void ZQKeyboardFocus::move(int step) {
  const std::vector<Widget> all = widgets();
  if (all.empty()) {
    hideRing();
    return;
  }
  // Read before around_ is cleared, because the first key after showAround returns to the focused
  // widget without stepping.
  const bool wasAround = around_ != nullptr;
  around_ = nullptr;
  auto at = std::find_if(all.begin(), all.end(), [this](const Widget& w) { return w.owner == focused_; });
  const int count = static_cast<int>(all.size());
  // A focused widget that went away leaves its place to the one after it.
  int index = std::min(place_, count - 1);
  // If the focused widget is gone, the step is ignored and the old place is used, capped at the
  // end: place 4 with four widgets left gives index 3.
  if (at != all.end()) {
    index = static_cast<int>(at - all.begin());
    // Adding count before the second remainder keeps the index from going negative: with 5
    // widgets, index 0 and step -1 give (-1 + 5) % 5 = 4.
    if (isRingShown() && !wasAround) index = ((index + step) % count + count) % count;
  }
  focused_ = all[index].owner;
  place_ = index;
  scrollIntoView(all[index]);
  showRing();
}

// focused_ and place_ are kept, so the next key shows the ring where it was. The watcher is left
// running until onExit.
void ZQKeyboardFocus::hideRing() {
  around_ = nullptr;
  setVisible(false);
  unscheduleUpdate();
}

void ZQKeyboardFocus::update(float) {
  if (focused() == nullptr) {
    hideRing();  // the widget went away or was disabled: the next key finds another
    return;
  }
  placeRing();
}

// The four bars around the widget's box, in the layer's space.
void ZQKeyboardFocus::placeRing() {
  leveldoc::LevelSprite* widget = focused();
  if (widget == nullptr || bars_[0] == nullptr) return;
  const engine::Rect box = worldBox(widget);
  const engine::Vec2 low = layer_->convertToNodeSpace(box.origin - engine::Vec2(kMargin, kMargin));
  const engine::Vec2 high = layer_->convertToNodeSpace(
      box.origin + engine::Vec2(box.size.width + kMargin, box.size.height + kMargin));
  // With an unscaled layer at the world origin, a 100 x 40 box grows by the margin of 3 on each
  // side to w = 106 and h = 46. The horizontal bars are then 108 long, the extra thickness filling
  // the corners.
  const float w = high.x - low.x, h = high.y - low.y;
  const float unit = bars_[0]->getContentSize().width;  // "fixPt" is a square
  if (unit <= 0) return;
  const struct {
    engine::Vec2 centre;
    float width, height;
  } pieces[4] = {{{low.x + w / 2, low.y}, w + kThickness, kThickness},
                 {{low.x + w / 2, high.y}, w + kThickness, kThickness},
                 {{low.x, low.y + h / 2}, kThickness, h},
                 {{high.x, low.y + h / 2}, kThickness, h}};
  for (int i = 0; i < 4; ++i) {
    // The bars are children of this node but get positions in the layer's space, so this node must
    // stay at the layer's origin, unscaled.
    bars_[i]->setPosition(pieces[i].centre);
    bars_[i]->setScaleX(pieces[i].width / unit);
    bars_[i]->setScaleY(pieces[i].height / unit);
  }
}

void ZQKeyboardFocus::onExit() {
  watcher_->stop();
  engine::Node::onExit();
}

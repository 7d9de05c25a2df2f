/*
 * Turns key presses into movement of a four-bar ring and into a touch at the ringed widget's
 * position. Most operations start from widgets(), which rebuilds the ordered list from the
 * loader's current sprites, so the remembered pointer is compared but not followed. move() chooses
 * the owner, shows the ring and starts both the per-frame update and the touch watcher. hideRing()
 * stops the update only; the watcher stays registered until onExit().
 */
#include "ZQFramework.x5/ZQKeyboardFocus.h"

#include <algorithm>
#include <cmath>

#include "ZQFramework.x5/ZQButton.h"
#include "ZQFramework.x5/ZQLayerLHPhysic.h"
#include "ZQFramework.x5/ZQSwitchButton.h"
#include "engine/log.h"
#include "leveldoc/level_loader.h"
#include "leveldoc/level_sprite.h"

namespace {

constexpr engine::Color3B kRingColour{255, 236, 96};
// Widgets whose centres lie this close in height share a row.
constexpr float kRowTolerance = 8.0f;

// Takes two opposite corners to world space and sorts them, so a mirrored parent still gives a
// lower-left origin and a positive size. Under a parent at x 100 with x scale -1, a box from 10 to
// 30 maps to 90 and 70, and the result starts at 70 with width 20. The sprite must have a parent.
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

ZQKeyboardFocus* ZQKeyboardFocus::attachTo(ZQLayerLHPhysic* layer) {
  if (layer == nullptr || layer->levelLoader() == nullptr) return nullptr;
  auto* focus = new ZQKeyboardFocus();
  // Until the layer takes it, the only reference is the one from new, so a failed initialisation
  // has to give it back here.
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
    if (piece == nullptr) {
      // A missing picture does not fail initialisation: the keys still move and press, and
      // placeRing() returns early because the first bar is null.
      engine::log("ZQKeyboardFocus: no \"fixPt\" in \"dl.pshs\"; the focus ring is not drawn");
      break;
    }
    piece->setColor(kRingColour);
    bar = piece;
  }
  // This node's visibility is also the state that isRingShown() reports, so it must start hidden
  // for the first key to show the ring without moving.
  setVisible(false);
  watcher_ = std::make_unique<ZQKeyTouch>([this] { hideRing(); });
  return true;
}

// Each focusable widget with the picture that stands for it on screen (a switch shows one of two).
std::vector<ZQKeyboardFocus::Widget> ZQKeyboardFocus::widgets() const {
  std::vector<Widget> found;
  leveldoc::LevelLoader* loader = layer_->levelLoader();
  // A disabled GUI yields an empty list, which makes the next update() or move() hide the ring.
  if (loader == nullptr || !layer_->isGUIEnabled()) return found;
  for (leveldoc::LevelSprite* sprite : loader->allSprites()) {
    if (auto* button = dynamic_cast<ZQButton*>(sprite)) {
      if (button->isEnabled() && button->isVisible()) found.push_back({button, button});
    } else if (auto* toggle = dynamic_cast<ZQSwitchButton*>(sprite)) {
      // A visible switch stands for itself; otherwise its off picture does, if there is one and it
      // is visible. The owner stays the same in both states, so flipping the switch does not lose
      // the focus.
      leveldoc::LevelSprite* shown = toggle->isVisible() ? toggle : toggle->offSprite();
      if (shown != nullptr && shown->isVisible()) found.push_back({toggle, shown});
    }
  }
  // Higher world y comes first. For widgets at (50, 200) and (20, 195) the gap of 5 is within
  // kRowTolerance, so x decides and the second leads; at (20, 190) the gap of 10 puts the first
  // ahead.
  std::stable_sort(found.begin(), found.end(), [](const Widget& a, const Widget& b) {
    const engine::Vec2 pa = centreOf(a.picture), pb = centreOf(b.picture);
    if (std::fabs(pa.y - pb.y) > kRowTolerance) return pa.y > pb.y;
    return pa.x < pb.x;
  });
  return found;
}

std::vector<leveldoc::LevelSprite*> ZQKeyboardFocus::focusable() const {
  std::vector<leveldoc::LevelSprite*> pictures;
  for (const Widget& w : widgets()) pictures.push_back(w.picture);
  return pictures;
}

leveldoc::LevelSprite* ZQKeyboardFocus::focused() const {
  // Searching afresh means a widget that has been destroyed, hidden or disabled gives null instead
  // of a stale pointer.
  for (const Widget& w : widgets()) {
    if (w.owner == focused_) return w.picture;
  }
  return nullptr;
}

bool ZQKeyboardFocus::keyPressed(engine::KeyCode key) {
  switch (key) {
    case engine::KeyCode::Tab:
    case engine::KeyCode::Right:
    case engine::KeyCode::Down: move(+1); return true;
    case engine::KeyCode::Left:
    case engine::KeyCode::Up: move(-1); return true;
    case engine::KeyCode::Enter:
    case engine::KeyCode::Space: {
      leveldoc::LevelSprite* widget = isRingShown() ? focused() : nullptr;
      if (widget == nullptr) {
        move(0);
        return true;
      }
      pressing_ = true;
      // The point is stored so that the release goes where the press went, even if the widget
      // moves or the focus changes in between.
      pressPoint_ = centreOf(widget);
      ZQKeyTouch::down(pressPoint_);
      return true;
    }
    default: return false;
  }
}

void ZQKeyboardFocus::keyReleased(engine::KeyCode key) {
  // A release counts only if its press sent a touch; the key that merely brought up the ring sent
  // none.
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
  auto at = std::find_if(all.begin(), all.end(), [this](const Widget& w) { return w.owner == focused_; });
  const int count = static_cast<int>(all.size());
  int index = 0;
  if (at != all.end()) {
    index = static_cast<int>(at - all.begin());
    // Adding count keeps the index non-negative, since C++ gives -1 % 5 as -1. With five widgets,
    // step -1 from index 0 gives (-1 + 5) % 5 = 4, and step +1 from 4 gives 0. A hidden ring
    // reappears where it was.
    if (isRingShown()) index = ((index + step) % count + count) % count;
  }
  focused_ = all[index].owner;
  setVisible(true);
  watcher_->start();
  scheduleUpdate();
  placeRing();
}

void ZQKeyboardFocus::hideRing() {
  // focused_ is kept, so the next key brings the ring back to the same widget if it still
  // qualifies.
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
  // In an unscaled layer at the origin, a box from (100, 50) to (140, 70) gives low (97, 47) and
  // high (143, 73), so w is 46 and h 26. The horizontal bars are 48 long, one point past each
  // side, which fills the corners.
  const float w = high.x - low.x, h = high.y - low.y;
  const float unit = bars_[0]->getContentSize().width;  // "fixPt" is a square
  // The scales below divide by this.
  if (unit <= 0) return;
  const struct {
    engine::Vec2 centre;
    float width, height;
  } pieces[4] = {{{low.x + w / 2, low.y}, w + kThickness, kThickness},
                 {{low.x + w / 2, high.y}, w + kThickness, kThickness},
                 {{low.x, low.y + h / 2}, kThickness, h},
                 {{high.x, low.y + h / 2}, kThickness, h}};
  for (int i = 0; i < 4; ++i) {
    bars_[i]->setPosition(pieces[i].centre);
    bars_[i]->setScaleX(pieces[i].width / unit);
    bars_[i]->setScaleY(pieces[i].height / unit);
  }
}

void ZQKeyboardFocus::onExit() {
  watcher_->stop();
  engine::Node::onExit();
}

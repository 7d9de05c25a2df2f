// Keyboard focus over the widgets of one level layer (a menu or a dialog): Tab, Right and Down
// move to the next enabled button, switch, slide bar or table-row button in reading order (rows
// from the top, each from the left; the buttons of a table's rows together, row after row, where
// the table lies), Left and Up to the one before, wrapping round; Enter or Space presses the
// focused one with the keyboard's own touch at its centre (down with the key, up with its
// release), so it works exactly as a finger's press would. On a slide bar Left and Right move the
// knob by a tenth instead, reported as a finger's release would be. A row button outside its
// table's view scrolls its row into view when it gets the focus. The first key after the ring was
// hidden only shows it. A layer that presses a picture of its own with the keys (not a widget)
// can show the ring around it (showAround).
//
// The focus is this node: a ring of four thin bars around the focused widget, a child of the
// layer drawn above everything, following the widget every frame. A finger touching the screen
// hides it until the next key. A widget counts when it is visible and the layer's GUI is enabled,
// and a button also when it is enabled; a switch counts by the picture of its state.
//
// Ownership: the layer owns this node through the node tree; the focused widget is held only by
// pointer and looked up again among the layer's widgets before every use.
#pragma once

#include <memory>
#include <vector>

#include "ZQFramework.x5/ZQKeyTouch.h"
#include "engine/keypad_dispatcher.h"
#include "engine/node.h"
#include "engine/ref.h"

namespace leveldoc {
class LevelSprite;
}
class ZQLayerLHPhysic;
class ZQTableView;

class ZQKeyboardFocus : public engine::Node {
 public:
  static constexpr int kZOrder = 10000;
  static constexpr float kMargin = 3.0f;     // points between the widget's box and the ring
  static constexpr float kThickness = 2.0f;  // of each bar, in points
  static constexpr float kSlideStep = 0.1f;  // of a slide bar's value, per Left or Right

  // A new focus for `layer`, added to it (which then owns it). Null without a loader.
  static ZQKeyboardFocus* attachTo(ZQLayerLHPhysic* layer);
  ~ZQKeyboardFocus() override;

  // What the layer's keypad delegate passes on; true when the key was for the focus.
  bool keyPressed(engine::KeyCode key);
  void keyReleased(engine::KeyCode key);
  void hideRing();
  bool isRingShown() const { return isVisible(); }
  // Shows the ring around `picture`, a sprite of the layer that the layer itself presses with the
  // keys, until the ring is hidden or a key moves it to a widget.
  void showAround(leveldoc::LevelSprite* picture);
  // The picture of the focused widget, or null.
  leveldoc::LevelSprite* focused() const;
  // The pictures of the widgets focus moves over, in order.
  std::vector<leveldoc::LevelSprite*> focusable() const;

  void update(float dt) override;
  void onExit() override;

 private:
  struct Widget {
    leveldoc::LevelSprite* owner;    // the button, switch, slide bar or row button
    leveldoc::LevelSprite* picture;  // what shows it: the switch's own or its off picture
    engine::Vec2 place;              // where it sorts: its centre, or its table's
    ZQTableView* table = nullptr;    // the table of a row button
  };
  ZQKeyboardFocus() = default;
  bool initWithLayer(ZQLayerLHPhysic* layer);
  std::vector<Widget> widgets() const;
  static void addRowButtons(ZQTableView* table, std::vector<Widget>& found);
  const Widget* focusedWidget(const std::vector<Widget>& all) const;
  static void scrollIntoView(const Widget& widget);
  bool slide(engine::KeyCode key);
  void move(int step);
  void showRing();
  void placeRing();

  ZQLayerLHPhysic* layer_ = nullptr;      // non-owning: the parent
  leveldoc::LevelSprite* focused_ = nullptr;  // an owner; compared with the layer's widgets before use
  int place_ = 0;                         // the focused widget's place in the order
  engine::RefPtr<leveldoc::LevelSprite> around_;  // the picture of showAround, while the ring is on it
  engine::Node* bars_[4] = {};            // children of this node
  std::unique_ptr<ZQKeyTouch> watcher_;
  bool pressing_ = false;                 // the keyboard's touch is down on a widget
  engine::Vec2 pressPoint_;
};

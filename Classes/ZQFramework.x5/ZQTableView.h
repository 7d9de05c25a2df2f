// The scrolling list of the level-over dialog and the leaderboard (tag 6, record "LHTableView").
//
// In the level document it is a plain rectangle that fixes the visible area. At run time it holds
// a container layer (z 999) with the cells of its data source (ZQTableCells), draws its children
// only inside its own rectangle (scissor test), scrolls the container with the finger, glides on
// after release, bounces back into range, and reports to the owning level layer:
// ZQTableViewMovement(container y, container height, view height) on every movement and
// ZQTableViewButton(sprite, index, cell, table name) for clicks on cell buttons.
//
// Directions ("Direction"): 0 vertical, 1 horizontal, 2 both, 3 vertical with cell 0 at the bottom
// (others: vertical). Vertical lists put cell 0 at the top and start scrolled to it.
//
// Offsets: the container may rest between minContainerOffset() = view size - container size and
// maxContainerOffset() = (0, 0). The finger may drag it 10 % of the view's size beyond either end
// (the insets), except in menu mode.
//
// Touch and glide, frame by frame (distances in points, "delta" = the finger's movement since the
// last event, "v" = scroll distance, the container's last movement per frame):
//
//   state      event          condition                       what happens               next
//   ---------  -------------  ------------------------------  -------------------------  --------
//   resting    touch down     -                               clicks allowed; v = 0      pressed
//   gliding    touch down     |v| > 1                         clicks not allowed; v = 0  pressed
//                                                             (the glide stops next frame)
//   pressed    finger moves   < 15 from the start on x and y  nothing                    pressed
//   pressed    finger moves   >= 15 on x or y                 dragging, clicks never     dragging
//                                                             again this touch; follow
//   dragging   finger moves   -                               container += delta (only y  dragging
//                                                             vertical, only x horizontal),
//                                                             clamped to the insets;
//                                                             v = delta - (clamped - unclamped)
//   dragging   finger lifts   -                               glide every frame          gliding
//   pressed    finger lifts   -                               back into range if out      resting
//   gliding    frame          finger down                     glide stops                pressed
//   gliding    frame          -                               container += v, clamped    gliding
//                                                             to the insets;
//                                                             v = (v - (clamped -
//                                                             unclamped)) x 0.95
//   gliding    frame          |v| <= 1, or at an inset (menu  glide stops; 0.1 s move    resting
//                             mode: snapped to the nearest    back between the container
//                             cell boundary first, always)    offsets; v = 0
//
// Cell buttons (registered by the data source) click when the touch ends inside the table and
// either the sprite swallows touches ("forced") or clicks are allowed: the touch began with the
// list at rest and never became a drag.
//
// Ownership: the container belongs to the node tree. The data source is owned: setDataSource
// takes over the creator's reference (make it with new + init, do not autorelease it) and releases
// it when it is replaced or the table view goes. The receiver is non-owning.
//
// Without its record the table view logs and works as a vertical list.
#pragma once

#include <string>

#include "ZQFramework.x5/ZQClipRect.h"
#include "ZQFramework.x5/ZQTableCells.h"
#include "ZQFramework.x5/ZQTableCellsDelegate.h"
#include "ZQFramework.x5/ZQTableViewDelegate.h"
#include "engine/layer.h"
#include "engine/ref.h"
#include "leveldoc/level_sprite.h"
#include "leveldoc/touch_observers.h"

class ZQTableView : public leveldoc::LevelSprite, public ZQTableCellsDelegate {
 public:
  enum Direction : unsigned { kVertical = 0, kHorizontal = 1, kBoth = 2 };
  static constexpr unsigned kDirectionFirstCellAtBottom = 3;
  static constexpr int kContainerZ = 999;
  static constexpr float kDragThreshold = 15;     // points from the touch's start
  static constexpr float kOverscroll = 0.1f;      // of the view's size, beyond each end
  static constexpr float kGlideDecay = 0.95f;     // the glide keeps 95 % per frame
  static constexpr float kRestSpeed = 1;          // points per frame: at rest
  static constexpr float kAnimatedScrollSeconds = 0.1f;

  static leveldoc::LevelSprite* spriteWithDescription(const leveldoc::SpriteDescription& d);
  static leveldoc::LevelSprite* batchSpriteWithDescription(const leveldoc::SpriteDescription& d,
                                                           engine::SpriteBatchNode* batch);

  ~ZQTableView() override;
  void postInit() override;

  // Non-owning: the level layer that owns this widget through the node tree.
  void setDelegate(ZQTableViewDelegate* receiver) { receiver_ = receiver; }
  ZQTableViewDelegate* delegate() const { return receiver_; }

  // Takes over the caller's reference (see the header comment). A previous data source is
  // released with its container, and a new empty container takes its place.
  void setDataSource(ZQTableCells* cells);
  ZQTableCells* getDataSource() const { return dataSource_.get(); }
  // Lays the data source's cells out in the container (logged assertion without a data source).
  void reloadData();

  void setContentOffset(const engine::Vec2& offset);
  // Animated: a 0.1 s move.
  void setContentOffset(const engine::Vec2& offset, bool animated);
  void setContentOffset(const engine::Vec2& offset, float duration);
  engine::Vec2 contentOffset() const;
  engine::Vec2 maxContainerOffset() const;
  engine::Vec2 minContainerOffset() const;
  // Moves the container back between the container offsets, if it is outside.
  void relocateContainer(bool animated);

  // Vertical lists only: the top edge of cell i at the middle of the view (cell 0 at the bottom:
  // cell i near the middle, never above the start).
  void setShowingItem(int index);
  // No drag beyond the ends; glides end on a cell boundary.
  void setMenuMode();
  // Vertical lists only: cell i at the top of the view.
  void setMenuShowingItem(int index);

  void ZQTableCellsButton(std::string spriteName, int index, std::string cellName,
                          bool forced) override;
  engine::Rect ZQTableViewBoundingBox() override;

  // --- State, for screens and checks ----------------------------------------------------------
  // The container layer (a child, owned by the node tree); null inside a sprite batch.
  engine::Layer* container() const { return container_; }
  unsigned direction() const { return direction_; }
  bool isFirstCellAtBottom() const { return firstCellAtBottom_; }
  bool isMenuMode() const { return menuMode_; }
  bool isTouching() const { return touching_; }
  bool isDragging() const { return dragging_; }
  bool areClicksAllowed() const { return clicksAllowed_; }
  bool isGliding() const { return gliding_; }
  const engine::Vec2& scrollDistance() const { return scrollDistance_; }
  const engine::Vec2& maxInset() const { return maxInset_; }
  const engine::Vec2& minInset() const { return minInset_; }
  const engine::Size& viewSize() const { return size_; }
  const ZQClipRect& clipRect() const { return clip_; }

  void setPosition(const engine::Vec2& position) override;
  using Node::setPosition;
  void visit(engine::Renderer& renderer, const engine::AffineTransform& parentWorld) override;

 private:
  void createContainer();
  void computeInsets();
  void setupTableView(float dt);
  void tableTouchBegan(const leveldoc::TouchInfo& touch);
  void tableTouchMoved(const leveldoc::TouchInfo& touch);
  void tableTouchEnded(const leveldoc::TouchInfo& touch);
  void deaccelerateScrolling(float dt);
  void stopGliding();
  bool isAtInset(const engine::Vec2& offset) const;
  void snapToCellBoundary();
  void performedAnimatedScroll(float dt);
  void stoppedAnimatedScroll();
  void reportMovement();
  engine::Vec2 clampToInsets(const engine::Vec2& offset) const;

  ZQTableViewDelegate* receiver_ = nullptr;  // non-owning (see setDelegate)
  engine::RefPtr<ZQTableCells> dataSource_;   // owned
  ZQClipRect clip_;
  engine::Size size_;
  engine::Layer* container_ = nullptr;  // a child: owned by the node tree
  engine::Vec2 maxInset_;
  engine::Vec2 minInset_;
  bool bounce_ = true;
  unsigned direction_ = kVertical;
  bool firstCellAtBottom_ = false;
  bool menuMode_ = false;
  bool touching_ = false;
  bool dragging_ = false;
  bool clicksAllowed_ = false;
  bool gliding_ = false;
  engine::Vec2 scrollDistance_;
  engine::Vec2 touchStart_;
  engine::Vec2 touchLast_;
};

/*
 * Scrolls a column or row of cells by moving the container that holds them under a fixed
 * rectangle. postInit() makes the container, and the touch observers follow once there is a
 * loader; cells appear after setDataSource() and then reloadData(), which sizes the container and
 * renews the scroll limits. Drags and glide frames clamp to the insets and go through
 * setContentOffset(), which moves the container and reports it, and the glide starts with the
 * speed of the last drag step. The table's own touches also settle clicksAllowed_, which decides
 * whether a click from the data source reaches the receiver.
 */
#include "ZQFramework.x5/ZQTableView.h"

#include <algorithm>
#include <cmath>

#include "ZQFramework.x5/LHAbstractClass.h"
#include "ZQFramework.x5/LHTableView.h"
#include "ZQFramework.x5/ZQAssert.h"
#include "ZQFramework.x5/ZQWidgetSupport.h"
#include "engine/actions.h"
#include "engine/log.h"

namespace {

// lo wins over hi: a list shorter than its view has lo above hi and rests at lo (its first cell
// at the top of the view).
float clampBetween(float value, float lo, float hi) { return std::max(lo, std::min(hi, value)); }

}  // namespace

leveldoc::LevelSprite* ZQTableView::spriteWithDescription(const leveldoc::SpriteDescription& d) {
  return ZQWidgetSupport::makeWidget<ZQTableView>(d);
}

leveldoc::LevelSprite* ZQTableView::batchSpriteWithDescription(
    const leveldoc::SpriteDescription& d, engine::SpriteBatchNode*) {
  return ZQWidgetSupport::makeWidget<ZQTableView>(d);
}

// Someone else may still hold a reference to the data source, so it must not keep a pointer to a
// table that is gone.
ZQTableView::~ZQTableView() {
  if (dataSource_) dataSource_->delegate = nullptr;
}

void ZQTableView::postInit() {
  auto* record = ZQWidgetSupport::recordOf<LHTableView>(*this, "LHTableView");
  if (record == nullptr) {
    ZQ_ASSERT_FAILED("ZQTableView needs its LHTableView record");
  } else {
    const unsigned code = LHAbstractClass::codeFromNumber(record->direction);
    if (code <= kBoth) direction_ = code;
    // Code 3 is split into the vertical direction and a flag, so the scrolling code only has to
    // tell vertical, horizontal and both apart. Any higher code leaves the vertical default.
    if (code == kDirectionFirstCellAtBottom) {
      direction_ = kVertical;
      firstCellAtBottom_ = true;
    }
  }
  size_ = boundingBox().size;
  setOpacity(0);
  createContainer();
  computeInsets();
  bounce_ = true;
  touching_ = dragging_ = menuMode_ = false;
  clip_ = ZQClipRect::forNode(*this);
  // The loader may not be set yet, so setupTableView() runs every frame until it is, then
  // unschedules itself and registers the observers once.
  schedule(schedule_selector(ZQTableView::setupTableView), 0);
}

void ZQTableView::createContainer() {
  engine::Layer* container = engine::Layer::create();
  container->setContentSize(engine::Size(0, 0));  // nothing in it yet
  addChild(container, kContainerZ);
  // The parent tells whether addChild() accepted the layer. If not, container_ stays null, and the
  // methods that move or measure the container test for that first.
  if (container->getParent() != this) {
    engine::log("ZQTableView '%s': the sprite cannot hold its cells (in a sprite batch?)",
                uniqueName().c_str());
    container_ = nullptr;
    return;
  }
  container_ = container;
}

void ZQTableView::setupTableView(float) {
  if (loader() == nullptr) return;
  unschedule(schedule_selector(ZQTableView::setupTableView));
  registerTouchBeganObserver(this, touch_selector(ZQTableView::tableTouchBegan));
  registerTouchMovedObserver(this, touch_selector(ZQTableView::tableTouchMoved));
  registerTouchEndedObserver(this, touch_selector(ZQTableView::tableTouchEnded));
}

// --- Data --------------------------------------------------------------------------------------

void ZQTableView::setDataSource(ZQTableCells* cells) {
  if (dataSource_) {
    // The old cells leave the tree with their container, before the reference to their data source
    // is dropped below.
    if (container_) container_->removeFromParentAndCleanup(true);
    createContainer();
    dataSource_->delegate = nullptr;
  }
  // adopt() takes the creator's reference as it is instead of adding one; the assignment releases
  // the previous data source.
  dataSource_ = engine::RefPtr<ZQTableCells>::adopt(cells);
  if (dataSource_) dataSource_->delegate = this;
}

void ZQTableView::reloadData() {
  if (!dataSource_) {
    ZQ_ASSERT_FAILED("Datasource not defined!");
    return;
  }
  if (container_ == nullptr) return;
  const int n = dataSource_->noOfCells();
  const engine::Size cell = dataSource_->cellSize();
  if (direction_ == kHorizontal) {
    container_->setContentSize(engine::Size(n * cell.width, cell.height));
  } else {
    // A list that scrolls both ways is laid out as a column too. Ten cells of 200 x 50 make a
    // container of 200 x 500.
    container_->setContentSize(engine::Size(cell.width, n * cell.height));
  }
  // The insets depend on the container's size, so they have to be renewed after it changes and
  // before the next drag.
  computeInsets();
  const float containerHeight = container_->getContentSize().height;
  for (int i = 0; i < n; ++i) {
    engine::Node* node = dataSource_->cellAtIndex(i);
    // With the anchor in the lower left corner, the positions below are the cells' lower left
    // corners.
    node->ignoreAnchorPointForPosition(false);
    node->setAnchorPoint(engine::Vec2(0, 0));
    node->setScale(1.0f);
    if (direction_ == kHorizontal) {
      node->setPosition(i * cell.width, 0);
    } else if (firstCellAtBottom_) {
      node->setPosition(0, i * cell.height);
    } else {
      // y grows upwards, so cell 0 gets the highest place: with ten cells 50 high it lies at 450
      // and cell 9 at 0.
      node->setPosition(0, containerHeight - (i + 1) * cell.height);
    }
    // A cell that is already in the container is only repositioned, so reloadData() can be called
    // again. One that hangs elsewhere is detached first, because a node has one parent.
    if (node->getParent() == container_) continue;
    if (node->getParent() != nullptr) node->removeFromParentAndCleanup(false);
    container_->addChild(node);
  }
  if (direction_ == kVertical && !firstCellAtBottom_) {
    // A container 500 high in a view 200 high goes to y = -300, which brings its top edge level
    // with the top of the view.
    setContentOffset(engine::Vec2(0, -(containerHeight - getContentSize().height)));
  }
}

// With a view 200 high and a container 500 high, y may rest between -300 and 0 and be dragged
// between -320 and 20. In menu mode both ranges are the same.
void ZQTableView::computeInsets() {
  maxInset_ = maxContainerOffset();
  minInset_ = minContainerOffset();
  if (menuMode_) return;
  maxInset_ = maxInset_ + engine::Vec2(kOverscroll * size_.width, kOverscroll * size_.height);
  minInset_ = minInset_ - engine::Vec2(kOverscroll * size_.width, kOverscroll * size_.height);
}

// --- Offsets -----------------------------------------------------------------------------------

engine::Vec2 ZQTableView::contentOffset() const {
  return container_ ? container_->getPosition() : engine::Vec2(0, 0);
}

engine::Vec2 ZQTableView::maxContainerOffset() const { return engine::Vec2(0, 0); }

engine::Vec2 ZQTableView::minContainerOffset() const {
  if (container_ == nullptr) return engine::Vec2(0, 0);
  const engine::Size view = getContentSize();
  const engine::Size content = container_->getContentSize();
  return engine::Vec2(view.width - content.width * container_->getScaleX(),
                      view.height - content.height * container_->getScaleY());
}

void ZQTableView::setContentOffset(const engine::Vec2& offset) { setContentOffset(offset, false); }

void ZQTableView::setContentOffset(const engine::Vec2& offset, bool animated) {
  if (container_ == nullptr) return;
  if (animated) {
    // The constant is a float, so this picks the overload with a duration and not this one again.
    setContentOffset(offset, kAnimatedScrollSeconds);
    return;
  }
  engine::Vec2 target = offset;
  // While bounce_ is set the offset is taken as given, so callers that need a limit clamp first,
  // as the drag and the glide do with the insets.
  if (!bounce_) {
    const engine::Vec2 lo = minContainerOffset();
    const engine::Vec2 hi = maxContainerOffset();
    target = engine::Vec2(clampBetween(offset.x, lo.x, hi.x), clampBetween(offset.y, lo.y, hi.y));
  }
  container_->setPosition(target);
  reportMovement();
}

void ZQTableView::setContentOffset(const engine::Vec2& offset, float duration) {
  if (container_ == nullptr) return;
  // A newer scroll replaces one still under way, so two moves never pull the list apart.
  container_->stopAllActions();
  container_->runAction(engine::Sequence::create(
      engine::MoveTo::create(duration, offset),
      engine::CallFunc::create(this, callfunc_selector(ZQTableView::stoppedAnimatedScroll)),
      nullptr));
  schedule(schedule_selector(ZQTableView::performedAnimatedScroll), 0);
  // This sequence runs on the table, not on the container, so the stopAllActions() above does not
  // cancel it. It reports the container's place once the duration has passed; the move itself
  // reports nothing on the way.
  runAction(engine::Sequence::create(
      engine::DelayTime::create(duration),
      engine::CallFunc::create(this, callfunc_selector(ZQTableView::reportMovement)), nullptr));
}

void ZQTableView::performedAnimatedScroll(float) {
  if (touching_) unschedule(schedule_selector(ZQTableView::performedAnimatedScroll));
}

void ZQTableView::stoppedAnimatedScroll() {
  unschedule(schedule_selector(ZQTableView::performedAnimatedScroll));
}

void ZQTableView::relocateContainer(bool animated) {
  if (container_ == nullptr) return;
  const engine::Vec2 now = container_->getPosition();
  const engine::Vec2 lo = minContainerOffset();
  const engine::Vec2 hi = maxContainerOffset();
  engine::Vec2 clamped = now;
  // Only the axes the list scrolls on are clamped. Otherwise a vertical list 150 wide in a view
  // 200 wide would be pushed 50 to the right, its lower x limit.
  if (direction_ != kVertical) clamped.x = clampBetween(now.x, lo.x, hi.x);
  if (direction_ != kHorizontal) clamped.y = clampBetween(now.y, lo.y, hi.y);
  if (clamped != now) setContentOffset(clamped, animated);
}

void ZQTableView::setShowingItem(int index) {
  if (direction_ != kVertical || !dataSource_ || container_ == nullptr) return;
  const float cellHeight = dataSource_->cellSize().height;
  const float viewHeight = getContentSize().height;
  if (firstCellAtBottom_) {
    // With cells 50 high in a view 200 high, item 6 gives -300 + 100 = -200. Item 1 would give 50
    // and is held at 0, the start of the list.
    setContentOffset(engine::Vec2(0, std::min(0.0f, -index * cellHeight + viewHeight / 2)));
  } else {
    const float containerHeight = container_->getContentSize().height;
    // For a container 500 high, a view 200 high and cells 50 high, item 3 gives -250: its top
    // edge, at 350 in the container, lands at 100, the middle of the view. The result is not
    // clamped to the container offsets.
    setContentOffset(
        engine::Vec2(0, -(containerHeight - viewHeight / 2 - index * cellHeight)));
  }
}

void ZQTableView::setMenuMode() {
  menuMode_ = true;
  computeInsets();
}

void ZQTableView::setMenuShowingItem(int index) {
  if (direction_ != kVertical || !dataSource_ || container_ == nullptr) return;
  const float cellHeight = dataSource_->cellSize().height;
  const float containerHeight = container_->getContentSize().height;
  // With the same sizes, item 2 gives -(500 - 200 - 100) = -200, so its top edge at 400 lands at
  // 200, the top of the view.
  setContentOffset(
      engine::Vec2(0, -(containerHeight - getContentSize().height - index * cellHeight)));
}

void ZQTableView::reportMovement() {
  if (receiver_ == nullptr || container_ == nullptr) return;
  receiver_->ZQTableViewMovement(container_->getPositionY(),
                                 container_->getContentSize().height, getContentSize().height);
}

// --- Touches -----------------------------------------------------------------------------------

engine::Vec2 ZQTableView::clampToInsets(const engine::Vec2& offset) const {
  return engine::Vec2(clampBetween(offset.x, minInset_.x, maxInset_.x),
                      clampBetween(offset.y, minInset_.y, maxInset_.y));
}

void ZQTableView::tableTouchBegan(const leveldoc::TouchInfo& touch) {
  touchStart_ = touchLast_ = touch.location;
  dragging_ = false;
  // This has to read the speed before it is zeroed below: what is left of a glide tells that the
  // touch caught a moving list and must not count as a click.
  clicksAllowed_ = scrollDistance_.length() <= kRestSpeed;
  touching_ = true;
  scrollDistance_ = engine::Vec2(0, 0);
}

void ZQTableView::tableTouchMoved(const leveldoc::TouchInfo& touch) {
  if (!touching_ || container_ == nullptr) return;
  const engine::Vec2 p = touch.location;
  // touchLast_ stays at the start until the threshold is passed, so the first drag step covers the
  // whole way from there and the list catches up with the finger.
  if (!dragging_ && std::fabs(p.x - touchStart_.x) < kDragThreshold &&
      std::fabs(p.y - touchStart_.y) < kDragThreshold) {
    return;
  }
  dragging_ = true;
  clicksAllowed_ = false;
  engine::Vec2 delta = p - touchLast_;
  touchLast_ = p;
  if (direction_ == kVertical) delta.x = 0;
  if (direction_ == kHorizontal) delta.y = 0;
  const engine::Vec2 unclamped = container_->getPosition() + delta;
  const engine::Vec2 clamped = clampToInsets(unclamped);
  scrollDistance_ = delta - (clamped - unclamped);
  setContentOffset(clamped);
}

void ZQTableView::tableTouchEnded(const leveldoc::TouchInfo&) {
  if (dragging_) {
    // The glide's first frame needs touching_ to be false, or it would stop at once; it is cleared
    // below, before the scheduler calls back.
    gliding_ = true;
    schedule(schedule_selector(ZQTableView::deaccelerateScrolling), 0);
  } else {
    // A tap may have stopped a glide beyond an end: the list must not stay there.
    relocateContainer(true);
  }
  touching_ = false;
  dragging_ = false;
}

// --- Gliding -----------------------------------------------------------------------------------

bool ZQTableView::isAtInset(const engine::Vec2& offset) const {
  // Exact comparison works here because clampBetween() returns the limit itself when it cuts a
  // value off.
  const bool atX = offset.x == minInset_.x || offset.x == maxInset_.x;
  const bool atY = offset.y == minInset_.y || offset.y == maxInset_.y;
  if (direction_ == kHorizontal) return atX;
  if (direction_ == kVertical) return atY;
  // A list that scrolls both ways ends its glide as soon as either axis reaches a limit.
  return atX || atY;
}

void ZQTableView::deaccelerateScrolling(float) {
  if (touching_ || container_ == nullptr) {
    unschedule(schedule_selector(ZQTableView::deaccelerateScrolling));
    gliding_ = false;
    return;
  }
  const engine::Vec2 unclamped = container_->getPosition() + scrollDistance_;
  const engine::Vec2 clamped = clampToInsets(unclamped);
  // Away from the insets only the decay acts: a speed of 20 becomes 19, then 18.05, and falls to 1
  // or less after 59 frames.
  scrollDistance_ = (scrollDistance_ - (clamped - unclamped)) * kGlideDecay;
  setContentOffset(clamped);
  bool atEdge = isAtInset(clamped);
  // In menu mode the glide lasts a single frame: it moves once, snaps and stops.
  if (menuMode_) {
    snapToCellBoundary();
    atEdge = true;
  }
  if (scrollDistance_.length() <= kRestSpeed || atEdge) stopGliding();
}

void ZQTableView::snapToCellBoundary() {
  const float cellHeight = dataSource_ ? dataSource_->cellSize().height : 0;
  // Without cells the height is 0, which would make the division below meaningless.
  if (cellHeight <= 0) return;
  const engine::Vec2 offset = container_->getPosition();
  const float r = -offset.y / cellHeight;
  float k = std::trunc(r);
  // Rounds to the nearest boundary: with cells 50 high, y = -130 gives 2.6 and ends at -150, while
  // -120 gives 2.4 and ends at -100. A boundary outside the container offsets is corrected by
  // relocateContainer() in stopGliding().
  if (r - k >= 0.5f) k += 1;
  setContentOffset(engine::Vec2(offset.x, -(k * cellHeight)));
}

void ZQTableView::stopGliding() {
  unschedule(schedule_selector(ZQTableView::deaccelerateScrolling));
  gliding_ = false;
  relocateContainer(true);
  // A speed left over from a glide cut short at an inset would make the next touch look like a
  // catch and refuse its clicks.
  scrollDistance_ = engine::Vec2(0, 0);
}

// --- Cell buttons ------------------------------------------------------------------------------

void ZQTableView::ZQTableCellsButton(std::string spriteName, int index, std::string cellName,
                                     bool forced) {
  // Lifting the finger does not change clicksAllowed_, so it makes no difference whether the table
  // or the cell's sprite hears of the touch's end first.
  const bool passed = receiver_ != nullptr && (forced || clicksAllowed_);
  engine::log("Table Clicked index %d sprite %s cell %s table %s Click->%d()", index,
              spriteName.c_str(), cellName.c_str(), uniqueName().c_str(), passed ? 1 : 0);
  if (passed) receiver_->ZQTableViewButton(spriteName, index, cellName, uniqueName());
}

engine::Rect ZQTableView::ZQTableViewBoundingBox() { return boundingBox(); }

// --- Placement and drawing ---------------------------------------------------------------------

void ZQTableView::setPosition(const engine::Vec2& position) {
  LevelSprite::setPosition(position);
  // The rectangle is worked out from the node's place, so the base class has to move it first.
  clip_ = ZQClipRect::forNode(*this);
}

void ZQTableView::visit(engine::Renderer& renderer, const engine::AffineTransform& parentWorld) {
  if (!isVisible()) return;
  // Worked out again for each drawing, since a parent can move without setPosition() being called
  // here. The push and the pop must stay paired around the children, or the scissor would also cut
  // what is drawn later.
  clip_ = ZQClipRect::forNode(*this);
  renderer.pushScissor(clip_.scissor());
  LevelSprite::visit(renderer, parentWorld);
  renderer.popScissor();
}

/*
 * Turns a level record into a row of child sprites and shows as many of them as the value asks
 * for. postInit has to run first, as it reads the record and fills items_; after that setValue
 * animates the difference through changeItem and burstAt, while setValueInstantly just switches
 * visibility. value_ keeps the number as given, even below 0 or above the row's length, so
 * itemCount_ is what bounds access to items_.
 */
#include "ZQFramework.x5/ZQItemCounter.h"

#include <algorithm>

#include "ZQFramework.x5/LHAbstractClass.h"
#include "ZQFramework.x5/LHItemCounter.h"
#include "ZQFramework.x5/ZQMusicBox.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "ZQFramework.x5/ZQWidgetSupport.h"
#include "engine/actions.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "leveldoc/level_loader.h"

leveldoc::LevelSprite* ZQItemCounter::spriteWithDescription(const leveldoc::SpriteDescription& d) {
  return ZQWidgetSupport::makeWidget<ZQItemCounter>(d);
}

leveldoc::LevelSprite* ZQItemCounter::batchSpriteWithDescription(
    const leveldoc::SpriteDescription& d, engine::SpriteBatchNode*) {
  return ZQWidgetSupport::makeWidget<ZQItemCounter>(d);
}

void ZQItemCounter::postInit() {
  auto* record = ZQWidgetSupport::recordOf<LHItemCounter>(*this, "LHItemCounter");
  if (record == nullptr) return;
  alignment_ = LHAbstractClass::codeFromNumber(record->alignment);
  sound_ = record->sfx;
  offset_ = record->offset;
  maxValue_ = static_cast<int>(LHAbstractClass::wholeFromNumber(record->maxValue));
  value_ = static_cast<int>(LHAbstractClass::wholeFromNumber(record->defaultValue));
  // Transparent rather than hidden, because hiding a node hides its children too.
  setOpacity(0);

  if (maxValue_ > kMaxItems) {
    engine::log("ZQItemCounter '%s': MaxValue %d is above %d; %d items made", uniqueName().c_str(),
                maxValue_, kMaxItems, kMaxItems);
  }
  // A MaxValue of 12 makes 10 items and a negative one makes none.
  const int count = std::clamp(maxValue_, 0, kMaxItems);
  const engine::Size size = getContentSize();
  // With width 40 and offset 5 the step is 45: items stand at x = 20, 65, 110 for alignment 0 and
  // at 20, -25, -70 for alignment 2.
  const float step = size.width + offset_;
  for (int i = 0; i < count; ++i) {
    engine::Sprite* item = engine::Sprite::createWithSpriteFrame(displayFrame());
    if (item == nullptr) break;
    if (alignment_ == 0) item->setPosition(size.width / 2 + i * step, size.height / 2);
    if (alignment_ == 2) item->setPosition(size.width / 2 - i * step, size.height / 2);
    addChild(item);
    // An item that was not taken in as a child is not stored, so the entries below itemCount_ are
    // real children.
    if (item->getParent() != this) break;
    item->setVisible(i < value_);
    items_[static_cast<size_t>(i)] = item;
    itemCount_ = i + 1;
  }
}

engine::Sprite* ZQItemCounter::item(int i) const {
  if (i < 0 || i >= itemCount_) return nullptr;
  return items_[static_cast<size_t>(i)];
}

void ZQItemCounter::setValue(int value) {
  // Without items the value is not even stored, unlike in setValueInstantly.
  if (itemCount_ == 0 || value == value_) return;
  if (!sound_.empty()) ZQMusicBox::sharedEngine()->playEffect(sound_);
  // At most one of the two loops does anything: going from 3 to 5 shows items 3 and 4, and the
  // second loop, from 5 up to 3, is empty.
  for (int i = std::max(0, value_); i < std::min(value, itemCount_); ++i) changeItem(i, true);
  for (int i = std::max(0, value); i < std::min(value_, itemCount_); ++i) changeItem(i, false);
  // Stored before the report, so a receiver that asks for value() gets the new one.
  value_ = value;
  if (receiver_) receiver_->ZQItemCounterValueChanged(value, uniqueName());
}

void ZQItemCounter::setValueInstantly(int value) {
  value_ = value;
  for (int i = 0; i < itemCount_; ++i) {
    // A blink still running would end with its own Show or Hide and undo the visibility set next.
    items_[static_cast<size_t>(i)]->stopAllActions();
    items_[static_cast<size_t>(i)]->setVisible(i < value);
  }
}

void ZQItemCounter::changeItem(int i, bool show) {
  engine::Sprite* target = items_[static_cast<size_t>(i)];
  // A blink still running from the last change would hand back the old visibility when it ends.
  target->stopAllActions();
  engine::FiniteTimeAction* last = show ? static_cast<engine::FiniteTimeAction*>(engine::Show::create())
                                        : engine::Hide::create();
  target->runAction(engine::Sequence::create(engine::Blink::create(kBlinkSeconds, kBlinks), last,
                                             nullptr));
  burstAt(target);
}

void ZQItemCounter::burstAt(engine::Sprite* target) {
  engine::Layer* mainLayer = loader() ? loader()->layerWithUniqueName(kBurstLayer) : nullptr;
  engine::Node* host = mainLayer ? mainLayer->getParent() : nullptr;
  if (host == nullptr) {
    engine::log("ZQItemCounter '%s': no layer %s to show its burst in", uniqueName().c_str(),
                kBurstLayer);
    return;
  }
  engine::ParticleSystem* burst = engine::ParticleSystem::create(kBurstParticles);
  if (burst == nullptr) return;
  const engine::Size size = getContentSize();
  burst->setScale(ZQUtilMgr->_ZQParticleScale(0.5f));
  // The item's lower left corner in world space plus half the widget's size is its middle. The
  // host takes this unconverted, so it is expected to lie at the world origin.
  burst->setPosition(target->convertToWorldSpace(engine::Vec2(0, 0)) +
                     engine::Vec2(size.width / 2, size.height / 2));
  burst->setAutoRemoveOnFinish(true);
  host->addChild(burst, kBurstZ);
}

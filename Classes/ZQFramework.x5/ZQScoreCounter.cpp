/*
 * Builds a bitmap-font label from the widget's record and moves its number towards a target on a
 * scheduled tick. setValue only changes target_ and starts the tick if none runs; rollTick reads
 * target_ afresh, moves current_, redraws the text and finally stops and reports. label_ doubles
 * as the sign that set-up succeeded: both setters return early while it is null, so no tick can
 * run without a label.
 */
#include "ZQFramework.x5/ZQScoreCounter.h"

#include <cmath>
#include <cstdlib>

#include "ZQFramework.x5/LHAbstractClass.h"
#include "ZQFramework.x5/LHScoreCounter.h"
#include "ZQFramework.x5/ZQMath.h"
#include "ZQFramework.x5/ZQMusicBox.h"
#include "ZQFramework.x5/ZQString.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "ZQFramework.x5/ZQWidgetSupport.h"
#include "engine/log.h"

leveldoc::LevelSprite* ZQScoreCounter::spriteWithDescription(
    const leveldoc::SpriteDescription& d) {
  return ZQWidgetSupport::makeWidget<ZQScoreCounter>(d);
}

leveldoc::LevelSprite* ZQScoreCounter::batchSpriteWithDescription(
    const leveldoc::SpriteDescription& d, engine::SpriteBatchNode*) {
  return ZQWidgetSupport::makeWidget<ZQScoreCounter>(d);
}

long ZQScoreCounter::rollStep(long difference) {
  // Counted on a float shrunk by tenths (double products rounded back to float), as the roll
  // always has; the step is a power of 9, which is never more than the difference.
  float d = std::fabs(static_cast<float>(difference));
  long step = 1;
  while (d >= 10) {
    d = static_cast<float>(static_cast<double>(d) * 0.1);
    step *= 9;
  }
  return step;
}

void ZQScoreCounter::postInit() {
  auto* record = ZQWidgetSupport::recordOf<LHScoreCounter>(*this, "LHScoreCounter");
  if (record == nullptr) return;
  fontFile_ = record->fntFile;
  alignment_ = LHAbstractClass::codeFromNumber(record->alignment);
  style_ = LHAbstractClass::codeFromNumber(record->style);
  localized_ = record->localized;
  sound_ = record->sfx;
  // Both start equal, so the default value is shown without a roll or a report.
  current_ = target_ = LHAbstractClass::wholeFromNumber(record->defaultValue);

  engine::LabelBMFont* label = engine::LabelBMFont::create(formatted(current_), fontFile_);
  // Set before the label is checked, so the early returns below leave the placeholder undrawn too.
  placeholderHidden_ = true;
  if (label == nullptr) {
    engine::log("ZQScoreCounter '%s': font '%s' not loaded; no label", uniqueName().c_str(),
                fontFile_.c_str());
    return;
  }
  label->setScale(ZQUtilMgr->_ZQFontScaleBM(1));
  if (alignment_ == 1) label->setAlignment(engine::TextAlignment::Center);
  if (alignment_ == 2) label->setAlignment(engine::TextAlignment::Right);
  if (!ZQWidgetSupport::placeLabel(*this, *label, alignment_)) {
    engine::log("ZQScoreCounter '%s': the sprite cannot hold its label (in a sprite batch?)",
                uniqueName().c_str());
    return;
  }
  // Assigned only once the label has been placed. The tick and the style methods use label_
  // without a check and rely on this.
  label_ = label;
  setOpacity(0);
}

void ZQScoreCounter::draw(engine::Renderer& renderer, const engine::AffineTransform& world) {
  if (placeholderHidden_) return;
  leveldoc::LevelSprite::draw(renderer, world);
}

// The formatter's shared buffer is copied into the returned string, so later formatting calls
// can't change it.
std::string ZQScoreCounter::formatted(long value) const {
  if (localized_) return ZQString::localizedNumber(static_cast<int>(value));
  return ZQString::stringWithFormat("%ld", value);
}

void ZQScoreCounter::setValue(long value) {
  // Compared with the target, not the shown number: repeating the target of a running roll changes
  // nothing.
  if (label_ == nullptr || value == target_) return;
  target_ = value;
  if (!rolling_) startRolling();
}

// Stopping the roll first also puts the label's style back; the report is made only in rollTick,
// so none is sent here.
void ZQScoreCounter::setValueInstantly(long value) {
  if (label_ == nullptr) return;
  if (rolling_) stopRolling();
  target_ = current_ = value;
  label_->setString(formatted(current_));
}

void ZQScoreCounter::startRolling() {
  schedule(schedule_selector(ZQScoreCounter::rollTick), kRollInterval);
  rolling_ = true;
}

void ZQScoreCounter::stopRolling() {
  unschedule(schedule_selector(ZQScoreCounter::rollTick));
  resetStyle();
  rolling_ = false;
}

void ZQScoreCounter::rollTick(float) {
  // Arrival is tested before stepping, so the final number stays up for one interval before the
  // report. From 0 to 1, the first tick shows 1 and the second reports.
  if (current_ == target_) {
    // Stopped before reporting, so a receiver that calls setValue from the callback finds rolling_
    // false and starts a new roll.
    stopRolling();
    if (receiver_) receiver_->ZQScoreCounterValueChanged(target_, uniqueName());
    return;
  }
  if (!sound_.empty()) ZQMusicBox::sharedEngine()->playEffect(sound_);
  const long step = rollStep(target_ - current_);
  // The step has no sign, so the direction is chosen here. From 100 down to 0 the ticks show 19,
  // 10, 1 and 0 (steps 81, 9, 9, 1), and the fifth reports.
  current_ += target_ > current_ ? step : -step;
  label_->setString(formatted(current_));
  applyRollingStyle();
}

void ZQScoreCounter::applyRollingStyle() {
  if (style_ == 1) label_->setScale(ZQUtilMgr->_ZQFontScaleBM(1.3f));
  if (style_ == 2) setDigitAnchors(true);
}

void ZQScoreCounter::resetStyle() {
  if (style_ == 1) label_->setScale(ZQUtilMgr->_ZQFontScaleBM(1.0f));
  if (style_ == 2) setDigitAnchors(false);
}

void ZQScoreCounter::setDigitAnchors(bool random) {
  for (engine::Node* letter : label_->getChildren()) {
    // Only y varies, so digits jump up and down but not sideways; 0.5 puts them level again when
    // the roll ends.
    const float y = random ? ZQMath::RandomFloatStartAtendAt(0.3f, 0.7f) : 0.5f;
    letter->setAnchorPoint(engine::Vec2(0.5f, y));
  }
}

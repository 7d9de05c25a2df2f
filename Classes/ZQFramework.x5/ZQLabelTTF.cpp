/*
 * Builds a child TrueType label from an editor sprite's record and passes later text on to it.
 * postInit() sets label_ only once the label has been placed; without one, setString() stores the
 * text and logs a single time.
 */
#include "ZQFramework.x5/ZQLabelTTF.h"

#include "ZQFramework.x5/LHAbstractClass.h"
#include "ZQFramework.x5/LHLabelTTF.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "ZQFramework.x5/ZQWidgetSupport.h"
#include "engine/log.h"

leveldoc::LevelSprite* ZQLabelTTF::spriteWithDescription(const leveldoc::SpriteDescription& d) {
  return ZQWidgetSupport::makeWidget<ZQLabelTTF>(d);
}

leveldoc::LevelSprite* ZQLabelTTF::batchSpriteWithDescription(const leveldoc::SpriteDescription& d,
                                                              engine::SpriteBatchNode*) {
  return ZQWidgetSupport::makeWidget<ZQLabelTTF>(d);
}

void ZQLabelTTF::postInit() {
  auto* record = ZQWidgetSupport::recordOf<LHLabelTTF>(*this, "LHLabelTTF");
  if (record == nullptr) return;
  fontName_ = record->fntName;
  fontSize_ = record->fntSize;
  alignment_ = LHAbstractClass::codeFromNumber(record->alignment);
  text_ = record->defaultText;

  engine::LabelTTF* label =
      engine::LabelTTF::create(text_, fontName_, ZQUtilMgr->_ZQFontSizeTTF(fontSize_));
  // Returning here leaves the sprite's opacity untouched, so its own picture stays on screen.
  if (label == nullptr) {
    engine::log("ZQLabelTTF '%s': font '%s' not opened; no label", uniqueName().c_str(),
                fontName_.c_str());
    return;
  }
  // Code 0 and codes above 2 keep the alignment the label was created with; placeLabel() still
  // receives the code.
  if (alignment_ == 1) label->setHorizontalAlignment(engine::TextAlignment::Center);
  if (alignment_ == 2) label->setHorizontalAlignment(engine::TextAlignment::Right);
  if (!ZQWidgetSupport::placeLabel(*this, *label, alignment_)) {
    engine::log("ZQLabelTTF '%s': the sprite cannot hold its label (in a sprite batch?)",
                uniqueName().c_str());
    return;
  }
  label_ = label;
  // This class does not redirect opacity, so the call clears the sprite itself. It has to follow
  // placement, because a sprite that could not hold a label returns above and keeps its picture.
  setOpacity(0);
}

void ZQLabelTTF::setString(const std::string& text) {
  text_ = text;
  if (label_) {
    label_->setString(text);
  } else if (!textLogged_) {
    // Once: a score label is set every frame.
    textLogged_ = true;
    engine::log("%s '%s': no label to show its text", "ZQLabelTTF", uniqueName().c_str());
  }
}

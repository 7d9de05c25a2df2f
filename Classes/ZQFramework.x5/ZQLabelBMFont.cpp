/*
 * Puts a bitmap-font label in place of an editor sprite and redirects text, size and opacity to
 * it. postInit() sets label_ only after the label has been both created and placed, so a null
 * label_ tells the other methods to work on the sprite or just keep the text.
 */
#include "ZQFramework.x5/ZQLabelBMFont.h"

#include "ZQFramework.x5/LHLabelBMFont.h"
#include "ZQFramework.x5/LHAbstractClass.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "ZQFramework.x5/ZQWidgetSupport.h"
#include "engine/log.h"

namespace {

engine::TextAlignment textAlignment(unsigned code) {
  if (code == 1) return engine::TextAlignment::Center;
  if (code == 2) return engine::TextAlignment::Right;
  return engine::TextAlignment::Left;
}

}  // namespace

leveldoc::LevelSprite* ZQLabelBMFont::spriteWithDescription(const leveldoc::SpriteDescription& d) {
  return ZQWidgetSupport::makeWidget<ZQLabelBMFont>(d);
}

leveldoc::LevelSprite* ZQLabelBMFont::batchSpriteWithDescription(
    const leveldoc::SpriteDescription& d, engine::SpriteBatchNode*) {
  return ZQWidgetSupport::makeWidget<ZQLabelBMFont>(d);
}

void ZQLabelBMFont::postInit() {
  auto* record = ZQWidgetSupport::recordOf<LHLabelBMFont>(*this, "LHLabelBMFont");
  // placeholderHidden_ is still false here, so a widget without a record goes on drawing its own
  // picture.
  if (record == nullptr) return;
  fontFile_ = record->fntFile;
  alignment_ = LHAbstractClass::codeFromNumber(record->alignment);
  text_ = record->defaultText;

  engine::LabelBMFont* label = engine::LabelBMFont::create(text_, fontFile_);
  placeholderHidden_ = true;  // the label stands in its place, or nothing does
  if (label == nullptr) {
    engine::log("ZQLabelBMFont '%s': font '%s' not loaded; no label", uniqueName().c_str(),
                fontFile_.c_str());
    return;
  }
  label->setScale(ZQUtilMgr->_ZQFontScaleBM(1));
  if (alignment_ <= 2) label->setAlignment(textAlignment(alignment_));
  if (!ZQWidgetSupport::placeLabel(*this, *label, alignment_)) {
    engine::log("ZQLabelBMFont '%s': the sprite cannot hold its label (in a sprite batch?)",
                uniqueName().c_str());
    return;
  }
  // Set only now: until this point getOpacity() answers for the sprite and not for the label.
  label_ = label;
  // The qualified call matters: with label_ set, this class's own setOpacity() would make the
  // label transparent instead of the placeholder.
  Sprite::setOpacity(0);
}

void ZQLabelBMFont::setString(const std::string& text) {
  // Stored first, so getString() returns the latest text even when there is no label to show it.
  text_ = text;
  if (label_) {
    label_->setString(text);
  } else if (!textLogged_) {
    // Once: a score label is set every frame.
    textLogged_ = true;
    engine::log("%s '%s': no label to show its text", "ZQLabelBMFont", uniqueName().c_str());
  }
}

const engine::Size& ZQLabelBMFont::getContentSize() const {
  return label_ ? label_->getContentSize() : Node::getContentSize();
}

void ZQLabelBMFont::setOpacity(uint8_t opacity) {
  if (label_) {
    label_->setOpacity(opacity);
  } else {
    Sprite::setOpacity(opacity);
  }
}

uint8_t ZQLabelBMFont::getOpacity() const {
  return label_ ? label_->getOpacity() : Sprite::getOpacity();
}

void ZQLabelBMFont::draw(engine::Renderer& renderer, const engine::AffineTransform& world) {
  if (label_ || placeholderHidden_) return;
  Sprite::draw(renderer, world);
}

void ZQLabelBMFont::setColor(const engine::Color3B& color) {
  if (label_) label_->setColor(color);
  // The sprite takes the colour as well, so it does not differ from its label.
  Sprite::setColor(color);
}

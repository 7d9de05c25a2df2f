/*
 * Reports sprites that lack their record, and fits a label into its placeholder node, copying the
 * placeholder's colour and opacity.
 */
#include "ZQFramework.x5/ZQWidgetSupport.h"

#include "engine/log.h"

void ZQWidgetSupport::logMissingRecord(const leveldoc::LevelSprite& sprite,
                                       const char* recordClass) {
  engine::log("%s should be assigned to sprite '%s' in the level editor", recordClass,
              sprite.uniqueName().c_str());
}

bool ZQWidgetSupport::anchorForAlignment(unsigned alignment, engine::Vec2& anchor) {
  // For a refused code the caller's anchor stays untouched, and placeLabel then keeps the label's
  // own.
  if (alignment > 2) return false;
  anchor = engine::Vec2(0.5f * static_cast<float>(alignment), 0.65f);
  return true;
}

bool ZQWidgetSupport::placeLabel(engine::Node& placeholder, engine::Node& label,
                                 unsigned alignment) {
  placeholder.addChild(&label);
  // The parent shows whether addChild took the label; a refused one keeps its position, colour and
  // opacity.
  if (label.getParent() != &placeholder) return false;
  const engine::Size size = placeholder.getContentSize();
  label.setPosition(size.width / 2, size.height / 2);
  label.setColor(placeholder.getColor());
  label.setOpacity(placeholder.getOpacity());
  engine::Vec2 anchor;
  if (anchorForAlignment(alignment, anchor)) label.setAnchorPoint(anchor);
  return true;
}

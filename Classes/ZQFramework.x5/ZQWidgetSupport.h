// Small pieces shared by the display widgets (labels, counters, progress widgets, slide bar,
// table view): the runtime's two factory operations, the record lookup with its complaint, and
// the label placement the three label widgets share.
#pragma once

#include <string>

#include "engine/node.h"
#include "leveldoc/level_description.h"
#include "leveldoc/level_sprite.h"

namespace engine {
class SpriteBatchNode;
}

class ZQWidgetSupport {
 public:
  // The factory operation the level layer registers per tag: a new Widget initialised from the
  // document's description, auto-released; null when its picture cannot be found. The batch form
  // makes the same sprite (the loader adds it to the batch).
  template <class Widget>
  static Widget* makeWidget(const leveldoc::SpriteDescription& description) {
    auto* widget = new Widget();
    if (!widget->initWithDescription(description)) {
      widget->release();
      return nullptr;
    }
    widget->autorelease();
    return widget;
  }

  // The sprite's record as `Record`, or null after logging that `recordClass` should be assigned
  // to the sprite (named by its unique name) in the level editor.
  template <class Record>
  static Record* recordOf(const leveldoc::LevelSprite& sprite, const char* recordClass) {
    auto* record = dynamic_cast<Record*>(sprite.record());
    if (record == nullptr) logMissingRecord(sprite, recordClass);
    return record;
  }
  static void logMissingRecord(const leveldoc::LevelSprite& sprite, const char* recordClass);

  // The set-up the label widgets share: `label` becomes a child of `placeholder` at its centre,
  // takes its colour and opacity, and is aligned by `alignment` (0, 1, 2: left, centre, right,
  // with the anchor (0 | 0.5 | 1, 0.65); other codes keep the label's own). Returns false when the
  // placeholder refused the child (a placeholder inside a sprite batch can hold only sprites of
  // the batch's picture). The placeholder's own opacity is the caller's to clear.
  static bool placeLabel(engine::Node& placeholder, engine::Node& label, unsigned alignment);
  // The anchor of alignment code 0, 1 or 2; false for any other code.
  static bool anchorForAlignment(unsigned alignment, engine::Vec2& anchor);
};

// Finding a widget of a screen's document by unique name, with a logged message naming the
// screen, the document and the name when it is missing or of another kind, so a broken document
// shows in the log while the screen goes on without that widget.
#pragma once

#include <string>

#include "ZQFramework.x5/ZQLayerLHPhysic.h"
#include "engine/log.h"
#include "leveldoc/level_loader.h"
#include "leveldoc/level_sprite.h"

template <class Widget>
Widget* documentWidget(const ZQLayerLHPhysic& layer, const char* name, const char* who) {
  leveldoc::LevelLoader* loader = layer.levelLoader();
  leveldoc::LevelSprite* found = loader ? loader->spriteWithUniqueName(name) : nullptr;
  auto* widget = dynamic_cast<Widget*>(found);
  if (widget == nullptr) {
    engine::log("%s: %s \"%s\" in \"%s\"", who, found ? "the wrong kind of sprite for" : "no sprite",
                name, layer.levelName().c_str());
  }
  return widget;
}

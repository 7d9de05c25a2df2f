/*
 * Recolours the action's target at random, ignoring the progress value. Nothing here puts the old
 * colour back, so the last one drawn stays.
 */
#include "ZQFramework.x5/ZQColorFlash.h"

#include "ZQFramework.x5/ZQMath.h"
#include "engine/color.h"
#include "engine/node.h"

ZQColorFlash* ZQColorFlash::actionWithDuration(float seconds) {
  auto* flash = new ZQColorFlash();
  if (!flash->initWithDuration(seconds)) {
    flash->release();
    return nullptr;
  }
  // The pool now holds the creation reference, so a caller must run or retain the action before
  // the pool drains.
  flash->autorelease();
  return flash;
}

void ZQColorFlash::update(float /*t*/) {
  engine::Node* target = getTarget();
  if (!target) return;
  // Separate statements keep the draw order red, green, blue.
  auto r = static_cast<uint8_t>(ZQMath::RandomIntStartAtendAt(0, 255));
  auto g = static_cast<uint8_t>(ZQMath::RandomIntStartAtendAt(0, 255));
  auto b = static_cast<uint8_t>(ZQMath::RandomIntStartAtendAt(0, 255));
  target->setColor(engine::Color3B{r, g, b});
}

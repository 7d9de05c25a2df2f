/*
 * Looks pictures and animations up in the shared sheet library and turns them into engine objects.
 * The two methods fail differently: create falls back to an empty sprite, so its caller can run
 * actions on it regardless, while animation can return nullptr, which the caller must check before
 * running it.
 */
#include "ZQFramework.x5/ZQSheetSprite.h"

#include <vector>

#include "engine/actions.h"
#include "engine/animate.h"
#include "engine/animation.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "leveldoc/sheet_library.h"

engine::Sprite* ZQSheetSprite::create(const std::string& document, const std::string& sheet,
                                      const std::string& frame) {
  std::string problem;
  engine::SpriteFrame* picture =
      leveldoc::SheetLibrary::sharedLibrary()->frame({document, sheet}, frame, &problem);
  if (picture) {
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(picture)) return sprite;
  }
  // Reached when the lookup fails and also when the sprite can't be made from a found frame;
  // problem may then be empty, so the frame's name is logged instead.
  engine::log("ZQSheetSprite: %s, an empty sprite stands in",
              problem.empty() ? frame.c_str() : problem.c_str());
  return engine::Sprite::create();
}

engine::Action* ZQSheetSprite::animation(const std::string& document, const std::string& name,
                                         int firstFrame) {
  leveldoc::SheetDocument* doc = leveldoc::SheetLibrary::sharedLibrary()->document(document);
  const leveldoc::SheetDocument::Animation* found = doc ? doc->animation(name) : nullptr;
  if (!found || found->frames.empty()) {
    engine::log("ZQSheetSprite: no animation '%s' in %s", name.c_str(), document.c_str());
    return nullptr;
  }
  std::vector<engine::SpriteFrame*> frames;
  const int count = static_cast<int>(found->frames.size());
  // In C++ the remainder of a negative number is negative, so count is added before the second
  // modulo. With 4 frames, -1 gives -1, then 3: the last frame. The empty check above keeps count
  // from being 0.
  const int first = ((firstFrame % count) + count) % count;
  for (int i = 0; i < count; ++i) {
    frames.push_back(found->frames[static_cast<size_t>((first + i) % count)].get());
  }
  const int loops = found->description.loops;
  // Zero loops are built as a single play, which RepeatForever below repeats; a negative count
  // plays once.
  engine::Animation* animation = engine::Animation::createWithSpriteFrames(
      frames, found->description.delay, loops > 0 ? static_cast<unsigned>(loops) : 1u);
  animation->setRestoreOriginalFrame(found->description.restoreOriginalFrame);
  engine::Animate* animate = engine::Animate::create(animation);
  if (!animate) return nullptr;
  if (loops == 0) return engine::RepeatForever::create(animate);
  return animate;
}

/*
 * Builds descriptions of atlas pictures and refuses bad ones before an object exists. Both
 * factories end in the longer createWithTexture(), which checks the texture, the rectangle and the
 * original size in that order; the constructor checks nothing itself.
 */
#include "engine/sprite_frame.h"

#include "engine/log.h"

namespace engine {

SpriteFrame::SpriteFrame(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize)
    : texture_(texture), rect_(rect), rotated_(rotated), offset_(offset), originalSize_(originalSize) {}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rectInPixels) {
  return createWithTexture(texture, rectInPixels, false, Vec2(0, 0), rectInPixels.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rectInPixels, bool rotated,
                                            const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
  if (!texture) {
    log("SpriteFrame: no texture given");
    return nullptr;
  }
  // A rotated frame swaps its sides in the atlas. Take an upright size of 40 x 20 at x = 100 in a
  // texture 128 pixels wide: unrotated it would end at 140 and be refused, rotated it ends at 120
  // and fits. Ending exactly on the texture's edge is allowed.
  const float atlasWidth = rotated ? rectInPixels.size.height : rectInPixels.size.width;
  const float atlasHeight = rotated ? rectInPixels.size.width : rectInPixels.size.height;
  const bool inside = rectInPixels.origin.x >= 0 && rectInPixels.origin.y >= 0 && atlasWidth > 0 &&
                      atlasHeight > 0 && rectInPixels.origin.x + atlasWidth <= texture->pixelsWide() &&
                      rectInPixels.origin.y + atlasHeight <= texture->pixelsHigh();
  if (!inside) {
    log("SpriteFrame: rectangle (%g, %g, %g x %g) is not inside texture \"%s\" (%d x %d)", rectInPixels.origin.x,
        rectInPixels.origin.y, atlasWidth, atlasHeight, texture->name().c_str(), texture->pixelsWide(),
        texture->pixelsHigh());
    return nullptr;
  }
  if (originalSizeInPixels.width <= 0 || originalSizeInPixels.height <= 0) {
    log("SpriteFrame: original size %g x %g in texture \"%s\" is not positive", originalSizeInPixels.width,
        originalSizeInPixels.height, texture->name().c_str());
    return nullptr;
  }
  auto* frame = new SpriteFrame(texture, rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
  frame->autorelease();
  return frame;
}

}  // namespace engine

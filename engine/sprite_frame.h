// One picture cut from a texture: a rectangle of the atlas plus what trimming took away.
//
// All values are atlas PIXELS. The rectangle is measured from the image's top-left corner, y down,
// the way sheet documents give it. A trimmed picture keeps its original size and the offset from
// the centre of the original picture to the centre of the rectangle (x right, y up); sprites show
// the original size, so trimming never moves what the player sees.
//
// A rotated frame is stored in the atlas turned a quarter turn clockwise: the atlas area is
// `rect.size.height` wide and `rect.size.width` high, while `rect.size` stays the upright size.
#pragma once

#include "engine/geometry.h"
#include "engine/ref.h"
#include "engine/texture.h"

namespace engine {

class SpriteFrame : public Ref {
 public:
  // The whole rectangle, untrimmed. Logs and returns nullptr for a missing texture or a rectangle
  // that does not lie inside it.
  static SpriteFrame* createWithTexture(Texture* texture, const Rect& rectInPixels);
  static SpriteFrame* createWithTexture(Texture* texture, const Rect& rectInPixels, bool rotated,
                                        const Vec2& offsetInPixels, const Size& originalSizeInPixels);

  Texture* getTexture() const { return texture_.get(); }
  const Rect& getRectInPixels() const { return rect_; }
  bool isRotated() const { return rotated_; }
  const Vec2& getOffsetInPixels() const { return offset_; }
  const Size& getOriginalSizeInPixels() const { return originalSize_; }

 private:
  SpriteFrame(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

  RefPtr<Texture> texture_;
  Rect rect_;
  bool rotated_;
  Vec2 offset_;
  Size originalSize_;
};

}  // namespace engine

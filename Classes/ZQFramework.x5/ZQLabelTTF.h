// A TrueType text placed in the level editor (tag 5, record "LHLabelTTF").
//
// As ZQLabelBMFont: the sprite marks place, colour and opacity; post-initialisation builds a
// LabelTTF with the record's font name and text at _ZQFontSizeTTF(font size) as a child at the
// sprite's centre, gives it the sprite's colour and opacity, aligns it by the alignment code and
// makes the sprite itself transparent. Without its record the widget logs and builds no label.
#pragma once

#include <string>

#include "engine/label_ttf.h"
#include "leveldoc/level_sprite.h"

class ZQLabelTTF : public leveldoc::LevelSprite {
 public:
  static leveldoc::LevelSprite* spriteWithDescription(const leveldoc::SpriteDescription& d);
  static leveldoc::LevelSprite* batchSpriteWithDescription(const leveldoc::SpriteDescription& d,
                                                           engine::SpriteBatchNode* batch);

  void postInit() override;

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  // The child label (owned by the node tree); null without a record.
  engine::LabelTTF* label() const { return label_; }

 private:
  std::string fontName_;
  float fontSize_ = 0;
  unsigned alignment_ = 0;
  engine::LabelTTF* label_ = nullptr;  // a child: owned by the node tree
  std::string text_;
  bool textLogged_ = false;  // a text it could not show was logged (once per widget)
};

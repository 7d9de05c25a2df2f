// A bitmap-font text placed in the level editor (tag 4, record "LHLabelBMFont").
//
// The document's sprite only marks the place, colour and opacity: post-initialisation builds a
// LabelBMFont from the record's font file and text as a child at the sprite's centre, hands it
// the sprite's colour and opacity and makes the sprite itself transparent. Alignment 0, 1, 2 sets
// left, centre or right with the anchor (0 | 0.5 | 1, 0.65); other codes keep the label's own.
//
// Once the label exists, the widget speaks for it: opacity changes and queries go to the label,
// colour changes go to both, and getContentSize() answers the label's size. (Node's own
// getContentSize is not virtual: code holding the widget as a plain Node sees the placeholder's
// size, which is what touches and bounding boxes use.)
//
// Without its record the widget logs and builds no label; setString then only keeps the text.
#pragma once

#include <string>

#include "engine/label_bmfont.h"
#include "leveldoc/level_sprite.h"

class ZQLabelBMFont : public leveldoc::LevelSprite {
 public:
  static leveldoc::LevelSprite* spriteWithDescription(const leveldoc::SpriteDescription& d);
  static leveldoc::LevelSprite* batchSpriteWithDescription(const leveldoc::SpriteDescription& d,
                                                           engine::SpriteBatchNode* batch);

  void postInit() override;

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  // The child label (owned by the node tree); null without a record.
  engine::LabelBMFont* label() const { return label_; }

  const engine::Size& getContentSize() const;
  void setOpacity(uint8_t opacity) override;
  uint8_t getOpacity() const override;
  void setColor(const engine::Color3B& color) override;
  // With its label the placeholder draws nothing: getOpacity() answers for the label, so the
  // sprite's own quad would otherwise be drawn at the label's opacity. Without a label because
  // its font is missing, it draws nothing either: the placeholder's picture is not text.
  void draw(engine::Renderer& renderer, const engine::AffineTransform& world) override;

 private:
  std::string fontFile_;
  unsigned alignment_ = 0;
  engine::LabelBMFont* label_ = nullptr;  // a child: owned by the node tree
  bool placeholderHidden_ = false;  // the record asked for a label that could not be made
  std::string text_;
  bool textLogged_ = false;  // a text it could not show was logged (once per widget)
};

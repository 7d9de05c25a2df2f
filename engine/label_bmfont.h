// A text label drawn from a bitmap font (AngelCode BMFont text .fnt and its atlas image).
//
// Every letter is a child Sprite of the label (the label is a SpriteBatchNode, so all letters go
// out in one submission). Letter sprites are tagged with the index of their character in the
// string, counted in Unicode characters ('\n' counts; newlines and letters whose picture is empty,
// like spaces, have no sprite), so code can find a letter with getChildByTag(i) and move, scale or
// re-anchor it; setString lays all letters out afresh.
//
// Layout: lines break at '\n', and, when a width is set, before a word that would cross it (a
// word longer than the width breaks between letters). Each line is aligned left, centred or right
// within the label's width: the set width, or else the widest line. The content size is that width
// by (lines x line height). Font pixels are divided by the content scale factor.
//
// Colour and opacity set on the label are set on every letter.
#pragma once

#include <string>

#include "engine/bmfont_configuration.h"
#include "engine/sprite.h"
#include "engine/sprite_batch_node.h"
#include "engine/text_alignment.h"

namespace engine {

class LabelBMFont : public SpriteBatchNode {
 public:
  // Null, logged, when the font or its atlas cannot be loaded. `width` in points, 0 for no wrapping.
  static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0,
                             TextAlignment alignment = TextAlignment::Left);
  bool initWithString(const std::string& text, const std::string& fntFile, float width, TextAlignment alignment);

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setAlignment(TextAlignment alignment);
  TextAlignment getAlignment() const { return alignment_; }
  // Points; 0 turns wrapping off.
  void setWidth(float width);
  float getWidth() const { return width_; }

  BMFontConfiguration* getConfiguration() const { return config_.get(); }
  // Points.
  float getLineHeight() const;
  // The number of lines of the current layout.
  int getLineCount() const { return lineCount_; }

  void setColor(const Color3B& color) override;
  void setOpacity(uint8_t opacity) override;

 private:
  void layout();

  RefPtr<BMFontConfiguration> config_;
  std::string text_;
  float width_ = 0;
  TextAlignment alignment_ = TextAlignment::Left;
  int lineCount_ = 0;
  std::string lastMissingWarning_;  // the last missing glyph logged, so a text logs it once
};

}  // namespace engine

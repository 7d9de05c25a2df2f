/*
 * Lays out a text as one sprite per visible letter, cut from a bitmap font's atlas. initWithString
 * loads the font and atlas and stores the settings, and from then on each change of text, width or
 * alignment runs layout again. That decodes the text, splits it into paragraphs, wraps these into
 * lines, sizes the label and places the letters, reusing sprites by tag. It works in font pixels
 * and divides by the content scale factor only when it hands sizes and positions to nodes.
 */
#include "engine/label_bmfont.h"

#include <algorithm>
#include <vector>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/texture_cache.h"
#include "engine/utf8.h"

namespace engine {

namespace {

// Carrying the index along lets a letter keep its tag through wrapping, where dropped spaces and
// newlines shift its place in the line. In "ab\ncd" the letters have tags 0, 1, 3 and 4.
struct Letter {
  char32_t cp;
  int index;  // in the decoded string: the sprite's tag
};
using Line = std::vector<Letter>;

// Pen advance of a run of letters, pixels: advances plus kerning between neighbours.
int runWidth(const BMFontConfiguration& font, const Line& line, std::size_t begin, std::size_t end) {
  int width = 0;
  for (std::size_t i = begin; i < end; ++i) {
    // The first letter of the run gets no kerning, as its neighbour may stand on another line.
    // Advances of 10 and 12 with a kerning of -2 make 20.
    if (i > begin) width += font.kerning(line[i - 1].cp, line[i].cp);
    if (const BMFontGlyph* g = font.glyph(line[i].cp)) width += g->xAdvance;
  }
  return width;
}

// Greedy word wrap of one paragraph to `maxWidth` pixels. The space at a break is dropped.
void wrapParagraph(const BMFontConfiguration& font, const Line& paragraph, int maxWidth, std::vector<Line>& lines) {
  // An empty paragraph also ends here and adds an empty line, which is how blank lines keep their
  // height.
  if (maxWidth <= 0 || runWidth(font, paragraph, 0, paragraph.size()) <= maxWidth) {
    lines.push_back(paragraph);
    return;
  }
  // With letters and spaces 10 wide and a maxWidth of 50, "ab cde fg" goes like this: "ab" fits
  // (20), "ab cde" does not (60), so "ab" is a line; "cde" starts afresh (30), "cde fg" is again
  // 60, so "cde" and "fg" become the other two lines.
  Line current;
  std::size_t i = 0;
  while (i < paragraph.size()) {
    // The next word, with the spaces in front of it.
    std::size_t end = i;
    while (end < paragraph.size() && paragraph[end].cp == U' ') ++end;
    while (end < paragraph.size() && paragraph[end].cp != U' ') ++end;
    Line candidate = current;
    candidate.insert(candidate.end(), paragraph.begin() + static_cast<long>(i), paragraph.begin() + static_cast<long>(end));
    if (runWidth(font, candidate, 0, candidate.size()) <= maxWidth) {
      current = std::move(candidate);
      i = end;
      continue;
    }
    // The word that did not fit is not consumed: only the spaces before it are skipped, and the
    // next pass tries it on an empty line.
    if (!current.empty()) {
      lines.push_back(std::move(current));
      current.clear();
      while (i < paragraph.size() && paragraph[i].cp == U' ') ++i;  // the break swallows the spaces
      continue;
    }
    // A word wider than the line on its own: as many letters as fit (at least one).
    std::size_t fit = i + 1;
    while (fit < end && runWidth(font, paragraph, i, fit + 1) <= maxWidth) ++fit;
    // The piece becomes a line of its own and the rest of the word is handled as a new word.
    // Taking at least one letter keeps `i` moving, so the loop ends even when a single letter is
    // wider than maxWidth.
    lines.emplace_back(paragraph.begin() + static_cast<long>(i), paragraph.begin() + static_cast<long>(fit));
    i = fit;
  }
  if (!current.empty()) lines.push_back(std::move(current));
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // The slash is kept so that a file name can be appended directly: "fonts/a.fnt" gives "fonts/",
  // and a path without a slash gives an empty string.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextAlignment alignment) {
  auto* label = new LabelBMFont();
  if (!label->initWithString(text, fntFile, width, alignment)) {
    delete label;
    return nullptr;
  }
  label->autorelease();
  return label;
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, float width,
                                 TextAlignment alignment) {
  BMFontConfiguration* config = BMFontConfiguration::cachedConfiguration(fntFile);
  if (!config) return false;  // logged
  // The atlas is named relative to the .fnt file, and may not leave its folder.
  const std::string& atlas = config->getAtlasFile();
  if (atlas.front() == '/' || atlas.find("..") != std::string::npos) {
    log("LabelBMFont: font \"%s\" names atlas \"%s\" outside its folder; refused", fntFile.c_str(), atlas.c_str());
    return false;
  }
  const std::string atlasPath = folderOf(config->getFullPath()) + atlas;
  Texture* texture = TextureCache::sharedTextureCache()->addImage(atlasPath);
  if (!texture) {
    log("LabelBMFont: font \"%s\" has no usable atlas \"%s\"", fntFile.c_str(), atlas.c_str());
    return false;
  }
  // text.size() counts bytes. A UTF-8 character takes at least one, so the number is no smaller
  // than the number of letters.
  if (!initWithTexture(texture, static_cast<unsigned>(text.size()))) return false;
  // layout dereferences config_, so it must be set before setString. Width and alignment are
  // assigned directly rather than through their setters, so that layout runs just once.
  config_ = config;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  width_ = std::max(0.0f, width);
  alignment_ = alignment;
  setString(text);
  return true;
}

void LabelBMFont::setString(const std::string& text) {
  text_ = text;
  layout();
}

void LabelBMFont::setAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  layout();
}

void LabelBMFont::setWidth(float width) {
  if (width < 0) {
    log("LabelBMFont: width %g is negative; wrapping turned off", width);
    width = 0;
  }
  width_ = width;
  layout();
}

float LabelBMFont::getLineHeight() const {
  return static_cast<float>(config_->getLineHeight()) / Director::sharedDirector()->getContentScaleFactor();
}

void LabelBMFont::setColor(const Color3B& color) {
  SpriteBatchNode::setColor(color);
  // Only existing letters are reached here; layout gives the label's colour and opacity to those
  // it creates later.
  for (Node* letter : getChildren()) letter->setColor(color);
}

void LabelBMFont::setOpacity(uint8_t opacity) {
  SpriteBatchNode::setOpacity(opacity);
  for (Node* letter : getChildren()) letter->setOpacity(opacity);
}

void LabelBMFont::layout() {
  const BMFontConfiguration& font = *config_;
  const float scale = Director::sharedDirector()->getContentScaleFactor();
  bool malformed = false;
  const std::u32string decoded = decodeUtf8(text_, &malformed);
  if (malformed) log("LabelBMFont: text \"%s\" is not valid UTF-8", text_.c_str());

  // Paragraphs at '\n', then wrapped lines.
  std::vector<Line> lines;
  Line paragraph;
  // The extra pass at i == size closes the last paragraph. An empty text therefore has one line,
  // and "a\n" has two.
  for (std::size_t i = 0; i <= decoded.size(); ++i) {
    if (i == decoded.size() || decoded[i] == U'\n') {
      wrapParagraph(font, paragraph, static_cast<int>(width_ * scale), lines);
      paragraph.clear();
    } else {
      paragraph.push_back({decoded[i], static_cast<int>(i)});
    }
  }
  lineCount_ = static_cast<int>(lines.size());

  int widest = 0;
  for (const Line& line : lines) widest = std::max(widest, runWidth(font, line, 0, line.size()));
  const float boxWidth = width_ > 0 ? width_ * scale : static_cast<float>(widest);
  const float boxHeight = static_cast<float>(font.getLineHeight() * lineCount_);
  setContentSize(Size(boxWidth / scale, boxHeight / scale));

  // Letters keep their sprite (and with it any running action) when their tag survives.
  std::vector<Node*> unused(getChildren().begin(), getChildren().end());
  for (std::size_t row = 0; row < lines.size(); ++row) {
    const Line& line = lines[row];
    // With a box of 100 and a line of 60, free is 40 and the pen starts at 0, 20 or 40 for left,
    // centre or right.
    const float free = boxWidth - static_cast<float>(runWidth(font, line, 0, line.size()));
    float pen = alignment_ == TextAlignment::Left ? 0 : alignment_ == TextAlignment::Center ? free / 2 : free;
    // y grows upwards, so rows count down from the box's top: three lines of height 20 have their
    // tops at 60, 40 and 20.
    const float top = boxHeight - static_cast<float>(font.getLineHeight()) * static_cast<float>(row);
    for (std::size_t i = 0; i < line.size(); ++i) {
      const BMFontGlyph* g = font.glyph(line[i].cp);
      if (!g) {
        const std::string warning = text_ + "/" + std::to_string(line[i].cp);
        if (warning != lastMissingWarning_) {
          log("LabelBMFont: font \"%s\" has no letter U+%04X (text \"%s\")", font.getFullPath().c_str(),
              static_cast<unsigned>(line[i].cp), text_.c_str());
          lastMissingWarning_ = warning;
        }
        continue;
      }
      if (i > 0) pen += static_cast<float>(font.kerning(line[i - 1].cp, line[i].cp));
      const float left = pen + static_cast<float>(g->xOffset);
      pen += static_cast<float>(g->xAdvance);
      // The pen has already moved on, so the space keeps its width without a sprite.
      if (g->rect.size.width <= 0 || g->rect.size.height <= 0) continue;  // a space: nothing to show

      Sprite* letter = nullptr;
      // A matched sprite leaves `unused`, so what remains after the loops is exactly the sprites
      // whose letter is gone. The cast below relies on tagged children being Sprites.
      auto it = std::find_if(unused.begin(), unused.end(), [&](Node* n) { return n->getTag() == line[i].index; });
      if (it != unused.end()) {
        letter = static_cast<Sprite*>(*it);
        unused.erase(it);
        letter->setTextureRect(g->rect);
      } else {
        letter = Sprite::createWithTexture(getTexture(), g->rect);
        if (!letter) continue;  // logged: the glyph lies outside the atlas
        addChild(letter, 0, line[i].index);
      }
      // A reused sprite may have been moved, turned, scaled or re-anchored by other code, so its
      // state is reset. The centred anchor must agree with the centre coordinates computed below.
      letter->setAnchorPoint(Vec2(0.5f, 0.5f));
      letter->setRotation(0);
      letter->setScale(1);
      letter->setVisible(true);
      letter->setColor(getColor());
      letter->setOpacity(getOpacity());
      const float centreX = left + g->rect.size.width / 2;
      // yOffset runs down from the line's top: top 60, offset 4 and height 20 put the centre at
      // 46.
      const float centreY = top - static_cast<float>(g->yOffset) - g->rect.size.height / 2;
      letter->setPosition(centreX / scale, centreY / scale);
    }
  }
  // `unused` is a copy of the child list, so removing children does not disturb this loop.
  for (Node* gone : unused) removeChild(gone, true);
}

}  // namespace engine

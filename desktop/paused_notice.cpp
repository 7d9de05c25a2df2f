/*
 * Builds the panel in two steps: create allocates it and passes it on auto-released, and
 * initForDesign chooses a font, measures the word, and sizes and centres the panel from that
 * measure. A failure in either step comes out as null, with the unfinished panel released.
 */
#include "desktop/paused_notice.h"

#include "engine/file_utils.h"
#include "engine/label_bmfont.h"
#include "engine/label_ttf.h"
#include "engine/log.h"

namespace host {

PausedNotice* PausedNotice::create(const engine::Size& design) {
  auto* notice = new PausedNotice();
  if (!notice->initForDesign(design)) {
    notice->release();
    return nullptr;
  }
  notice->autorelease();
  return notice;
}

bool PausedNotice::initForDesign(const engine::Size& design) {
  if (!init()) return false;
  engine::Node* word = nullptr;
  if (engine::FileUtils::sharedFileUtils()->isFileExist(kFont)) word = engine::LabelBMFont::create(kText, kFont);
  if (word != nullptr) {
    word->setScale(kFontScale);
  } else {
    word = engine::LabelTTF::create(kText, engine::LabelTTF::kDefaultFontFile, 18);
  }
  if (word == nullptr) {
    engine::log("lumigrid: no font draws \"%s\"; the paused window shows the scene alone", kText);
    return false;
  }
  const engine::Size text = word->getContentSize();
  // The content size is unscaled, so the scale is applied here: a 100 x 30 word at 0.8 gives a
  // panel of 96 x 40.
  const engine::Size size{text.width * word->getScaleX() + 2 * kMargin, text.height * word->getScaleY() + 2 * kMargin};
  setContentSize(size);
  setPosition((design.width - size.width) / 2, (design.height - size.height) / 2);
  word->setAnchorPoint({0.5f, 0.5f});
  word->setPosition(size.width / 2, size.height / 2);
  addChild(word);
  return true;
}

}  // namespace host

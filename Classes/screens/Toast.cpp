/*
 * Puts one short message at a time on the running scene. The scene's child list is the only record
 * of the current toast: it is looked up there by tag, so a toast that has gone cannot be reached
 * through an old pointer. Words and plate fade by their own actions, while the toast node times
 * its own removal.
 */
#include "screens/Toast.h"

#include <algorithm>

#include "ZQFramework.x5/ZQRemoveFromParentAndCleanUp.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label_bmfont.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "leveldoc/sheet_library.h"

namespace {

// The plate behind the words: the guide's message frame, stretched around them.
const leveldoc::SheetReference kPlateSheet{"tu.pshs", "tu"};
constexpr const char* kPlateFrame = "tu_dialog";
constexpr float kPadX = 18.0f;  // points of plate beside and above the words
constexpr float kPadY = 12.0f;

}  // namespace

Toast* Toast::show(const std::string& text) {
  engine::log("Toast: %s", text.c_str());
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  if (!scene) {
    engine::log("Toast: no running scene to show it in");
    return nullptr;
  }
  if (Toast* old = current()) old->removeFromParentAndCleanup(true);
  auto* toast = new Toast();
  if (!toast->initWithText(text)) {
    // Not yet in the autorelease pool, so the reference from new is given back by hand; on success
    // the scene's reference keeps the toast.
    toast->release();
    return nullptr;
  }
  toast->autorelease();
  scene->addChild(toast, kZOrder, kTag);
  return toast;
}

Toast* Toast::current() {
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  // The cast turns a child of another type that happens to carry the same tag into null.
  return scene ? dynamic_cast<Toast*>(scene->getChildByTag(kTag)) : nullptr;
}

bool Toast::initWithText(const std::string& text) {
  if (!engine::Node::init()) return false;
  text_ = text;
  ZQUtil* util = ZQUtilMgr;
  setPosition(util->_ZQccp(160, kDesignY));
  label_ = engine::LabelBMFont::create(text, kFont, 0, engine::TextAlignment::Center);
  if (!label_) {
    engine::log("Toast: \"%s\" could not be written in %s", text.c_str(), kFont);
    return false;
  }
  label_->setScale(util->_ZQFontScaleBM(kFontScale));
  addChild(label_, 1);
  // The label's size as drawn, scale included. Words of 200 by 30 points ask for a plate of 236 by
  // 54, so a frame 118 points wide gets an x scale of 2.
  const engine::Size words(label_->getContentSize().width * label_->getScaleX(),
                           label_->getContentSize().height * label_->getScaleY());
  if (engine::SpriteFrame* frame =
          leveldoc::SheetLibrary::sharedLibrary()->frame(kPlateSheet, kPlateFrame)) {
    engine::Sprite* plate = engine::Sprite::createWithSpriteFrame(frame);
    const engine::Size size = plate->getContentSize();
    if (size.width > 0 && size.height > 0) {
      plate->setScaleX((words.width + 2 * kPadX) / size.width);
      plate->setScaleY((words.height + 2 * kPadY) / size.height);
    }
    addChild(plate, 0);
  }
  // Shown, then faded out with its words, then gone.
  auto fade = [](engine::Node* node) {
    node->runAction(engine::Sequence::create(engine::DelayTime::create(kShownSeconds),
                                             engine::FadeOut::create(kFadeSeconds), nullptr));
  };
  // Runs after both children are added, or a later one would not fade. Removal comes at 1.8 + 0.3
  // = 2.1 s, when the fades end.
  for (engine::Node* child : getChildren()) fade(child);
  runAction(engine::Sequence::create(engine::DelayTime::create(kShownSeconds + kFadeSeconds),
                                     ZQRemoveFromParentAndCleanUp::action(), nullptr));
  return true;
}

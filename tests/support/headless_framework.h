// The headless engine with the game's framework on top, for tests of widgets, effects and screens
// that need no profile: the framework's design scaling follows the screen the test chooses.
#pragma once

#include <string>

#include "ZQFramework.x5/ZQUtil.h"
#include "engine/node.h"
#include "support/headless_documents.h"

class HeadlessFrameworkTest : public HeadlessDocumentsTest {
 protected:
  // The Director on `screen` and the framework's scaling worked out again for it.
  static void useScreen(const Screen& screen) {
    setScreen(screen);
    ZQUtilMgr->transformationInit();
  }
  // resetEngine() with the framework's scaling worked out for `screen`.
  static void resetFramework(const Screen& screen, std::initializer_list<const char*> folders) {
    resetEngine(screen, folders);
    ZQUtilMgr->transformationInit();
  }
  // A screen of the test's own layer class L with the document `level` loaded, added to `parent`,
  // after the frame in which its widgets register their touch observers.
  template <class L>
  static L* openScreen(engine::Node* parent, const std::string& level) {
    L* layer = createNode<L>();
    layer->loadLevel(level);
    parent->addChild(layer);
    frames(1);
    return layer;
  }
  // The screens' state dropped as by forgetLoadedState(), and the framework's scaling back to the
  // Director's defaults, so no test sees the sizes of the one before.
  static void forgetScreens() {
    forgetLoadedState();
    ZQUtilMgr->transformationInit();
  }
};

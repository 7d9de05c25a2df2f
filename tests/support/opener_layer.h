// The screen a dialog is opened over in tests: it records the names its dialogs report when they
// close (and the frame each came in) and the pause / resume calls it gets.
#pragma once

#include <string>
#include <vector>

#include "ZQFramework.x5/LayerNoAd.h"
#include "ZQFramework.x5/ZQRefString.h"
#include "engine/director.h"

class OpenerLayer : public LayerNoAd {
 public:
  // The dialogs' close callback: callfuncO_selector(OpenerLayer::dialogClosed).
  void dialogClosed(engine::Ref* name) {
    auto* text = dynamic_cast<ZQRefString*>(name);
    names.push_back(text ? text->getString() : std::string("<not a ZQRefString>"));
    closedAtFrame.push_back(engine::Director::sharedDirector()->getTotalFrames());
  }
  void gameWillPause() override {
    ++pauses;
    LayerNoAd::gameWillPause();
  }
  void gameWillResume() override {
    ++resumes;
    LayerNoAd::gameWillResume();
  }

  std::vector<std::string> names;
  std::vector<unsigned long> closedAtFrame;
  int pauses = 0;
  int resumes = 0;
};

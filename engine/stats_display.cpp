/*
 * Gathers frame samples and turns each full group into text on the panel. addFrame collects them;
 * show formats the summary, sets the label, then fits the panel around it.
 */
#include "engine/stats_display.h"

#include <cstdio>

#include "engine/director.h"
#include "engine/label_ttf.h"

namespace engine {

StatsDisplay* StatsDisplay::create() { return initialized(new StatsDisplay()); }

bool StatsDisplay::init() {
  label_ = LabelTTF::create(" ", LabelTTF::kDefaultFontFile, kFontSize);
  if (!label_) return false;  // logged
  label_->setAnchorPoint({0, 1});
  addChild(label_);
  setVisible(false);  // until there is something to show
  return true;
}

void StatsDisplay::addFrame(const FrameSample& sample) {
  // Shown when the next frame comes, so the host's presenting time of the last one is in.
  if (static_cast<int>(recent_.frames()) >= kFramesPerUpdate) {
    show(recent_.summary());
    recent_.clear();
  }
  // Added after the clear, so the sample that triggers an update counts towards the next group.
  recent_.add(sample);
}

void StatsDisplay::show(const FrameSummary& s) {
  char text[256];
  std::snprintf(text, sizeof text,
                "frame ms %.2f / %.2f / %.2f\nupdate %.2f ms  draw %.2f ms\n"
                "%.0f submissions  %.0f sprites\npeak %.1f MB",
                s.frameP50Ms, s.frameP99Ms, s.frameMaxMs, s.updateMeanMs, s.drawMeanMs,
                s.submissionsPerFrame, s.spritesPerFrame, static_cast<double>(s.peakMemoryKb) / 1024);
  text_ = text;
  label_->setString(text_);
  const Size size = label_->getContentSize();
  const Size design = Director::sharedDirector()->getDesignResolutionSize();
  setContentSize({size.width + 2 * kMargin, size.height + 2 * kMargin});
  // With y up, a text 40 high makes a panel 46 high, placed at y 274 when the design height is
  // 320.
  setPosition(0, design.height - getContentSize().height);
  // The label is anchored at its top-left corner, so this y is the text's top.
  label_->setPosition(kMargin, kMargin + size.height);
  setVisible(true);
}

}  // namespace engine

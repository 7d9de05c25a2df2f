/*
 * Shows the gallery's level document and answers its widgets' callbacks by changing other widgets
 * or the status line. init loads the document before anything else looks up a widget, because
 * lookups go through the level loader. Later reactions find their widgets by name again instead of
 * keeping pointers, and skip a step whose widget is missing. Between callbacks the class itself
 * keeps just the status text and the meter's stop index.
 */
#include "dev/WidgetGalleryScene.h"

#include <cmath>
#include <vector>

#include "ZQFramework.x5/ZQButton.h"
#include "ZQFramework.x5/ZQItemCounter.h"
#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "ZQFramework.x5/ZQLabelTTF.h"
#include "ZQFramework.x5/ZQProgressBar.h"
#include "ZQFramework.x5/ZQProgressMeter.h"
#include "ZQFramework.x5/ZQProgressRadial.h"
#include "ZQFramework.x5/ZQProgressTimer.h"
#include "ZQFramework.x5/ZQRefString.h"
#include "ZQFramework.x5/ZQScoreCounter.h"
#include "ZQFramework.x5/ZQString.h"
#include "ZQFramework.x5/ZQTableView.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "dev/WidgetGalleryCells.h"
#include "dev/WidgetGalleryDialog.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace {

constexpr float kMeterStops[] = {0.0f, 0.5f, 1.0f};
constexpr float kQuarter = 0.25f;

// `value` plus a quarter, back to a quarter past the full mark.
float nextQuarter(float value) {
  // Rounding snaps the result to a whole quarter, so an uneven start cannot carry on: 0.3 gives
  // 0.55, which becomes 0.5. From 1.0 the sum is 1.25, past the mark, so 0.25 comes back and the
  // empty state is skipped.
  const float next = std::round((value + kQuarter) / kQuarter) * kQuarter;
  return next > 1.0f ? kQuarter : next;
}

}  // namespace

engine::Scene* WidgetGalleryScene::scene() {
  return engine::Scene::createWith(WidgetGalleryScene::create());
}

WidgetGalleryScene* WidgetGalleryScene::create() {
  return engine::initialized(new WidgetGalleryScene());
}

bool WidgetGalleryScene::init() {
  if (!LayerNoAd::init()) return false;
  loadLevel(kLevelName);
  // Walks the loaded sprites, so it has to follow loadLevel.
  centreOnTallScreens();
  if (auto* table = widget<ZQTableView>("g_table")) {
    table->setDataSource(WidgetGalleryCells::alloc());
    table->reloadData();
  }
  // The breathing of g_btnMeter starts when it is enabled; g_btnBattery waits for the switch.
  if (auto* breathing = widget<ZQButton>("g_btnMeter")) breathing->setEnabled(true);
  if (auto* battery = widget<ZQButton>("g_btnBattery")) battery->setEnabled(false);
  if (auto* timer = widget<ZQProgressTimer>("g_timer")) timer->setPaused(false);
  // Takes over the document's own text, so that status() agrees with the label before the first
  // reaction.
  if (auto* label = widget<ZQLabelTTF>("g_status")) status_ = label->getString();
  showStarCount();
  return true;
}

void WidgetGalleryScene::showStarCount() {
  auto* items = widget<ZQItemCounter>("g_items");
  auto* caption = widget<ZQLabelBMFont>("g_capItems");
  if (items == nullptr || caption == nullptr) return;
  caption->setString(ZQString::stringWithFormat("STARS %d/%d", items->value(), items->itemCount()));
}

void WidgetGalleryScene::centreOnTallScreens() {
  // Without a loader there are no sprites to walk, so the layout stays as it is.
  if (!ZQUtilMgr->isAspectSixteenNine || levelLoader() == nullptr) return;
  // The background is drawn for the tall screen already; everything else moves up with it.
  std::vector<std::string> names;
  for (leveldoc::LevelSprite* sprite : levelLoader()->allSprites()) {
    if (sprite->uniqueName() != kBackground) names.push_back(sprite->uniqueName());
  }
  moveUpLHSpritesForAspectSixteenNine(&names);
}

template <class Widget>
Widget* WidgetGalleryScene::widget(const char* name) const {
  // The cast gives null for a missing sprite and for one of another class alike, so the log line
  // below covers both cases.
  Widget* found = levelLoader() ? dynamic_cast<Widget*>(levelLoader()->spriteWithUniqueName(name))
                                : nullptr;
  if (found == nullptr) engine::log("WidgetGalleryScene: no widget %s in \"%s\"", name, kLevelName);
  return found;
}

void WidgetGalleryScene::setStatus(const std::string& text) {
  // Stored before the label is looked up, so status() is right even when the label is missing.
  status_ = text;
  if (auto* label = widget<ZQLabelTTF>("g_status")) label->setString(text);
}

// --- Reactions -----------------------------------------------------------------------------------

void WidgetGalleryScene::ZQButtonClickedForUniqueName(std::string uniqueName) {
  if (uniqueName == "g_btnScore") {
    if (auto* score = widget<ZQScoreCounter>("g_score")) {
      // Adds to the target, not to a value still rolling, so quick presses add up: two from 0 aim
      // at 2468.
      score->setValue(score->targetValue() + kScoreStep);
    }
  } else if (uniqueName == "g_btnItems") {
    if (auto* items = widget<ZQItemCounter>("g_items")) {
      // The modulus is one more than the item count because zero stars is a state too: with 4
      // items, 3 goes to 4 and 4 goes to 0.
      items->setValue((items->value() + 1) % (items->itemCount() + 1));
    }
    // Reads the counter back, so it must come after setValue.
    showStarCount();
    if (auto* bar = widget<ZQProgressBar>("g_bar")) bar->setValue(1);
  } else if (uniqueName == "g_btnMeter") {
    // The 3 is the length of kMeterStops and must change with it, or the index leaves the array or
    // misses a stop. The first press goes from 0 to stop 1, which is 0.5.
    meterStop_ = (meterStop_ + 1) % 3;
    if (auto* meter = widget<ZQProgressMeter>("g_meter")) meter->setValue(kMeterStops[meterStop_]);
    if (auto* radial = widget<ZQProgressRadial>("g_radial")) {
      radial->setValue(nextQuarter(radial->targetValue()));
    }
    // The press ended the breathing; the wiggle has ended too when the click arrives.
    if (auto* button = widget<ZQButton>("g_btnMeter")) button->setEnabled(true);
  } else if (uniqueName == "g_btnBattery") {
    if (auto* battery = widget<ZQProgressBar>("g_battery")) {
      battery->setValue(nextQuarter(battery->targetValue()));
    }
  } else if (uniqueName == "g_btnDialog") {
    openDialog();
  }
}

void WidgetGalleryScene::openDialog() {
  WidgetGalleryDialog* dialog = WidgetGalleryDialog::initWithTarget(
      this, callfuncO_selector(WidgetGalleryScene::dialogClosed));
  // Returns before the status changes, so the line does not announce a dialog that never opened.
  if (dialog == nullptr) {
    engine::log("WidgetGalleryScene: the dialog could not be built");
    return;
  }
  addChild(dialog, ZQDialog::kDialogZOrder);
  dialog->playStyleIn(ZQDialogStyleInZoom);
  setStatus("A dialog is open: the gallery waits");
}

void WidgetGalleryScene::dialogClosed(engine::Ref* closer) {
  auto* name = dynamic_cast<ZQRefString*>(closer);
  // A null closer or one of another class counts as NO; the null test must stay first, as it
  // guards getString.
  const bool yes = name != nullptr && name->getString() == WidgetGalleryDialog::kYesButton;
  setStatus(yes ? "Dialog closed with YES" : "Dialog closed with NO");
}

void WidgetGalleryScene::ZQSwitchButtonValueChanged(bool status, std::string /*uniqueName*/) {
  if (auto* battery = widget<ZQButton>("g_btnBattery")) battery->setEnabled(status);
  setStatus(status ? "Switch on: the battery button works" : "Switch off: the battery button rests");
}

void WidgetGalleryScene::ZQSlideBarValueChanged(float value, std::string uniqueName) {
  // Any slider other than g_slideMusic is reported as Sound.
  const char* what = uniqueName == "g_slideMusic" ? "Music" : "Sound";
  // Rounds instead of cutting off: 0.666 shows as 67, not 66.
  setStatus(ZQString::stringWithFormat("%s %d %%", what, static_cast<int>(std::lround(value * 100))));
}

void WidgetGalleryScene::ZQScoreCounterValueChanged(long value, std::string /*uniqueName*/) {
  setStatus(std::string("Score arrived at ") + ZQString::localizedNumber(static_cast<int>(value)));
}

// The reported seconds are not examined, so any call restarts the timer from its maximum.
void WidgetGalleryScene::ZQProgressTimerValueChanged(float /*seconds*/, std::string /*uniqueName*/) {
  // Ran out: round again.
  if (auto* timer = widget<ZQProgressTimer>("g_timer")) timer->setValue(timer->maxSeconds());
}

void WidgetGalleryScene::ZQTableViewButton(std::string /*spriteName*/, int index,
                                           std::string /*cellName*/, std::string /*tableName*/) {
  // Rows count from 0 in the table and from 1 on screen: index 0 reads "Row 1 picked".
  setStatus(ZQString::stringWithFormat("Row %d picked", index + 1));
}

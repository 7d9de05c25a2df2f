// The level layer: the base of every screen and dialog. It loads one level document, lets the
// runtime build the document's tagged sprites as the framework's widget classes (with their
// property records), runs a Box2D world for the document's bodies, is the receiver of every
// widget's callbacks, and offers the screens a few sprite services.
//
// Loading, from a screen's init (LayerNoAd::init first), in this order:
//   lhStep1LoadLevel(name)             name kept; touches on; GUI enabled; world (gravity (0, -10),
//                                      continuous collision); loader for "name.plhs"; tick every
//                                      1/60 s
//   lhStep2RegisterCustomSpriteClass() the widget classes per tag, in the tag order
//                                      9, 8, 10, 11, 3, 4, 7, 2, 1, 6, 5, 12; the record factory
//   lhStep3LoadObjects()               builds the document into this layer and the world
//                                      (boundaries, gravity); then sets this layer as the receiver
//                                      of every widget with tag 1, 7, 3, 2, 9, 8, 10, 11, 6, 12 (in
//                                      this order)
//   lhStep4SetupCollisionsAndEvents()  drops unused sprite frames, then unused textures
// loadLevel(name) runs the four in that order.
//
// Widget classes. A class registered for a tag provides the runtime's two factories
//   static leveldoc::LevelSprite* spriteWithDescription(const leveldoc::SpriteDescription&);
//   static leveldoc::LevelSprite* batchSpriteWithDescription(const leveldoc::SpriteDescription&,
//                                                            engine::SpriteBatchNode*);
// (auto-released results, null on failure) and, when it reports to the layer,
//   void setDelegate(<its delegate interface>*);
// registerWidgetClass<Widget>(tag) registers both factories and remembers how step 3 sets the
// receiver, so adding a widget class is one line in lhStep2RegisterCustomSpriteClass.
//
// The GUI-enabled flag: buttons of this layer ignore touches while it is cleared. A button holds
// its receiver as a ZQButtonDelegate*; guiEnabledForButtonReceiver() answers for it (the receiver
// is always a level layer; anything else counts as enabled).
//
// Physics: tick(dt) steps the world in fixed sub-steps (step()) unless the loader reports the
// document paused, then moves every sprite that carries a body to it. The loader and the world
// live from step 1 until the layer leaves the scene.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "ZQFramework.x5/ZQButtonDelegate.h"
#include "ZQFramework.x5/ZQItemCounterDelegate.h"
#include "ZQFramework.x5/ZQProgressBarDelegate.h"
#include "ZQFramework.x5/ZQProgressMeterDelegate.h"
#include "ZQFramework.x5/ZQProgressRadialDelegate.h"
#include "ZQFramework.x5/ZQProgressTimerDelegate.h"
#include "ZQFramework.x5/ZQScoreCounterDelegate.h"
#include "ZQFramework.x5/ZQSlideBarDelegate.h"
#include "ZQFramework.x5/ZQSwitchButtonDelegate.h"
#include "ZQFramework.x5/ZQTableViewDelegate.h"
#include "engine/layer.h"
#include "engine/ref.h"
#include "leveldoc/level_loader.h"

class ZQKeyboardFocus;

class ZQLayerLHPhysic : public engine::Layer,
                        public ZQButtonDelegate,
                        public ZQScoreCounterDelegate,
                        public ZQSlideBarDelegate,
                        public ZQSwitchButtonDelegate,
                        public ZQProgressTimerDelegate,
                        public ZQProgressBarDelegate,
                        public ZQTableViewDelegate,
                        public ZQProgressMeterDelegate,
                        public ZQProgressRadialDelegate,
                        public ZQItemCounterDelegate {
 public:
  // Widget tags of level documents.
  static constexpr int kTagButton = 1;
  static constexpr int kTagSwitchButton = 2;
  static constexpr int kTagSlideBar = 3;
  static constexpr int kTagLabelBMFont = 4;
  static constexpr int kTagLabelTTF = 5;
  static constexpr int kTagTableView = 6;
  static constexpr int kTagScoreCounter = 7;
  static constexpr int kTagProgressBar = 8;
  static constexpr int kTagProgressTimer = 9;
  static constexpr int kTagProgressMeter = 10;
  static constexpr int kTagProgressRadial = 11;
  static constexpr int kTagItemCounter = 12;

  // Physics sub-steps: at most this many per tick, each at most kSubStep seconds.
  static constexpr int kMaxSubSteps = 25;
  static constexpr float kSubStep = 1.0f / 60.0f;
  // A remainder below this (a tenth of a sub-step) is merged into the sub-step before it.
  static constexpr float kMergeRemainder = 0.0016666667f;
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 8;

  ~ZQLayerLHPhysic() override;
  bool init() override;
  void onEnter() override;
  void onExit() override;

  // --- Loading (see the header comment) ---------------------------------------------------------
  virtual void lhStep1LoadLevel(const std::string& levelName);
  virtual void lhStep2RegisterCustomSpriteClass();
  virtual void lhStep3LoadObjects();
  virtual void lhStep4SetupCollisionsAndEvents();
  // The four steps in order.
  void loadLevel(const std::string& levelName);

  // --- Pause and resume: a dialog opened over this layer calls these ---------------------------
  // Clears the GUI-enabled flag.
  virtual void gameWillPause();
  // Makes this layer's world the runtime's active one, then sets the GUI-enabled flag.
  virtual void gameWillResume();

  // --- Widget callbacks: nothing in the base; screens override what they need ------------------
  void ZQButtonClickedForUniqueName(std::string uniqueName) override;
  void ZQScoreCounterValueChanged(long value, std::string uniqueName) override;
  void ZQSlideBarValueChanged(float value, std::string uniqueName) override;
  void ZQSwitchButtonValueChanged(bool status, std::string uniqueName) override;
  void ZQProgressTimerValueChanged(float seconds, std::string uniqueName) override;
  void ZQProgressBarValueChanged(float value, std::string uniqueName) override;
  void ZQProgressMeterValueChanged(float value, std::string uniqueName) override;
  void ZQProgressRadialValueChanged(float value, std::string uniqueName) override;
  void ZQTableViewButton(std::string spriteName, int index, std::string cellName,
                         std::string tableName) override;
  void ZQTableViewMovement(float containerY, float containerHeight, float viewHeight) override;
  void ZQItemCounterValueChanged(long value, std::string uniqueName) override;

  // --- Sprite services (names are unique names of this layer's document) -----------------------
  // Tall screens only (ZQUtil's isAspectSixteenNine) and only with a list: each named sprite (and
  // its body) moves up / down by ZQUtil's actualScreenOffset.y. Unknown names are logged.
  virtual void moveUpLHSpritesForAspectSixteenNine(const std::vector<std::string>* names);
  virtual void moveDownLHSpritesForAspectSixteenNine(const std::vector<std::string>* names);
  // Each named sprite jumps up by `distance` points and drops back over 0.8 s with a back-out
  // easing. Unknown names are logged; no list, nothing.
  virtual void popDownLHSpritesWithAnimation(const std::vector<std::string>* names,
                                             float distance);
  virtual void ZQguiEnable();
  virtual void ZQguiDisable();
  // --- Keys -------------------------------------------------------------------------------------
  // Tab, the arrows, Enter and Space move this layer's keyboard focus over its widgets and press
  // them (ZQKeyboardFocus); other keys are not taken. Screens with keys of their own override.
  bool keyPressed(engine::KeyCode key) override;
  void keyReleased(engine::KeyCode key) override;
  // Made on first use, a child of this layer; null without a loader.
  ZQKeyboardFocus* keyboardFocus();
  // Taps the named sprite of this layer's document at its centre with the keyboard's touch
  // (ZQKeyTouch), so that it goes the way of a finger's tap; false when the document has none.
  bool pressButtonByKey(const std::string& name);

  // Makes each named sprite visible and, when both its coordinates are below -1000, moves it by
  // (+2000, +2000). The list ends with a null name. Unknown names are skipped.
  void ZQShowUIElements(const char* name, ...);
  // Makes each named sprite visible and, when both its coordinates are at or above -1000, moves
  // it by (-2000, -2000): hidden widgets lie far outside the screen, where nothing can touch them.
  void ZQHideUIElements(const char* name, ...);
  void ZQShowUIElement(const std::string& name);
  void ZQHideUIElement(const std::string& name);

  // --- Physics ----------------------------------------------------------------------------------
  // Scheduled every 1/60 s by step 1.
  void tick(float dt);
  // Fixed sub-steps of the world for dt seconds (see kMaxSubSteps), then clears the forces.
  void step(float dt);
  // Called after every sub-step; nothing in the base.
  virtual void afterStep() {}

  // --- State ------------------------------------------------------------------------------------
  bool isGUIEnabled() const { return guiEnabled_; }
  // The GUI-enabled flag of the level layer behind a button's receiver.
  static bool guiEnabledForButtonReceiver(ZQButtonDelegate* receiver);
  // Owned by this layer (null before step 1 and after leaving the scene).
  leveldoc::LevelLoader* levelLoader() const { return loader_.get(); }
  b2World* physicsWorld() const { return world_.get(); }
  const std::string& levelName() const { return levelName_; }
  // The message shown over the layer when its document could not be read, or null.
  engine::Node* documentProblemMessage() const { return problemMessage_; }
  // The tags in the order step 2 registered them (for checks).
  const std::vector<int>& registeredTags() const { return registeredTags_; }

  // The runtime's active world: the world of the layer that was loaded or resumed last (the
  // screen under a dialog gets its own back on gameWillResume). Null when none is live.
  static b2World* activeWorld();

 protected:
  // Above everything a document or a screen adds.
  static constexpr int kProblemMessageZOrder = 100000;

  ZQLayerLHPhysic();

  // Registers Widget's two factories for `tag` (see the header comment).
  template <class Widget>
  void registerWidgetClass(int tag);

 private:
  ZQKeyboardFocus* keyboardFocus_ = nullptr;  // a child of this layer, made by keyboardFocus()
  void assignReceivers(int tag);
  void moveSpritesForTallScreen(const std::vector<std::string>* names, float dy,
                                const char* operation);
  void showOrHide(const std::string& name, bool show);
  void showDocumentProblem(const std::string& file);

  engine::RefPtr<leveldoc::LevelLoader> loader_;  // owned
  std::string levelName_;
  engine::Node* problemMessage_ = nullptr;  // a child: owned by the node tree
  bool guiEnabled_ = false;
  std::unique_ptr<b2World> world_;  // owned; bodies destroyed through the loader first
  std::vector<int> registeredTags_;
  // Per registered tag: sets this layer as the receiver of one widget of that tag.
  std::map<int, std::function<void(leveldoc::LevelSprite*)>> receiverSetters_;
};

template <class Widget>
void ZQLayerLHPhysic::registerWidgetClass(int tag) {
  registeredTags_.push_back(tag);
  if (!loader_) return;
  loader_->registerSpriteFactories(
      tag,
      [](const leveldoc::SpriteDescription& d) -> leveldoc::LevelSprite* {
        return Widget::spriteWithDescription(d);
      },
      [](const leveldoc::SpriteDescription& d, engine::SpriteBatchNode* batch)
          -> leveldoc::LevelSprite* { return Widget::batchSpriteWithDescription(d, batch); });
  if constexpr (requires(Widget* widget, ZQLayerLHPhysic* layer) { widget->setDelegate(layer); }) {
    receiverSetters_[tag] = [this](leveldoc::LevelSprite* sprite) {
      if (auto* widget = dynamic_cast<Widget*>(sprite)) widget->setDelegate(this);
    };
  }
}

/*
 * Runs one level document from loading to teardown, with loader_ and world_ as the state nearly
 * everything else depends on. Step 1 creates both, step 2 gives the loader the widget factories,
 * and step 3 builds the sprites and connects their callbacks to this layer. From then on sprite
 * services find their targets by name through the loader, while tick() advances the world and
 * copies body positions and angles onto sprites. A file-wide pointer tracks which layer's world is
 * active, so a layer clears it only when it still points to its own world. Leaving the scene
 * releases loader and world, and a layer that is entered again has to be loaded again.
 */
#include "ZQFramework.x5/ZQLayerLHPhysic.h"

#include "ZQFramework.x5/ZQKeyboardFocus.h"
#include "ZQFramework.x5/ZQKeyTouch.h"

#include <cstdarg>

#include "ZQFramework.x5/LHCustomClasses.h"
#include "ZQFramework.x5/ZQButton.h"
#include "ZQFramework.x5/ZQItemCounter.h"
#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "ZQFramework.x5/ZQLabelTTF.h"
#include "ZQFramework.x5/ZQProgressBar.h"
#include "ZQFramework.x5/ZQProgressMeter.h"
#include "ZQFramework.x5/ZQProgressRadial.h"
#include "ZQFramework.x5/ZQProgressTimer.h"
#include "ZQFramework.x5/ZQScoreCounter.h"
#include "ZQFramework.x5/ZQSlideBar.h"
#include "ZQFramework.x5/ZQString.h"
#include "ZQFramework.x5/ZQSwitchButton.h"
#include "ZQFramework.x5/ZQTableView.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "engine/actions.h"
#include "engine/label_ttf.h"
#include "engine/log.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace {

// Radians (counter-clockwise) to the engine's clockwise degrees.
constexpr float kDegreesPerRadian = 57.29578f;
// Separates shown from hidden positions on both axes. Hiding shifts a sprite by kHideDistance, so
// one at (300, 200) goes to (-1700, -1800), and showing adds the same distance back. A coordinate
// must start below 1000 to land under this limit: 1000 itself becomes -1000, which does not count
// as hidden.
constexpr float kOffScreen = -1000;
constexpr float kHideDistance = 2000;
constexpr float kPopDownSeconds = 0.8f;

// The world of the layer that was loaded or resumed last; non-owning (its layer owns it).
b2World* gActiveWorld = nullptr;

}  // namespace

ZQLayerLHPhysic::ZQLayerLHPhysic() = default;

// The bodies have to be removed in this body: world_ is declared after loader_, so it is destroyed
// first once the members go. After onExit() both are already null and nothing is left to do here.
ZQLayerLHPhysic::~ZQLayerLHPhysic() {
  // A layer destroyed without leaving a running scene still owns its bodies' world.
  if (loader_) loader_->removeAllPhysics();
  // Another layer may have loaded or resumed since, and its world must stay active; hence the
  // comparison instead of a plain reset.
  if (gActiveWorld != nullptr && gActiveWorld == world_.get()) gActiveWorld = nullptr;
}

bool ZQLayerLHPhysic::init() {
  if (!engine::Layer::init()) return false;
  // Until step 1 creates a world, tick() and step() return at once.
  world_.reset();
  return true;
}

void ZQLayerLHPhysic::onEnter() { engine::Layer::onEnter(); }

// The order matters: ticking stops first, and the active pointer is compared while world_ still
// holds its address. Bodies are then removed while both loader and world exist. The setters go
// too, since they serve only the document just released.
void ZQLayerLHPhysic::onExit() {
  unscheduleUpdate();
  unschedule(schedule_selector(ZQLayerLHPhysic::tick));
  if (gActiveWorld != nullptr && gActiveWorld == world_.get()) gActiveWorld = nullptr;
  // Bodies belong to the world: the loader destroys them before the world goes.
  if (loader_) loader_->removeAllPhysics();
  loader_.reset();
  world_.reset();
  receiverSetters_.clear();
  engine::Layer::onExit();
}

b2World* ZQLayerLHPhysic::activeWorld() { return gActiveWorld; }

// --- Loading -------------------------------------------------------------------------------------

void ZQLayerLHPhysic::loadLevel(const std::string& levelName) {
  // The steps are virtual, so a screen's override of one runs in its place. Step 2 has to come
  // before step 3, because the factories must be known when the document is built.
  lhStep1LoadLevel(levelName);
  lhStep2RegisterCustomSpriteClass();
  lhStep3LoadObjects();
  lhStep4SetupCollisionsAndEvents();
}

void ZQLayerLHPhysic::lhStep1LoadLevel(const std::string& levelName) {
  if (loader_) {
    engine::log("ZQLayerLHPhysic: %s loaded again over %s; the old document's bodies are dropped",
                levelName.c_str(), levelName_.c_str());
    // Must happen before world_ is replaced below: that assignment destroys the old world, and the
    // old loader's bodies live in it.
    loader_->removeAllPhysics();
  }
  levelName_ = levelName;
  setTouchEnabled(true);
  guiEnabled_ = true;
  // This gravity is provisional; step 3 replaces it with the document's unless the loader reports
  // zero gravity.
  world_ = std::make_unique<b2World>(b2Vec2(0, -10));
  // Continuous collision keeps fast bodies from passing through static ones within a single step.
  world_->SetContinuousPhysics(true);
  gActiveWorld = world_.get();
  const std::string file = ZQString::stringWithFormat("%s.plhs", levelName.c_str());
  loader_ = leveldoc::LevelLoader::create(file);
  // A failed load still leaves a loader in place, so steps 2 and 3 run on it as usual and the
  // message is the visible sign of the failure.
  if (!loader_->isLoaded()) showDocumentProblem(file);
  // Step 2 appends to this list, so without clearing it a second load would list every tag twice.
  registeredTags_.clear();
  receiverSetters_.clear();
  schedule(schedule_selector(ZQLayerLHPhysic::tick), kSubStep);
}

// The player would otherwise face a screen with nothing on it and no idea why: the layer says
// which file is damaged, over whatever else the screen still shows.
void ZQLayerLHPhysic::showDocumentProblem(const std::string& file) {
  // A second failed load replaces the earlier message instead of stacking another on top of it.
  if (problemMessage_ != nullptr) problemMessage_->removeFromParentAndCleanup(true);
  problemMessage_ = nullptr;
  const engine::Size size = getContentSize();
  engine::LabelTTF* message = engine::LabelTTF::create(
      ZQString::stringWithFormat("%s cannot be read.\n\nThe game's content is damaged:\n"
                                 "reinstalling the game mends it.",
                                 file.c_str()),
      engine::LabelTTF::kDefaultFontFile, 14, engine::Size(size.width - 40, 0),
      engine::TextAlignment::Center);
  if (message == nullptr) return;  // no font either: logged by the label
  message->setPosition(size.width / 2, size.height / 2);
  addChild(message, kProblemMessageZOrder);
  // Stored only once the label is in the tree, so after the early return above
  // documentProblemMessage() still answers null.
  problemMessage_ = message;
}

void ZQLayerLHPhysic::lhStep2RegisterCustomSpriteClass() {
  if (!loader_) {
    engine::log("ZQLayerLHPhysic: lhStep2RegisterCustomSpriteClass before lhStep1LoadLevel");
    return;
  }
  loader_->setRecordFactory(LHCustomClasses::recordFactory());
  // Tag order 9, 8, 10, 11, 3, 4, 7, 2, 1, 6, 5, 12. The display widgets (progress timer 9, bar
  // 8, meter 10, radial 11, slide bar 3, labels 4 and 5, score counter 7, table view 6, item
  // counter 12) join here with one registerWidgetClass line each, in their place of the order.
  registerWidgetClass<ZQProgressTimer>(kTagProgressTimer);
  registerWidgetClass<ZQProgressBar>(kTagProgressBar);
  registerWidgetClass<ZQProgressMeter>(kTagProgressMeter);
  registerWidgetClass<ZQProgressRadial>(kTagProgressRadial);
  registerWidgetClass<ZQSlideBar>(kTagSlideBar);
  registerWidgetClass<ZQLabelBMFont>(kTagLabelBMFont);
  registerWidgetClass<ZQScoreCounter>(kTagScoreCounter);
  registerWidgetClass<ZQSwitchButton>(kTagSwitchButton);
  registerWidgetClass<ZQButton>(kTagButton);
  registerWidgetClass<ZQTableView>(kTagTableView);
  registerWidgetClass<ZQLabelTTF>(kTagLabelTTF);
  registerWidgetClass<ZQItemCounter>(kTagItemCounter);
}

void ZQLayerLHPhysic::lhStep3LoadObjects() {
  if (!loader_) {
    engine::log("ZQLayerLHPhysic: lhStep3LoadObjects before lhStep1LoadLevel");
    return;
  }
  loader_->addObjectsToWorld(world_.get(), this);
  if (loader_->hasPhysicBoundaries()) loader_->createPhysicBoundaries(world_.get());
  // With zero gravity reported, the (0, -10) set in step 1 stays in force.
  if (!loader_->isGravityZero()) world_->SetGravity(loader_->gravity());
  // Receivers are set after the build because assignReceivers() walks the sprites the loader
  // already holds; a widget created later is not reached by this pass. The label tags 4 and 5 are
  // not in the list.
  for (int tag : {kTagButton, kTagScoreCounter, kTagSlideBar, kTagSwitchButton, kTagProgressTimer,
                  kTagProgressBar, kTagProgressMeter, kTagProgressRadial, kTagTableView,
                  kTagItemCounter}) {
    assignReceivers(tag);
  }
}

void ZQLayerLHPhysic::assignReceivers(int tag) {
  auto setter = receiverSetters_.find(tag);
  // A tag has no setter when its widget class has no setDelegate() accepting this layer, or when
  // the class was not registered; its sprites are then left alone.
  if (setter == receiverSetters_.end()) return;
  // Only this loader's sprites: a widget of another layer's document keeps its own receiver.
  for (leveldoc::LevelSprite* sprite : loader_->spritesWithTag(tag)) setter->second(sprite);
}

void ZQLayerLHPhysic::lhStep4SetupCollisionsAndEvents() {
  // The documents of earlier screens may have left pictures nothing shows any more. (The engine
  // keeps no other cached data to purge.)
  engine::SpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
  // Textures come second: a cached frame that holds its texture would otherwise keep it in use.
  engine::TextureCache::sharedTextureCache()->removeUnusedTextures();
}

// --- Pause, resume, GUI --------------------------------------------------------------------------

void ZQLayerLHPhysic::gameWillPause() { guiEnabled_ = false; }

void ZQLayerLHPhysic::gameWillResume() {
  // A dialog that loaded its own document made its own world active. Taking the pointer back works
  // whether the dialog leaves before or after this call, since its onExit() clears the pointer
  // only while it still names the dialog's world.
  if (world_) gActiveWorld = world_.get();
  guiEnabled_ = true;
}

// These two change only the flag; unlike gameWillResume(), enabling here does not touch the active
// world.
void ZQLayerLHPhysic::ZQguiEnable() { guiEnabled_ = true; }
void ZQLayerLHPhysic::ZQguiDisable() { guiEnabled_ = false; }

bool ZQLayerLHPhysic::guiEnabledForButtonReceiver(ZQButtonDelegate* receiver) {
  // A button without a receiver has no layer that could disable it, so it counts as enabled.
  if (receiver == nullptr) return true;
  auto* layer = dynamic_cast<ZQLayerLHPhysic*>(receiver);
  return layer == nullptr || layer->isGUIEnabled();
}

// --- Widget callbacks: the base ignores them -----------------------------------------------------

void ZQLayerLHPhysic::ZQButtonClickedForUniqueName(std::string) {}
void ZQLayerLHPhysic::ZQScoreCounterValueChanged(long, std::string) {}
void ZQLayerLHPhysic::ZQSlideBarValueChanged(float, std::string) {}
void ZQLayerLHPhysic::ZQSwitchButtonValueChanged(bool, std::string) {}
void ZQLayerLHPhysic::ZQProgressTimerValueChanged(float, std::string) {}
void ZQLayerLHPhysic::ZQProgressBarValueChanged(float, std::string) {}
void ZQLayerLHPhysic::ZQProgressMeterValueChanged(float, std::string) {}
void ZQLayerLHPhysic::ZQProgressRadialValueChanged(float, std::string) {}
void ZQLayerLHPhysic::ZQTableViewButton(std::string, int, std::string, std::string) {}
void ZQLayerLHPhysic::ZQTableViewMovement(float, float, float) {}
void ZQLayerLHPhysic::ZQItemCounterValueChanged(long, std::string) {}

// --- Keys ---------------------------------------------------------------------------------------

ZQKeyboardFocus* ZQLayerLHPhysic::keyboardFocus() {
  // A focus node whose parent is no longer this layer is replaced by a new one. The result can be
  // null, which is why the key handlers test it.
  if (keyboardFocus_ == nullptr || keyboardFocus_->getParent() != this) {
    keyboardFocus_ = ZQKeyboardFocus::attachTo(this);
  }
  return keyboardFocus_;
}

bool ZQLayerLHPhysic::pressButtonByKey(const std::string& name) {
  leveldoc::LevelSprite* button = loader_ ? loader_->spriteWithUniqueName(name) : nullptr;
  if (button == nullptr || button->getParent() == nullptr) return false;
  // A sprite's position is in its parent's coordinates, so the parent does the conversion, and a
  // sprite without one is refused above. True means only that the tap was sent, not that the
  // button reacted to it.
  ZQKeyTouch::tap(button->getParent()->convertToWorldSpace(button->getPosition()));
  return true;
}

bool ZQLayerLHPhysic::keyPressed(engine::KeyCode key) {
  ZQKeyboardFocus* focus = keyboardFocus();
  return focus != nullptr && focus->keyPressed(key);
}

void ZQLayerLHPhysic::keyReleased(engine::KeyCode key) {
  if (ZQKeyboardFocus* focus = keyboardFocus()) focus->keyReleased(key);
}

// --- Sprite services -----------------------------------------------------------------------------

void ZQLayerLHPhysic::moveUpLHSpritesForAspectSixteenNine(const std::vector<std::string>* names) {
  moveSpritesForTallScreen(names, ZQUtilMgr->actualScreenOffset.y,
                           "moveUpLHSpritesForAspectSixteenNine");
}

void ZQLayerLHPhysic::moveDownLHSpritesForAspectSixteenNine(
    const std::vector<std::string>* names) {
  moveSpritesForTallScreen(names, -ZQUtilMgr->actualScreenOffset.y,
                           "moveDownLHSpritesForAspectSixteenNine");
}

void ZQLayerLHPhysic::moveSpritesForTallScreen(const std::vector<std::string>* names, float dy,
                                               const char* operation) {
  // The offset is applied on every call, so calling twice moves the sprites twice; the opposite
  // operation with the same list undoes one call.
  if (!ZQUtilMgr->isAspectSixteenNine || names == nullptr || !loader_) return;
  for (const std::string& name : *names) {
    leveldoc::LevelSprite* sprite = loader_->spriteWithUniqueName(name);
    if (sprite == nullptr) {
      engine::log("%s: uniqueName %s not found", operation, name.c_str());
      continue;
    }
    const engine::Vec2 moved(sprite->getPositionX(), sprite->getPositionY() + dy);
    sprite->setPosition(moved);
    // The body has to move along with the sprite, or the next tick() would copy the old body
    // position back and undo the shift. Its angle is kept.
    if (b2Body* body = sprite->body()) {
      body->SetTransform(loader_->pointsToMeters(moved), body->GetAngle());
    }
  }
}

void ZQLayerLHPhysic::popDownLHSpritesWithAnimation(const std::vector<std::string>* names,
                                                    float distance) {
  if (names == nullptr || !loader_) return;
  for (const std::string& name : *names) {
    leveldoc::LevelSprite* sprite = loader_->spriteWithUniqueName(name);
    if (sprite == nullptr) {
      engine::log("popDownLHSpritesWithAnimation: uniqueName %s not found", name.c_str());
      continue;
    }
    // The sprite is lifted first and the action then moves it by the negative distance, so it ends
    // where it began: at y 200 with distance 480 it starts from 680 and settles at 200. Only the
    // sprite is moved, so for one with a body tick() writes the body's position over it.
    sprite->setPositionY(sprite->getPositionY() + distance);
    sprite->runAction(engine::EaseBackOut::create(
        engine::MoveBy::create(kPopDownSeconds, engine::Vec2(0, -distance))));
  }
}

void ZQLayerLHPhysic::showOrHide(const std::string& name, bool show) {
  leveldoc::LevelSprite* sprite = loader_ ? loader_->spriteWithUniqueName(name) : nullptr;
  if (sprite == nullptr) return;
  // Both ways the sprite stays visible: a hidden widget lies far off screen instead, so it keeps
  // its own visibility (a button's pressed look, a switch's state) for when it comes back.
  sprite->setVisible(true);
  const engine::Vec2 p = sprite->getPosition();
  // Both axes must lie on the same side of the limit, so a sprite with only one coordinate below
  // it is not moved either way. Repeated calls are harmless: a sprite hidden at (-1700, -1800)
  // fails the second test and is not shifted again.
  if (show && p.x < kOffScreen && p.y < kOffScreen) {
    sprite->setPosition(p.x + kHideDistance, p.y + kHideDistance);
  } else if (!show && p.x >= kOffScreen && p.y >= kOffScreen) {
    sprite->setPosition(p.x - kHideDistance, p.y - kHideDistance);
  }
}

void ZQLayerLHPhysic::ZQShowUIElement(const std::string& name) { showOrHide(name, true); }
void ZQLayerLHPhysic::ZQHideUIElement(const std::string& name) { showOrHide(name, false); }

void ZQLayerLHPhysic::ZQShowUIElements(const char* name, ...) {
  va_list names;
  va_start(names, name);
  // The arguments are read as const char* until a null pointer, so the caller must end the list
  // with one and pass C strings, not std::string objects. A null first name means an empty list.
  for (const char* n = name; n != nullptr; n = va_arg(names, const char*)) showOrHide(n, true);
  va_end(names);
}

void ZQLayerLHPhysic::ZQHideUIElements(const char* name, ...) {
  va_list names;
  va_start(names, name);
  for (const char* n = name; n != nullptr; n = va_arg(names, const char*)) showOrHide(n, false);
  va_end(names);
}

// --- Physics -------------------------------------------------------------------------------------

void ZQLayerLHPhysic::tick(float dt) {
  // A paused document freezes completely: neither the world nor the sprites are updated.
  if (!loader_ || !world_ || loader_->isPaused()) return;
  step(dt);
  const float pointsPerMeter = loader_->metersToPoints();
  for (b2Body* body = world_->GetBodyList(); body != nullptr; body = body->GetNext()) {
    leveldoc::LevelSprite* sprite = leveldoc::LevelSprite::fromBody(body);
    // Bodies that carry no sprite are simulated but have nothing to move on screen.
    if (sprite == nullptr) continue;
    const b2Vec2 p = body->GetPosition();
    sprite->setPosition(p.x * pointsPerMeter, p.y * pointsPerMeter);
    // The sign flips because the two count angles in opposite directions: a body turned by 1.5708
    // radians gives a sprite rotation of about -90 degrees.
    sprite->setRotation(-(body->GetAngle() * kDegreesPerRadian));
  }
}

void ZQLayerLHPhysic::step(float dt) {
  if (!world_) return;
  float remaining = dt;
  int count = 0;
  // A dt of 0.04 s gives sub-steps of about 0.0167, 0.0167 and 0.0067 s. A dt of 1 s stops after
  // 25 sub-steps, about 0.417 s, and the rest is dropped, so after a long stall the simulation
  // lags instead of catching up. With dt zero or negative no step runs.
  while (count < kMaxSubSteps && remaining > 0) {
    float sub = std::min(remaining, kSubStep);
    remaining -= sub;
    // Avoids a tiny extra step: a dt of 0.018 s leaves about 0.0013 s, which is added to make one
    // step of 0.018 s. A merged step can therefore be up to a tenth longer than kSubStep.
    if (remaining < kMergeRemainder) {
      sub += remaining;
      remaining = 0;
    }
    world_->Step(sub, kVelocityIterations, kPositionIterations);
    // Runs outside Step(), when Box2D's world is unlocked, so an override may create or destroy
    // bodies. It must not make the layer drop its world or loader, because this loop and tick() go
    // on using them.
    afterStep();
    ++count;
  }
  world_->ClearForces();
}

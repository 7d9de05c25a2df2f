/*
 * Builds sprites from sheet frames or level descriptions, then drives their touch callbacks,
 * animation, path movement and Box2D body. Creation depends on a frame lookup in the shared
 * SheetLibrary, and the sheet document remembered there is the default source of animations later.
 * Animations and paths take two steps, prepare then start; starting without a successful
 * preparation logs and does nothing. Path movement runs from a scheduled callback that holds still
 * while the loader is paused. On destruction the sprite gives up its body and tells its loader, if
 * it still has one, to forget it.
 */
#include "leveldoc/level_sprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/action_composite.h"
#include "engine/animate.h"
#include "engine/animation.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/sprite_batch_node.h"
#include "leveldoc/level_loader.h"
#include "leveldoc/sheet_library.h"

namespace leveldoc {

namespace {
const char* const kPathKey = "leveldoc.path";
}  // namespace

LevelSprite::LevelSprite() : touches_(*this, this) {}

LevelSprite::~LevelSprite() {
  destroyBody();
  if (loader_ != nullptr) loader_->forgetSprite(this);
}

LevelSprite* LevelSprite::create() {
  auto* sprite = new LevelSprite();
  sprite->autorelease();
  return sprite;
}

LevelSprite* LevelSprite::createWithSheetFrame(const std::string& frame, const std::string& sheet,
                                               const std::string& document) {
  auto* sprite = new LevelSprite();
  if (!sprite->initWithSheetFrame(frame, sheet, document)) {
    // The sprite is not in the autorelease pool yet, so this drops the one reference that new gave
    // it and a failed sprite never reaches the caller.
    sprite->release();
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

LevelSprite* LevelSprite::createWithDescription(const SpriteDescription& description) {
  auto* sprite = new LevelSprite();
  if (!sprite->initWithDescription(description)) {
    sprite->release();
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

bool LevelSprite::initWithSheetFrame(const std::string& frame, const std::string& sheet,
                                     const std::string& document) {
  std::string problem;
  engine::SpriteFrame* found =
      SheetLibrary::sharedLibrary()->frame(SheetReference{document, sheet}, frame, &problem);
  if (found == nullptr) {
    engine::log("%s: sprite from frame '%s' not made: %s", document.c_str(), frame.c_str(),
                problem.c_str());
    return false;
  }
  // Recorded only once the frame is found, so a failed call leaves the earlier sheet and frame
  // name in place. prepareAnimationNamed(name) later reads the document from here.
  sheet_ = SheetReference{document, sheet};
  frameName_ = frame;
  return initWithSpriteFrame(found);
}

bool LevelSprite::initWithDescription(const SpriteDescription& description) {
  bool ok = initWithSheetFrame(description.frame, description.sheet.sheet,
                               description.sheet.document);
  // Applied after the frame is set, so the document's values are the last ones written. A failed
  // lookup still gets them, but createWithDescription then discards the sprite.
  applyLooks(description);
  return ok;
}

void LevelSprite::applyLooks(const SpriteDescription& d) {
  uniqueName_ = d.name;
  className_ = d.className;
  properties_ = d.properties;
  setTag(d.tag);
  setAnchorPoint(d.anchor);
  setPosition(d.position);
  setScaleX(d.scale.x);
  setScaleY(d.scale.y);
  setRotation(d.rotation);
  setOpacity(d.opacity);
  setColor(d.color);
  setVisible(d.visible);
}

LevelSprite* LevelSprite::fromNode(engine::Node* node) { return dynamic_cast<LevelSprite*>(node); }

LevelSprite* LevelSprite::fromBody(b2Body* body) {
  if (body == nullptr) return nullptr;
  // The cast is unchecked, unlike fromNode: a non-zero user data pointer must have been stored
  // from a LevelSprite*. Zero, which destroyBody leaves on a body it could not destroy, comes back
  // as null.
  return reinterpret_cast<LevelSprite*>(body->GetUserData().pointer);
}

// The destructor calls through this pointer, so it has to be null again before the loader goes
// away.
void LevelSprite::attachToLoader(LevelLoader* loader) { loader_ = loader; }

// --- Touches -------------------------------------------------------------------------------------

namespace {
// Adapts a target and member function to a TouchObserver. The lambda holds the bare target pointer
// without retaining it; a null target or selector gives an empty observer.
TouchObserver bind(engine::Ref* target, SelTouch selector) {
  if (target == nullptr || selector == nullptr) return nullptr;
  return [target, selector](const TouchInfo& info) { (target->*selector)(info); };
}
}  // namespace

void LevelSprite::registerTouchBeganObserver(engine::Ref* target, SelTouch selector) {
  touches_.setObserver(TouchObservers::Phase::Began, bind(target, selector));
}
void LevelSprite::registerTouchMovedObserver(engine::Ref* target, SelTouch selector) {
  touches_.setObserver(TouchObservers::Phase::Moved, bind(target, selector));
}
void LevelSprite::registerTouchEndedObserver(engine::Ref* target, SelTouch selector) {
  touches_.setObserver(TouchObservers::Phase::Ended, bind(target, selector));
}
void LevelSprite::registerTouchBeganObserver(TouchObserver observer) {
  touches_.setObserver(TouchObservers::Phase::Began, std::move(observer));
}
void LevelSprite::registerTouchMovedObserver(TouchObserver observer) {
  touches_.setObserver(TouchObservers::Phase::Moved, std::move(observer));
}
void LevelSprite::registerTouchEndedObserver(TouchObserver observer) {
  touches_.setObserver(TouchObservers::Phase::Ended, std::move(observer));
}
void LevelSprite::removeTouchObservers() { touches_.removeAll(); }

void LevelSprite::onEnter() {
  engine::Sprite::onEnter();
  touches_.update();
}

void LevelSprite::onExit() {
  touches_.update();  // no longer running: unregisters
  engine::Sprite::onExit();
  touches_.detach();
}

void LevelSprite::cleanup() {
  // moving_ has to drop together with the scheduled callback. Were it left true, a later
  // startPathMovement would return early and the sprite would stay put.
  stopPathMovement();
  engine::Sprite::cleanup();
}

// --- Animations ---------------------------------------------------------------------------------

bool LevelSprite::prepareAnimationNamed(const std::string& name) {
  return prepareAnimationNamed(name, sheet_.document);
}

// All checks come before any change, so a failure leaves the previous animation prepared and, if
// it is running, still playing.
bool LevelSprite::prepareAnimationNamed(const std::string& name, const std::string& document) {
  SheetDocument* doc = SheetLibrary::sharedLibrary()->document(document);
  const SheetDocument::Animation* found = doc != nullptr ? doc->animation(name) : nullptr;
  if (found == nullptr) {
    engine::log("%s: sprite '%s': no animation '%s'; not prepared", document.c_str(),
                uniqueName_.c_str(), name.c_str());
    return false;
  }
  engine::SpriteBatchNode* batch = getBatchNode();
  std::vector<engine::SpriteFrame*> frames;
  for (const auto& frame : found->frames) {
    // A batch draws its children from one texture, so a single frame from another texture rejects
    // the whole animation. Outside a batch the frames may come from any texture.
    if (batch != nullptr && frame->getTexture() != getTexture()) {
      engine::log("%s: sprite '%s': animation '%s' is of another sheet than the sprite's batch; "
                  "not prepared",
                  document.c_str(), uniqueName_.c_str(), name.c_str());
      return false;
    }
    frames.push_back(frame.get());
  }
  const AnimationDescription& d = found->description;
  // Loops below 1 become one play here: 3 stays 3, while 0 becomes 1 and is repeated through
  // forever_ instead.
  engine::Animation* animation = engine::Animation::createWithSpriteFrames(
      frames, d.delay, static_cast<unsigned>(std::max(d.loops, 1)));
  animation->setRestoreOriginalFrame(d.restoreOriginalFrame);
  stopAnimation();
  animation_ = animation;
  animationName_ = name;
  // loops 0 plays for ever: Animate plays the sequence once and RepeatForever repeats it.
  forever_ = d.loops == 0;
  return true;
}

void LevelSprite::playAnimation() {
  if (!animation_) {
    engine::log("sprite '%s': no animation prepared; nothing to play", uniqueName_.c_str());
    return;
  }
  // Clears the running action first, so at most one action started here carries the tag and
  // playback begins again at the first frame.
  stopAnimation();
  engine::Animate* animate = engine::Animate::create(animation_.get());
  if (animate == nullptr) return;
  engine::Action* action = animate;
  if (forever_) action = engine::RepeatForever::create(animate);
  // The tag goes on the outermost action, the RepeatForever when there is one, because that is the
  // action stopAnimation and isAnimationPlaying must find on the sprite.
  action->setTag(kAnimationActionTag);
  runAction(action);
}

void LevelSprite::stopAnimation() { stopActionByTag(kAnimationActionTag); }

bool LevelSprite::isAnimationPlaying() const {
  return getActionByTag(kAnimationActionTag) != nullptr;
}

// --- Path movement -------------------------------------------------------------------------------

bool LevelSprite::prepareMovementOnPath(const PathDescription& path) {
  // Stops before path_ is replaced, so no step runs on a half-changed setup. If the new path is
  // refused, path_ ends up empty and the old path is lost too.
  stopPathMovement();
  const std::string file = loader_ != nullptr ? loader_->fileName() : sheet_.document;
  path_ = PathMotion::fromDescription(path, getPosition(), file, uniqueName_);
  return path_.has_value();
}

void LevelSprite::startPathMovement() {
  if (!path_) {
    engine::log("sprite '%s': no path prepared; nothing to move along", uniqueName_.c_str());
    return;
  }
  if (moving_) return;
  moving_ = true;
  // Puts the sprite on the path at once instead of at the first step. The path keeps its elapsed
  // time across a stop, so starting again resumes there; one that finished with PathEnds::Stop
  // must be prepared anew to run again.
  setPosition(path_->position());
  schedule([this](float dt) { stepPath(dt); }, kPathKey);
}

void LevelSprite::stopPathMovement() {
  if (!moving_) return;
  moving_ = false;
  unschedule(kPathKey);
}

void LevelSprite::stepPath(float dt) {
  if (!path_ || !moving_) return;
  if (loader_ != nullptr && loader_->isPaused()) return;
  bool passEnded = path_->advance(dt);
  setPosition(path_->position());
  // Stops before the observers are told, so one that prepares and starts a new path from its
  // callback does not have that movement cancelled here.
  if (path_->finished()) stopPathMovement();
  if (!passEnded) return;
  // Observers may stop, restart or release the sprite: keep it alive and call a copy.
  engine::RefPtr<LevelSprite> keepAlive(this);
  engine::NotificationCenter::sharedNotificationCenter()->postNotification(
      kPathMovementEndedNotification, this);
  // Read after the notification is posted, so an observer set or removed by a notification handler
  // already counts for this pass.
  if (PathEndedObserver observer = pathEnded_) observer(this);
}

void LevelSprite::setPathEndedObserver(engine::Ref* target, engine::SelCallFuncN selector) {
  if (target == nullptr || selector == nullptr) {
    pathEnded_ = nullptr;
    return;
  }
  // The target is captured as a bare pointer, so it must outlive the observer or be removed first.
  pathEnded_ = [target, selector](LevelSprite* sprite) { (target->*selector)(sprite); };
}

void LevelSprite::setPathEndedObserver(PathEndedObserver observer) {
  pathEnded_ = std::move(observer);
}

// --- Physics -------------------------------------------------------------------------------------

void LevelSprite::destroyBody() {
  if (body_ == nullptr) return;
  b2World* world = body_->GetWorld();
  if (world->IsLocked()) {
    // Box2D forbids destroying bodies inside a step; leave the body without its sprite instead.
    body_->GetUserData().pointer = 0;
    engine::log("sprite '%s': body left in the world (destroyed during a physics step)",
                uniqueName_.c_str());
  } else {
    world->DestroyBody(body_);
  }
  body_ = nullptr;
}

void LevelSprite::updateFromBody(float metersToPoints) {
  if (body_ == nullptr) return;
  const b2Vec2& p = body_->GetPosition();
  setPosition(p.x * metersToPoints, p.y * metersToPoints);
  // Box2D angles are counterclockwise radians while the sprite turns clockwise in degrees, hence
  // the minus: a body angle of pi/2 gives a rotation of -90.
  setRotation(-body_->GetAngle() * 180.0f / std::numbers::pi_v<float>);
}

}  // namespace leveldoc

// The runtime's sprite: every sprite a level document or the loader builds is a LevelSprite (or a
// class of the game derived from it, made by the factories the game registers per tag).
//
// Beyond the engine sprite it carries its unique name, the sheet its frame comes from, the
// property record of its custom class (owned), the loader that built it (non-owning; null once
// the loader is gone), touch observers, a prepared animation, a path movement and a Box2D body.
//
// Body lifetime: the body lives in the game's world. The loader destroys the bodies of its sprites
// in removeAllPhysics() and when it is destroyed; a sprite destroyed earlier destroys its own body.
// Box2D says nothing when a world is deleted, so whoever deletes the world calls the loader's
// removeAllPhysics() first (releasing the loader is not enough when the autorelease pool still
// holds it).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <box2d/box2d.h>

#include "engine/animation.h"
#include "engine/sprite.h"
#include "leveldoc/level_description.h"
#include "leveldoc/path_motion.h"
#include "leveldoc/property_record.h"
#include "leveldoc/touch_observers.h"

namespace leveldoc {

class LevelLoader;

// Posted through the engine's NotificationCenter, with the sprite as the object, each frame in
// which the sprite's path movement ended a pass.
inline constexpr const char* kPathMovementEndedNotification = "LevelSpritePathMovementEnded";

class LevelSprite : public engine::Sprite {
 public:
  // The tag of the action that plays the sprite's animation.
  static constexpr int kAnimationActionTag = 0x1d0c;

  using PathEndedObserver = std::function<void(LevelSprite*)>;

  static LevelSprite* create();
  // The frame `frame` of sheet `sheet` in the sheet document `document` (loaded on first use).
  // Null, logged, when any of them is missing.
  static LevelSprite* createWithSheetFrame(const std::string& frame, const std::string& sheet,
                                           const std::string& document);
  // The picture and looks a level document gives (frame, position, anchor, scale, rotation,
  // opacity, colour, visibility, tag). The z-order is applied when the sprite is added.
  static LevelSprite* createWithDescription(const SpriteDescription& description);

  LevelSprite();
  ~LevelSprite() override;

  bool initWithSheetFrame(const std::string& frame, const std::string& sheet,
                          const std::string& document);
  // False, logged, when the frame cannot be found; the looks are applied either way.
  bool initWithDescription(const SpriteDescription& description);

  // Called once by the loader after the sprite is built from a document and added to its parent,
  // with its unique name, record and loader set. Widgets read their record here.
  virtual void postInit() {}

  // --- Identity ---------------------------------------------------------------------------------
  const std::string& uniqueName() const { return uniqueName_; }
  void setUniqueName(const std::string& name) { uniqueName_ = name; }
  const SheetReference& sheet() const { return sheet_; }
  const std::string& frameName() const { return frameName_; }
  // The record made from the document's class and properties; null when there is none.
  PropertyRecord* record() const { return record_.get(); }
  void setRecord(std::unique_ptr<PropertyRecord> record) { record_ = std::move(record); }
  const std::string& className() const { return className_; }
  const PropertyDictionary& properties() const { return properties_; }
  // Non-owning: the loader that built this sprite, or null (built elsewhere, or loader gone).
  LevelLoader* loader() const { return loader_; }

  // The LevelSprite behind any node, body or null. Bodies the loader makes carry their sprite in
  // their user data pointer; bodies made elsewhere must leave it 0 to be told apart.
  static LevelSprite* fromNode(engine::Node* node);
  static LevelSprite* fromBody(b2Body* body);

  // --- Touches (see touch_observers.h) --------------------------------------------------------
  // The target is not retained: it must outlive the registration (usually it is the sprite
  // itself or its layer). Registering again replaces the observer.
  void registerTouchBeganObserver(engine::Ref* target, SelTouch selector);
  void registerTouchMovedObserver(engine::Ref* target, SelTouch selector);
  void registerTouchEndedObserver(engine::Ref* target, SelTouch selector);
  void registerTouchBeganObserver(TouchObserver observer);
  void registerTouchMovedObserver(TouchObserver observer);
  void registerTouchEndedObserver(TouchObserver observer);
  void removeTouchObservers();
  // Lower priorities are asked first. Default 0.
  void setTouchPriority(int priority) { touches_.setPriority(priority); }
  int touchPriority() const { return touches_.priority(); }
  // A swallowing sprite keeps the touches it claims from everything asked after it. Default off.
  void setSwallowsTouches(bool swallows) { touches_.setSwallows(swallows); }
  bool swallowsTouches() const { return touches_.swallows(); }
  // Whether a world point would be claimed now (inside and visible).
  bool isTouchedAtPoint(const engine::Vec2& worldPoint) const {
    return touches_.canClaim(worldPoint);
  }

  // --- Animations (from the sprite's sheet document, or a named one) --------------------------
  // Makes `name` the sprite's animation; false, logged, when the document has none such or its
  // frames are of another texture than the one the sprite's batch draws.
  bool prepareAnimationNamed(const std::string& name);
  bool prepareAnimationNamed(const std::string& name, const std::string& sheetDocument);
  // Plays the prepared animation from its first frame (restarting it when it runs).
  void playAnimation();
  void stopAnimation();
  bool isAnimationPlaying() const;
  const std::string& animationName() const { return animationName_; }

  // --- Path movement --------------------------------------------------------------------------
  // Prepares movement along `path` from the sprite's current position; false, logged, when the
  // path cannot be run. Stops any movement under way.
  bool prepareMovementOnPath(const PathDescription& path);
  // Starts (or resumes) the prepared movement. While the sprite's loader is paused the sprite
  // stands still on its path.
  void startPathMovement();
  void stopPathMovement();
  bool isMovingOnPath() const { return moving_; }
  bool hasPath() const { return path_.has_value(); }
  // Called, after the notification is posted, each frame in which a pass of the path ended.
  // The target is not retained. An empty function removes the observer.
  void setPathEndedObserver(engine::Ref* target, engine::SelCallFuncN selector);
  void setPathEndedObserver(PathEndedObserver observer);

  // --- Physics ----------------------------------------------------------------------------------
  b2Body* body() const { return body_; }
  // Destroys the body (if the world is not in a step) and forgets it.
  void destroyBody();
  // Moves the sprite to its body's position and angle (metres x metersToPoints, clockwise
  // degrees). Nothing without a body.
  void updateFromBody(float metersToPoints);

  void onEnter() override;
  void onExit() override;
  void cleanup() override;

 private:
  friend class LevelLoader;

  void applyLooks(const SpriteDescription& description);
  void stepPath(float dt);
  void attachToLoader(LevelLoader* loader);
  void attachBody(b2Body* body) { body_ = body; }

  std::string uniqueName_;
  SheetReference sheet_;
  std::string frameName_;
  std::string className_;
  PropertyDictionary properties_;
  std::unique_ptr<PropertyRecord> record_;
  LevelLoader* loader_ = nullptr;  // non-owning; cleared by the loader's destructor

  TouchObservers touches_;

  std::string animationName_;
  engine::RefPtr<engine::Animation> animation_;
  bool forever_ = false;

  std::optional<PathMotion> path_;
  bool moving_ = false;
  PathEndedObserver pathEnded_;

  b2Body* body_ = nullptr;  // owned by the game's world
};

}  // namespace leveldoc

// Loads a level document ("name.plhs", docs/level-document.md) and builds it with the engine.
//
// Use, in this order:
//   1. LevelLoader::create("gp.plhs") reads and parses the document. A missing or unreadable
//      document is logged and gives an empty loader (isLoaded() false) that builds nothing, so the
//      screen comes up without it.
//   2. registerSpriteFactories(tag, ...) for every widget class and setRecordFactory(...).
//   3. addObjectsToWorld(world, parentLayer) (or addObjects(parent) without physics) builds the
//      layers, batches and sprites under the parent and the bodies in the world. Every broken
//      piece is logged with the file name and skipped.
//   4. Look sprites up by unique name or tag; layers and batches by unique name.
//
// Building a sprite: the frame is checked first (a sprite whose sheet or frame is missing is not
// built); then the factory registered for the sprite's tag makes it (or LevelSprite when none is
// registered): the stand-alone factory for a layer's sprites, the batch factory for a batch's. A
// factory makes its class and calls LevelSprite::initWithDescription (frame and looks). The loader
// then sets the unique name, class, properties, record and loader, adds the sprite to its layer or
// batch at its z-order, prepares its animation and path (starting them if the document says so),
// creates its body, and last calls postInit().
//
// Ownership: the parent's tree owns layers, batches and sprites. The loader keeps references to its
// layers and batches, and plain pointers to its live sprites (a sprite tells the loader when it is
// destroyed, and the loader tells its sprites when it goes first). Bodies belong to the world:
// call removeAllPhysics() before deleting the world (see level_sprite.h).
//
// Physics units: metersToPoints() points per metre, 32 unless the document says otherwise.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/layer.h"
#include "engine/ref.h"
#include "engine/sprite_batch_node.h"
#include "leveldoc/level_description.h"
#include "leveldoc/level_sprite.h"
#include "leveldoc/property_record.h"

namespace leveldoc {

class LevelLoader : public engine::Ref {
 public:
  static constexpr float kDefaultMetersToPoints = 32;

  // Make a sprite of the widget class registered for a tag, initialised from the description;
  // null when it cannot (the sprite is then skipped, logged). The batch factory also gets the
  // batch the sprite will be added to.
  using SpriteFactory = std::function<LevelSprite*(const SpriteDescription&)>;
  using BatchSpriteFactory =
      std::function<LevelSprite*(const SpriteDescription&, engine::SpriteBatchNode*)>;

  // Never null. `documentFile` is the file name with its extension ("gp.plhs").
  static LevelLoader* create(const std::string& documentFile);
  // The document given as text, named `file` in messages. For tests and tools.
  static LevelLoader* createWithText(const std::string& text, const std::string& file);

  ~LevelLoader() override;

  bool isLoaded() const { return loaded_; }
  const std::string& fileName() const { return file_; }
  const LevelDescription& description() const { return description_; }

  // --- Before building ------------------------------------------------------------------------
  // Replaces any factories registered for `tag`. Either factory may be empty: sprites of that kind
  // are then built as plain LevelSprites.
  void registerSpriteFactories(int tag, SpriteFactory standalone, BatchSpriteFactory inBatch);
  void setRecordFactory(RecordFactory factory) { recordFactory_ = std::move(factory); }

  // --- Building -------------------------------------------------------------------------------
  // Builds every layer under `parent` and, when `world` is given, every body in `world`. Runs
  // once; a second call is logged and ignored. `world` is not owned.
  void addObjectsToWorld(b2World* world, engine::Node* parent);
  void addObjects(engine::Node* parent) { addObjectsToWorld(nullptr, parent); }
  bool hasPhysicBoundaries() const { return description_.boundaries.has_value(); }
  // Four static edges around the document's boundaries rectangle; nothing without one.
  void createPhysicBoundaries(b2World* world);
  // The document's gravity in metres per second squared; zero means "keep the world's".
  b2Vec2 gravity() const { return b2Vec2(description_.gravity.x, description_.gravity.y); }
  bool isGravityZero() const { return description_.gravity == engine::Vec2(0, 0); }
  // Destroys every body of this loader's sprites and the boundaries; the sprites stay.
  void removeAllPhysics();
  // Moves every sprite with a body to the body's position and angle.
  void updateSpritesFromBodies();

  // --- Lookups --------------------------------------------------------------------------------
  // The first live sprite with that unique name (document sprites first, then runtime sprites in
  // order of creation), or null.
  LevelSprite* spriteWithUniqueName(const std::string& name) const;
  // Live sprites whose node tag is `tag`, in order of creation.
  std::vector<LevelSprite*> spritesWithTag(int tag) const;
  const std::vector<LevelSprite*>& allSprites() const { return sprites_; }
  engine::Layer* layerWithUniqueName(const std::string& name) const;
  engine::SpriteBatchNode* batchWithUniqueName(const std::string& name) const;

  // --- Sprites made at run time ---------------------------------------------------------------
  // A plain LevelSprite showing `frame` of sheet `sheet` of the sheet document `document`, added
  // to `parent` when one is given, kept by this loader for lookups (give it a unique name with
  // setUniqueName). Null, logged, when the frame is missing.
  LevelSprite* createSpriteWithName(const std::string& frame, const std::string& sheet,
                                    const std::string& document, engine::Node* parent = nullptr);
  // The same, added to `batch`; null, logged, when the frame is not of the batch's texture.
  LevelSprite* createBatchSpriteWithName(const std::string& frame, const std::string& sheet,
                                         const std::string& document,
                                         engine::SpriteBatchNode* batch);

  // --- State ----------------------------------------------------------------------------------
  // The document's paused flag. The runtime stops its sprites' path movements while it is set;
  // the game reads it to freeze its own updates.
  bool isPaused() const { return paused_; }
  void setPaused(bool paused) { paused_ = paused; }
  float metersToPoints() const { return description_.metersToPoints; }
  b2Vec2 pointsToMeters(const engine::Vec2& p) const {
    return b2Vec2(p.x / metersToPoints(), p.y / metersToPoints());
  }
  engine::Vec2 metersToPoints(const b2Vec2& m) const {
    return engine::Vec2(m.x * metersToPoints(), m.y * metersToPoints());
  }

 private:
  friend class LevelSprite;
  struct Factories {
    SpriteFactory standalone;
    BatchSpriteFactory inBatch;
  };

  LevelLoader(std::string file, std::optional<LevelDescription> description);
  void buildLayer(const LayerDescription& layer, engine::Node* parent, b2World* world);
  void buildBatch(const BatchDescription& batch, engine::Layer* layer, b2World* world);
  LevelSprite* buildSprite(const SpriteDescription& d, engine::Node* parent,
                           engine::SpriteBatchNode* batch, b2World* world);
  LevelSprite* makeSprite(const SpriteDescription& d, engine::SpriteBatchNode* batch);
  void attachRecord(LevelSprite& sprite, const SpriteDescription& d);
  void attachBody(LevelSprite& sprite, const SpriteDescription& d, b2World& world);
  void adopt(LevelSprite* sprite);
  void forgetSprite(LevelSprite* sprite);

  std::string file_;
  bool loaded_ = false;
  bool built_ = false;
  bool paused_ = false;
  LevelDescription description_;
  std::map<int, Factories> factories_;
  RecordFactory recordFactory_;
  std::map<std::string, engine::RefPtr<engine::Layer>> layers_;
  std::map<std::string, engine::RefPtr<engine::SpriteBatchNode>> batches_;
  std::vector<LevelSprite*> sprites_;  // live sprites, non-owning (see the header comment)
  b2Body* boundaries_ = nullptr;       // owned by the world
};

}  // namespace leveldoc

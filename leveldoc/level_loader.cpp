/*
 * Builds engine nodes and physics bodies from a parsed level description and keeps the tables used
 * to find them later. The walk goes from layers to their stand-alone sprites, then to their
 * batches, and both kinds of sprite pass through buildSprite. Run-time sprites take a shorter way
 * and meet the document's sprites in adopt, so one list serves lookups, body updates and physics
 * removal for both. That list owns nothing: sprite and loader point at each other, and whichever
 * goes first has to tell the other. Factories are consulted during the walk, so they must be
 * registered before it.
 */
#include "leveldoc/level_loader.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "leveldoc/body_builder.h"
#include "leveldoc/level_parser.h"
#include "leveldoc/sheet_library.h"

namespace leveldoc {

// Without a description the loader keeps a default one, with no layers and no boundaries, so the
// building calls need no check of loaded_. The file name is set again afterwards because that
// default has none. paused_ is a copy: setPaused leaves description() as the document had it.
LevelLoader::LevelLoader(std::string file, std::optional<LevelDescription> description)
    : file_(std::move(file)), loaded_(description.has_value()) {
  if (description) description_ = std::move(*description);
  description_.file = file_;
  paused_ = description_.paused;
}

LevelLoader* LevelLoader::create(const std::string& documentFile) {
  std::string text;
  std::optional<LevelDescription> description;
  // The name is checked before the read, so a rejected name never reaches readResourceFile. A
  // rejected name, a failed read and a failed parse all leave the description empty and share the
  // message below.
  if (isSafeDocumentName(documentFile) && readResourceFile(documentFile, text)) {
    description = parseLevelDocument(text, documentFile);
  }
  if (!description) {
    engine::log("%s: level document not loaded; the screen comes up without it",
                documentFile.c_str());
  }
  auto* loader = new LevelLoader(documentFile, std::move(description));
  loader->autorelease();
  return loader;
}

LevelLoader* LevelLoader::createWithText(const std::string& text, const std::string& file) {
  std::optional<LevelDescription> description = parseLevelDocument(text, file);
  if (!description) {
    engine::log("%s: level document not loaded; the screen comes up without it", file.c_str());
  }
  auto* loader = new LevelLoader(file, std::move(description));
  loader->autorelease();
  return loader;
}

LevelLoader::~LevelLoader() {
  // Bodies go first, while sprites_ still lists the sprites that hold them. The sprites may live
  // on in the parent's tree, so their pointer back to this loader has to be cleared.
  removeAllPhysics();
  for (LevelSprite* sprite : sprites_) sprite->attachToLoader(nullptr);
}

void LevelLoader::registerSpriteFactories(int tag, SpriteFactory standalone,
                                          BatchSpriteFactory inBatch) {
  // The assignment replaces both functions at once: registering only a batch factory for a tag
  // that had a stand-alone one drops the stand-alone one.
  factories_[tag] = Factories{std::move(standalone), std::move(inBatch)};
}

// --- Building ------------------------------------------------------------------------------------

void LevelLoader::addObjectsToWorld(b2World* world, engine::Node* parent) {
  if (parent == nullptr) {
    engine::log("%s: no parent node to build the document under; nothing built", file_.c_str());
    return;
  }
  if (built_) {
    engine::log("%s: the document's objects were already built; not built again", file_.c_str());
    return;
  }
  // Set only after the parent check, so a call with a null parent does not use up the single
  // build.
  built_ = true;
  for (const LayerDescription& layer : description_.layers) buildLayer(layer, parent, world);
}

void LevelLoader::buildLayer(const LayerDescription& d, engine::Node* parent, b2World* world) {
  engine::Layer* layer = engine::Layer::create();
  layer->setVisible(d.visible);
  parent->addChild(layer, d.z);
  // Plain assignment is enough here because the parser lets a name be used by one layer or batch
  // only.
  layers_[d.name] = layer;
  for (const SpriteDescription& sprite : d.sprites) buildSprite(sprite, layer, nullptr, world);
  for (const BatchDescription& batch : d.batches) buildBatch(batch, layer, world);
}

void LevelLoader::buildBatch(const BatchDescription& d, engine::Layer* layer, b2World* world) {
  SheetDocument* document = SheetLibrary::sharedLibrary()->document(d.sheet.document);
  const SheetDocument::Sheet* sheet = document ? document->sheet(d.sheet.sheet) : nullptr;
  // A missing document and a missing sheet end here alike. The sprites are skipped too, since they
  // have no batch to be added to.
  if (sheet == nullptr) {
    engine::log("%s: batch '%s': no sheet '%s' in %s; skipped with its sprites", file_.c_str(),
                d.name.c_str(), d.sheet.sheet.c_str(), d.sheet.document.c_str());
    return;
  }
  engine::SpriteBatchNode* batch = engine::SpriteBatchNode::createWithTexture(sheet->texture.get());
  if (batch == nullptr) {
    engine::log("%s: batch '%s': the engine made no batch; skipped with its sprites",
                file_.c_str(), d.name.c_str());
    return;
  }
  batch->setVisible(d.visible);
  layer->addChild(batch, d.z);
  batches_[d.name] = batch;
  // The batch is passed twice: as the parent node, and as the sign for makeSprite to use the batch
  // factory.
  for (const SpriteDescription& sprite : d.sprites) buildSprite(sprite, batch, batch, world);
}

// Falls back to a plain LevelSprite when the tag has no entry or the entry lacks the kind needed.
// For example, a layer's sprite whose tag has only a batch factory becomes a plain one. A null
// made by a factory is returned as it is, and buildSprite then skips the sprite.
LevelSprite* LevelLoader::makeSprite(const SpriteDescription& d, engine::SpriteBatchNode* batch) {
  auto found = factories_.find(d.tag);
  if (found == factories_.end()) return LevelSprite::createWithDescription(d);
  if (batch != nullptr && found->second.inBatch) return found->second.inBatch(d, batch);
  if (batch == nullptr && found->second.standalone) return found->second.standalone(d);
  return LevelSprite::createWithDescription(d);
}

LevelSprite* LevelLoader::buildSprite(const SpriteDescription& d, engine::Node* parent,
                                      engine::SpriteBatchNode* batch, b2World* world) {
  std::string problem;
  if (SheetLibrary::sharedLibrary()->frame(d.sheet, d.frame, &problem) == nullptr) {
    engine::log("%s: sprite '%s': %s; not built", file_.c_str(), d.name.c_str(), problem.c_str());
    return nullptr;
  }
  // This reference holds the sprite until the parent has taken it. On an early return it is
  // dropped along with the sprite's build.
  engine::RefPtr<LevelSprite> sprite(makeSprite(d, batch));
  if (!sprite) {
    engine::log("%s: sprite '%s': the factory of tag %d made no sprite; not built", file_.c_str(),
                d.name.c_str(), d.tag);
    return nullptr;
  }
  sprite->uniqueName_ = d.name;
  sprite->className_ = d.className;
  sprite->properties_ = d.properties;
  attachRecord(*sprite, d);
  parent->addChild(sprite.get(), d.z);
  // A refusal shows only in the sprite's parent, so that is compared after adding. adopt comes
  // later, which keeps a refused sprite out of sprites_.
  if (sprite->getParent() != parent) {
    engine::log("%s: sprite '%s': its parent refused it (a picture of another texture?); not built",
                file_.c_str(), d.name.c_str());
    return nullptr;
  }
  adopt(sprite.get());
  if (d.animation && sprite->prepareAnimationNamed(d.animation->name) &&
      d.animation->startAtLaunch) {
    sprite->playAnimation();
  }
  if (d.path && sprite->prepareMovementOnPath(*d.path) && d.path->startAtLaunch) {
    sprite->startPathMovement();
  }
  if (world != nullptr && d.body) attachBody(*sprite, d, *world);
  sprite->postInit();
  return sprite.get();
}

void LevelLoader::attachRecord(LevelSprite& sprite, const SpriteDescription& d) {
  if (d.className.empty()) return;
  std::unique_ptr<PropertyRecord> record;
  if (recordFactory_) record = recordFactory_(d.className, d.properties);
  if (!record) {
    engine::log("%s: sprite '%s': no property record for class '%s'; built without one",
                file_.c_str(), d.name.c_str(), d.className.c_str());
  }
  // Also reached with a null record: a class without a record is logged but does not stop the
  // sprite.
  sprite.setRecord(std::move(record));
}

void LevelLoader::attachBody(LevelSprite& sprite, const SpriteDescription& d, b2World& world) {
  const engine::Size size = sprite.getContentSize();
  // Scale may be negative for a mirrored sprite, but a body's size must not be. Content of 40 x 20
  // with scale (-2, 0.5) gives 80 x 10 points.
  BodyPlacement placement{sprite.getPosition(), sprite.getRotation(),
                          engine::Size(size.width * std::fabs(sprite.getScaleX()),
                                       size.height * std::fabs(sprite.getScaleY()))};
  BodyBuilder builder(metersToPoints(), file_);
  b2Body* body = builder.build(world, *d.body, placement, d.name,
                               reinterpret_cast<std::uintptr_t>(&sprite));
  if (body != nullptr) sprite.attachBody(body);
}

void LevelLoader::createPhysicBoundaries(b2World* world) {
  if (world == nullptr || !description_.boundaries) return;
  // removeAllPhysics resets the pointer, so boundaries can be made again after it.
  if (boundaries_ != nullptr) {
    engine::log("%s: physics boundaries already made; not made again", file_.c_str());
    return;
  }
  boundaries_ = BodyBuilder(metersToPoints(), file_).buildBoundaries(*world, *description_.boundaries);
}

void LevelLoader::removeAllPhysics() {
  for (LevelSprite* sprite : sprites_) sprite->destroyBody();
  if (boundaries_ != nullptr) {
    // The loader stores no world of its own, so it asks the body for the one it lives in.
    b2World* world = boundaries_->GetWorld();
    if (!world->IsLocked()) world->DestroyBody(boundaries_);
    boundaries_ = nullptr;
  }
}

void LevelLoader::updateSpritesFromBodies() {
  for (LevelSprite* sprite : sprites_) sprite->updateFromBody(metersToPoints());
}

// --- Lookups -------------------------------------------------------------------------------------

LevelSprite* LevelLoader::spriteWithUniqueName(const std::string& name) const {
  for (LevelSprite* sprite : sprites_) {
    // The parser keeps document names unique, but nothing here checks names given at run time;
    // with duplicates the earliest in the list wins.
    if (sprite->uniqueName() == name) return sprite;
  }
  return nullptr;
}

std::vector<LevelSprite*> LevelLoader::spritesWithTag(int tag) const {
  std::vector<LevelSprite*> found;
  for (LevelSprite* sprite : sprites_) {
    if (sprite->getTag() == tag) found.push_back(sprite);
  }
  return found;
}

engine::Layer* LevelLoader::layerWithUniqueName(const std::string& name) const {
  auto found = layers_.find(name);
  return found == layers_.end() ? nullptr : found->second.get();
}

engine::SpriteBatchNode* LevelLoader::batchWithUniqueName(const std::string& name) const {
  auto found = batches_.find(name);
  return found == batches_.end() ? nullptr : found->second.get();
}

// --- Run-time sprites ----------------------------------------------------------------------------

LevelSprite* LevelLoader::createSpriteWithName(const std::string& frame, const std::string& sheet,
                                               const std::string& document,
                                               engine::Node* parent) {
  LevelSprite* sprite = LevelSprite::createWithSheetFrame(frame, sheet, document);
  if (sprite == nullptr) return nullptr;
  if (parent != nullptr) {
    parent->addChild(sprite);
    if (sprite->getParent() != parent) {
      engine::log("%s: run-time sprite '%s': its parent refused it", file_.c_str(), frame.c_str());
      return nullptr;
    }
  }
  // No record, animation, path or body is set up here, and postInit is not called, unlike in
  // buildSprite.
  adopt(sprite);
  return sprite;
}

LevelSprite* LevelLoader::createBatchSpriteWithName(const std::string& frame,
                                                    const std::string& sheet,
                                                    const std::string& document,
                                                    engine::SpriteBatchNode* batch) {
  if (batch == nullptr) {
    engine::log("%s: run-time sprite '%s': no batch given; not made", file_.c_str(), frame.c_str());
    return nullptr;
  }
  std::string problem;
  // SheetReference takes the document first and the sheet second, the reverse of this method's
  // parameters.
  engine::SpriteFrame* found =
      SheetLibrary::sharedLibrary()->frame(SheetReference{document, sheet}, frame, &problem);
  if (found == nullptr) {
    engine::log("%s: run-time sprite '%s': %s; not made", file_.c_str(), frame.c_str(),
                problem.c_str());
    return nullptr;
  }
  if (found->getTexture() != batch->getTexture()) {
    engine::log("%s: run-time sprite '%s': sheet '%s' is not the texture of the batch; not made",
                file_.c_str(), frame.c_str(), sheet.c_str());
    return nullptr;
  }
  LevelSprite* sprite = LevelSprite::createWithSheetFrame(frame, sheet, document);
  if (sprite == nullptr) return nullptr;
  batch->addChild(sprite);
  if (sprite->getParent() != batch) return nullptr;
  adopt(sprite);
  return sprite;
}

void LevelLoader::adopt(LevelSprite* sprite) {
  // Three cases: a sprite of another loader is removed from that loader's list first, a sprite of
  // no loader is just added, and one already held here is not added twice. The tests read loader_,
  // so they come before attachToLoader.
  if (sprite->loader_ != nullptr && sprite->loader_ != this) sprite->loader_->forgetSprite(sprite);
  if (sprite->loader_ != this) sprites_.push_back(sprite);
  sprite->attachToLoader(this);
}

void LevelLoader::forgetSprite(LevelSprite* sprite) {
  // Keeps the order of the remaining sprites, which lookups depend on, and does nothing for a
  // sprite that is not listed.
  sprites_.erase(std::remove(sprites_.begin(), sprites_.end(), sprite), sprites_.end());
}

}  // namespace leveldoc

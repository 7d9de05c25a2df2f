// Fuzzes both document parsers with the same bytes, and then builds whatever the level parser
// accepted into the parts that need no texture: physics bodies in a Box2D world (stepped a few
// times) and path motions (advanced a few frames); the loader itself then builds the document
// under a node, where every sheet document it names is missing. Must never crash, hang or trip
// a sanitizer.
#include <cstddef>
#include <cstdint>
#include <string>

#include <box2d/box2d.h>

#include "engine/autorelease_pool.h"
#include "engine/node.h"
#include "leveldoc/body_builder.h"
#include "leveldoc/level_loader.h"
#include "leveldoc/level_parser.h"
#include "leveldoc/path_motion.h"
#include "leveldoc/sheet_parser.h"

namespace {

void exerciseLevel(const leveldoc::LevelDescription& level) {
  b2World world(b2Vec2(level.gravity.x, level.gravity.y));
  leveldoc::BodyBuilder builder(level.metersToPoints, level.file);
  if (level.boundaries) builder.buildBoundaries(world, *level.boundaries);
  auto visit = [&](const leveldoc::SpriteDescription& sprite) {
    if (sprite.body) {
      leveldoc::BodyPlacement placement{sprite.position, sprite.rotation,
                                        engine::Size(26 * sprite.scale.x, 26 * sprite.scale.y)};
      builder.build(world, *sprite.body, placement, sprite.name, 0);
    }
    if (sprite.path) {
      if (auto motion = leveldoc::PathMotion::fromDescription(*sprite.path, sprite.position,
                                                              level.file, sprite.name)) {
        for (int i = 0; i < 8; ++i) {
          motion->advance(0.25f);
          (void)motion->position();
        }
      }
    }
  };
  for (const auto& layer : level.layers) {
    for (const auto& sprite : layer.sprites) visit(sprite);
    for (const auto& batch : layer.batches) {
      for (const auto& sprite : batch.sprites) visit(sprite);
    }
  }
  for (int i = 0; i < 4; ++i) world.Step(1.0f / 60, 8, 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto level = leveldoc::parseLevelDocument(text, "fuzz.plhs")) exerciseLevel(*level);
  (void)leveldoc::parseSheetDocument(text, "fuzz.pshs");
  {
    engine::AutoreleasePool pool;  // frees this input's nodes and loader at the end of the scope
    b2World world(b2Vec2(0, -10));
    engine::RefPtr<leveldoc::LevelLoader> loader(leveldoc::LevelLoader::createWithText(text, "fuzz.plhs"));
    engine::Node* parent = engine::Node::create();
    loader->addObjectsToWorld(&world, parent);
    loader->createPhysicBoundaries(&world);
    loader->removeAllPhysics();
  }
  return 0;
}

// The loader on the fixture documents: what a screen built from level.plhs looks like, the
// factories and records the game plugs in, lookups, and the broken pieces that must be left out.
#include "leveldoc/level_loader.h"

#include <gtest/gtest.h>

#include "engine/sprite_frame_cache.h"
#include "loader_fixture.h"
#include "support/log_capture.h"

namespace leveldoc {
namespace {

using leveldoc_test::LoaderTest;

// A widget class as the game makes them: built by a factory, configured from its record in
// postInit.
class TestButton : public LevelSprite {
 public:
  // Follows the engine's two-step creation. A failed init gives back the object's first reference
  // and returns null; on success the autorelease pool takes that reference over, and the sprite
  // lives on once a parent holds it.
  static LevelSprite* create(const SpriteDescription& d) {
    auto* button = new TestButton();
    if (!button->initWithDescription(d)) {
      button->release();
      return nullptr;
    }
    button->autorelease();
    return button;
  }
  // Copies what is visible at the moment of the call, so a test can tell that name, loader and
  // record were set before postInit and not afterwards.
  void postInit() override {
    postInitCalls++;
    nameAtPostInit = uniqueName();
    loaderAtPostInit = loader();
    hadRecordAtPostInit = record() != nullptr;
  }
  int postInitCalls = 0;
  std::string nameAtPostInit;
  LevelLoader* loaderAtPostInit = nullptr;
  bool hadRecordAtPostInit = false;
};

// Remembers the batch its factory was handed, to be compared with the parent the tile ends up
// under.
class TestTile : public LevelSprite {
 public:
  engine::SpriteBatchNode* madeFor = nullptr;
};

struct TestRecord : PropertyRecord {
  std::string className;
  PropertyDictionary properties;
};

// Knows a single class. For other names it returns null, which costs the sprite its record but not
// its place on the screen.
std::unique_ptr<PropertyRecord> makeRecord(const std::string& className,
                                           const PropertyDictionary& properties) {
  if (className != "LHButton") return nullptr;
  auto record = std::make_unique<TestRecord>();
  record->className = className;
  record->properties = properties;
  return record;
}

TEST_F(LoaderTest, BuildsLayersBatchesAndSpritesWithTheirLooks) {
  LogCapture log;
  LevelLoader* loader = LevelLoader::create("level.plhs");
  // The document is read by create; the nodes appear with addObjects. A loader can therefore be
  // loaded while the root is still empty, which leaves time to register factories.
  ASSERT_TRUE(loader->isLoaded());
  loader->addObjects(root_);

  engine::Layer* main = loader->layerWithUniqueName("MAIN_LAYER");
  engine::Layer* top = loader->layerWithUniqueName("TOP_LAYER");
  ASSERT_NE(main, nullptr);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(main->getParent(), root_);
  EXPECT_EQ(top->getZOrder(), 10);
  // Lookups go by kind: "tiles" is the name of a batch, so the layer lookup must not find it.
  EXPECT_EQ(loader->layerWithUniqueName("tiles"), nullptr);

  LevelSprite* plain = loader->spriteWithUniqueName("plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getParent(), main);
  EXPECT_EQ(plain->getPosition(), engine::Vec2(100, 200));
  EXPECT_EQ(plain->getAnchorPoint(), engine::Vec2(0, 0));
  EXPECT_EQ(plain->getScaleX(), 2);
  EXPECT_EQ(plain->getScaleY(), 3);
  EXPECT_EQ(plain->getRotation(), 90);
  EXPECT_EQ(plain->getZOrder(), 5);
  EXPECT_EQ(plain->getOpacity(), 100);
  EXPECT_EQ(plain->getColor(), (engine::Color3B{10, 20, 30}));
  EXPECT_FALSE(plain->isVisible());
  EXPECT_EQ(plain->getTag(), 3);
  // 32 atlas pixels at content scale factor 2.
  EXPECT_EQ(plain->getContentSize(), engine::Size(16, 16));
  // The sprite shows the very frame object of the shared cache, so loading a sheet also makes its
  // frames known there by name.
  EXPECT_EQ(plain->displayFrame(),
            engine::SpriteFrameCache::sharedSpriteFrameCache()->findSpriteFrame("red"));
  EXPECT_EQ(plain->displayFrame()->getRectInPixels(), engine::Rect(0, 0, 32, 32));
  EXPECT_EQ(plain->sheet(), (SheetReference{"test.pshs", "main"}));

  engine::SpriteBatchNode* tiles = loader->batchWithUniqueName("tiles");
  ASSERT_NE(tiles, nullptr);
  EXPECT_EQ(tiles->getParent(), main);
  EXPECT_EQ(tiles->getZOrder(), 2);
  LevelSprite* tile1 = loader->spriteWithUniqueName("tile1");
  LevelSprite* tile2 = loader->spriteWithUniqueName("tile2");
  ASSERT_TRUE(tile1 && tile2);
  EXPECT_EQ(tile1->getBatchNode(), tiles);
  // A batched sprite hangs under its batch node, not directly under the layer, and its z-order
  // counts within the batch.
  EXPECT_EQ(tile2->getParent(), tiles);
  EXPECT_EQ(tile2->getZOrder(), 1);
  // The second tile's frame is the right half of the 64x32 atlas, starting at pixel 32.
  EXPECT_EQ(tile2->displayFrame()->getRectInPixels(), engine::Rect(32, 0, 32, 32));
  EXPECT_EQ(loader->spritesWithTag(14), (std::vector<LevelSprite*>{tile1, tile2}));
  EXPECT_TRUE(loader->spritesWithTag(99).empty());
  EXPECT_EQ(loader->spriteWithUniqueName("nobody"), nullptr);
  // Without a world, bodies are not made.
  EXPECT_EQ(loader->spriteWithUniqueName("ball")->body(), nullptr);
  EXPECT_EQ(loader->metersToPoints(), 32);
  EXPECT_FALSE(loader->isGravityZero());
  EXPECT_EQ(loader->gravity().y, -10);

  // A second build would duplicate the screen: refused.
  std::size_t children = root_->getChildrenCount();
  // The children are counted first, so the comparison shows that the refused call added nothing to
  // the root.
  loader->addObjects(root_);
  EXPECT_EQ(root_->getChildrenCount(), children);
  EXPECT_TRUE(log.has({"level.plhs", "already built"}));
}

TEST_F(LoaderTest, BrokenPiecesAreLoggedAndTheScreenComesUpWithoutThem) {
  LogCapture log;
  LevelLoader* loader = LevelLoader::create("level.plhs");
  loader->addObjects(root_);
  // A sprite that must be absent, with the pieces of text that its log entry has to contain.
  struct Missing {
    const char* name;
    std::initializer_list<std::string> logged;
  };
  // The failures sit at different depths. 'nope' is a frame the sheet never had, while 'outside'
  // is in the sheet document but reaches past the image, so it is dropped there and then counts as
  // missing. 'noimage' is a whole sheet lost with its picture. The orphan is reported through its
  // batch: without a sheet the batch is not made.
  const Missing missing[] = {
      {"ghost", {"level.plhs", "sprite 'ghost'", "no frame 'nope'"}},
      {"offAtlas", {"level.plhs", "sprite 'offAtlas'", "no frame 'outside'"}},
      {"lost", {"level.plhs", "sprite 'lost'", "missing.pshs"}},
      {"broken", {"level.plhs", "sprite 'broken'", "broken.pshs"}},
      {"noimage", {"level.plhs", "sprite 'noimage'", "no sheet 'noimage'"}},
      {"orphan", {"level.plhs", "batch 'noSheet'", "no sheet 'absent'"}},
  };
  for (const Missing& m : missing) {
    EXPECT_EQ(loader->spriteWithUniqueName(m.name), nullptr) << m.name;
    EXPECT_TRUE(log.has(m.logged)) << m.name << "\n" << log.all();
  }
  EXPECT_EQ(loader->batchWithUniqueName("noSheet"), nullptr);
  // The sheet document's own problems name the sheet document.
  EXPECT_TRUE(log.has({"test.pshs", "frame 'outside'", "outside the 64x32 image"})) << log.all();
  EXPECT_TRUE(log.has({"test.pshs", "sheet 'noimage'", "no-such-image.png"})) << log.all();
  EXPECT_TRUE(log.has({"broken.pshs", "not valid JSON"})) << log.all();
  // Everything else is there.
  for (const char* name : {"plain", "button", "unknownClass", "ball", "mover", "animated",
                           "tile1", "tile2"}) {
    EXPECT_NE(loader->spriteWithUniqueName(name), nullptr) << name;
  }
  // The count catches what the names above cannot: a broken sprite that was left half built in the
  // loader's list.
  EXPECT_EQ(loader->allSprites().size(), 8u);
}

// Three sprites ask for the same absent document, so the loader has to remember that the first
// attempt failed; trying again for each would log the line three times.
TEST_F(LoaderTest, AMissingSheetDocumentIsLoggedOnceNotPerSprite) {
  const char* text = R"({"format": "lumigrid-level", "version": 1, "layers": [{"name": "L",
      "sprites": [
        {"name": "a", "sheet": {"document": "gone.pshs", "name": "s"}, "frame": "f"},
        {"name": "b", "sheet": {"document": "gone.pshs", "name": "s"}, "frame": "f"},
        {"name": "c", "sheet": {"document": "gone.pshs", "name": "s"}, "frame": "f"}]}]})";
  LogCapture log;
  LevelLoader* loader = LevelLoader::createWithText(text, "gone.plhs");
  loader->addObjects(root_);
  int documentLines = 0;
  for (const std::string& line : log.lines) {
    // Matching at the start of the line picks out the report about the sheet document, apart from
    // the lines about single sprites.
    if (line.rfind("gone.pshs: sprite-sheet document missing", 0) == 0) ++documentLines;
  }
  EXPECT_EQ(documentLines, 1) << log.all();
  // Looks at the last of the three, which shows that the loader went on through the list after the
  // first failure.
  EXPECT_TRUE(log.has({"gone.plhs", "sprite 'c'", "not built"}));
  EXPECT_TRUE(loader->allSprites().empty());
}

TEST_F(LoaderTest, UnreadableDocumentsGiveAnEmptyLoaderAndAnEmptyScreen) {
  struct Case {
    const char* file;
    const char* text;  // null: load the file by name
    const char* logged;
  };
  // Covers a document that cannot be found, a path that climbs out of its folder, a syntax error,
  // and valid JSON whose version has the wrong type.
  const Case cases[] = {
      {"absent.plhs", nullptr, "absent.plhs"},
      {"../level.plhs", nullptr, "../level.plhs"},
      {"bad.plhs", "{\"format\": \"lumigrid-level\", \"version\": 1, \"layers\": [}",
       "not valid JSON"},
      {"wrong.plhs", "{\"format\": \"lumigrid-level\", \"version\": \"one\"}", "\"version\""},
  };
  for (const Case& c : cases) {
    LogCapture log;
    LevelLoader* loader = c.text ? LevelLoader::createWithText(c.text, c.file)
                                 : LevelLoader::create(c.file);
    // Failure does not show as a null loader. Callers tell it by isLoaded and may still call
    // addObjects, which then adds nothing.
    ASSERT_NE(loader, nullptr);
    EXPECT_FALSE(loader->isLoaded()) << c.file;
    loader->addObjects(root_);
    EXPECT_EQ(root_->getChildrenCount(), 0u) << c.file;
    EXPECT_TRUE(loader->allSprites().empty());
    EXPECT_TRUE(log.has({c.file, c.logged})) << c.file << "\n" << log.all();
    EXPECT_TRUE(log.has({c.file, "comes up without it"})) << log.all();
  }
  frames(3);  // the empty screen runs
}

TEST_F(LoaderTest, TaggedSpritesComeFromTheRegisteredFactoriesWithTheirRecords) {
  LogCapture log;
  LevelLoader* loader = LevelLoader::create("level.plhs");
  int standaloneCalls = 0;
  // The arguments are the tag, the factory for sprites standing alone and the factory for sprites
  // in a batch; null leaves that kind without one. Registration has to come before addObjects,
  // which is when the factories are called.
  loader->registerSpriteFactories(
      1,
      [&](const SpriteDescription& d) {
        ++standaloneCalls;
        return TestButton::create(d);
      },
      nullptr);
  loader->registerSpriteFactories(
      14, nullptr, [](const SpriteDescription& d, engine::SpriteBatchNode* batch) -> LevelSprite* {
        auto* tile = new TestTile();
        tile->initWithDescription(d);
        tile->madeFor = batch;
        tile->autorelease();
        return tile;
      });
  // Like the sprite factories, this must be set before the build, because a record has to be in
  // place when postInit runs.
  loader->setRecordFactory(makeRecord);
  loader->addObjects(root_);

  auto* button = dynamic_cast<TestButton*>(loader->spriteWithUniqueName("button"));
  ASSERT_NE(button, nullptr);
  // The counter shows that the factory was asked for the one sprite of its tag and not for the
  // untagged ones.
  EXPECT_EQ(standaloneCalls, 1);
  EXPECT_EQ(button->postInitCalls, 1);
  EXPECT_EQ(button->nameAtPostInit, "button");
  EXPECT_EQ(button->loaderAtPostInit, loader);
  EXPECT_TRUE(button->hadRecordAtPostInit);
  EXPECT_EQ(button->getPosition(), engine::Vec2(160, 100));
  EXPECT_EQ(button->className(), "LHButton");
  auto* record = dynamic_cast<TestRecord*>(button->record());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->className, "LHButton");
  EXPECT_EQ(record->properties,
            (PropertyDictionary{{"DownEffect", "7"}, {"SFX", "click.mp3"}}));

  // From any engine node of the screen back to the runtime's view of it.
  engine::Node* asNode = button;
  LevelSprite* seen = LevelSprite::fromNode(asNode);
  // The same object comes back, not a wrapper. A node that is no LevelSprite, such as a layer,
  // gives null, and so does null itself.
  ASSERT_EQ(seen, button);
  EXPECT_EQ(seen->uniqueName(), "button");
  EXPECT_EQ(seen->loader(), loader);
  EXPECT_EQ(LevelSprite::fromNode(loader->layerWithUniqueName("MAIN_LAYER")), nullptr);
  EXPECT_EQ(LevelSprite::fromNode(nullptr), nullptr);

  for (const char* name : {"tile1", "tile2"}) {
    auto* tile = dynamic_cast<TestTile*>(loader->spriteWithUniqueName(name));
    ASSERT_NE(tile, nullptr) << name;
    // The batch given to the factory is the one the tile is later placed in.
    EXPECT_EQ(tile->madeFor, loader->batchWithUniqueName("tiles"));
    EXPECT_EQ(tile->getParent(), tile->madeFor);
  }
  // Untagged sprites are plain runtime sprites; an unknown class gives no record, logged.
  LevelSprite* unknown = loader->spriteWithUniqueName("unknownClass");
  EXPECT_EQ(dynamic_cast<TestButton*>(unknown), nullptr);
  EXPECT_EQ(unknown->record(), nullptr);
  EXPECT_TRUE(log.has({"level.plhs", "sprite 'unknownClass'", "LHNoSuchThing"})) << log.all();
}

// When a registered factory returns null, the loader does not fall back to a plain sprite: the
// button stays absent and its neighbours are still built.
TEST_F(LoaderTest, AFactoryThatMakesNothingSkipsOnlyThatSprite) {
  LogCapture log;
  LevelLoader* loader = LevelLoader::create("level.plhs");
  loader->registerSpriteFactories(
      1, [](const SpriteDescription&) -> LevelSprite* { return nullptr; }, nullptr);
  loader->addObjects(root_);
  EXPECT_EQ(loader->spriteWithUniqueName("button"), nullptr);
  EXPECT_NE(loader->spriteWithUniqueName("plain"), nullptr);
  EXPECT_TRUE(log.has({"level.plhs", "sprite 'button'", "factory of tag 1"})) << log.all();
}

TEST_F(LoaderTest, SpritesAndLoaderMayGoInEitherOrder) {
  // Held by a RefPtr because the test runs frames, and draining the pool could otherwise end the
  // loader before the test does.
  engine::RefPtr<LevelLoader> loader(LevelLoader::create("level.plhs"));
  loader->addObjects(root_);
  // A reference of the test's own, so the sprite can be asked about its loader whatever happens to
  // the screen.
  engine::RefPtr<LevelSprite> kept(loader->spriteWithUniqueName("plain"));
  // A sprite removed and destroyed drops out of the lookups.
  loader->spriteWithUniqueName("tile1")->removeFromParent();
  frames(1);  // drains the pool: the tile is gone
  EXPECT_EQ(loader->spriteWithUniqueName("tile1"), nullptr);
  // The tag lookup forgets the destroyed tile as well; tile2 is the one left.
  EXPECT_EQ(loader->spritesWithTag(14).size(), 1u);
  // The loader going first leaves its sprites without a loader, not with a dangling one.
  loader.reset();
  frames(1);
  // Sprites do not keep their loader alive. Their pointer back to it is cleared when it goes,
  // while the name belongs to the sprite and stays.
  EXPECT_EQ(kept->loader(), nullptr);
  EXPECT_EQ(kept->uniqueName(), "plain");
}

TEST_F(LoaderTest, RunTimeSpritesFromANamedSheet) {
  LogCapture log;
  LevelLoader* loader = LevelLoader::create("level.plhs");
  loader->addObjects(root_);
  engine::Layer* top = loader->layerWithUniqueName("TOP_LAYER");
  engine::SpriteBatchNode* tiles = loader->batchWithUniqueName("tiles");

  // The arguments run from small to large: frame, sheet, sheet document, then the parent.
  LevelSprite* green = loader->createSpriteWithName("green", "other", "test.pshs", top);
  ASSERT_NE(green, nullptr);
  EXPECT_EQ(green->getParent(), top);
  // At a content scale factor of 2, a size of 8 points stands for 16 atlas pixels.
  EXPECT_EQ(green->getContentSize(), engine::Size(8, 8));
  EXPECT_EQ(green->loader(), loader);
  // A run-time sprite is found under a name given after its creation, so the lookup has to follow
  // setUniqueName.
  green->setUniqueName("gp_bg");
  EXPECT_EQ(loader->spriteWithUniqueName("gp_bg"), green);

  // Leaving out the parent gives a sprite that is not on the screen yet; placing it is up to the
  // caller.
  LevelSprite* loose = loader->createSpriteWithName("red", "main", "test.pshs");
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->getParent(), nullptr);

  LevelSprite* batched = loader->createBatchSpriteWithName("blue", "main", "test.pshs", tiles);
  ASSERT_NE(batched, nullptr);
  EXPECT_EQ(batched->getBatchNode(), tiles);
  // The two tiles of the document plus the new one.
  EXPECT_EQ(tiles->getChildrenCount(), 3u);

  // A sprite outside a loader, as a game class initialises itself.
  LevelSprite* own = LevelSprite::createWithSheetFrame("red", "main", "test.pshs");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->loader(), nullptr);

  // A batch draws its children from one texture, and this frame lies on another. The same frame
  // worked above because that sprite stood alone under a layer.
  EXPECT_EQ(loader->createBatchSpriteWithName("green", "other", "test.pshs", tiles), nullptr);
  EXPECT_TRUE(log.has({"level.plhs", "'green'", "not the texture of the batch"})) << log.all();
  EXPECT_EQ(loader->createSpriteWithName("nope", "main", "test.pshs", top), nullptr);
  EXPECT_TRUE(log.has({"no frame 'nope' in sheet 'main' of test.pshs"})) << log.all();
  EXPECT_EQ(loader->createSpriteWithName("red", "main", "missing.pshs", top), nullptr);
  // There is no fallback to a standalone sprite when the batch is null; the result is null.
  EXPECT_EQ(loader->createBatchSpriteWithName("red", "main", "test.pshs", nullptr), nullptr);
  // Still three: the refused sprite was not left behind as a child of the batch.
  EXPECT_EQ(tiles->getChildrenCount(), 3u);
}

}  // namespace
}  // namespace leveldoc

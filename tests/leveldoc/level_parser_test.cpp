// The level-document parser: full documents read back field by field, and broken documents and
// pieces are logged with the file name and skipped without taking the rest down.
#include "leveldoc/level_parser.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace leveldoc {
namespace {


// Wraps layer text in a document with a valid format and version, so a test spells out just the
// part it is about. The first argument is the inside of the "layers" array, with commas between
// layers. The second lands between the version and "layers", so it has to be empty or end with its
// own comma, as in "paused": true, followed by a comma.
std::string document(const std::string& layers, const std::string& extra = "") {
  return R"({"format": "lumigrid-level", "version": 1, )" + extra + R"("layers": [)" + layers +
         "]}";
}

// The values are chosen to differ from the defaults, for example opacity 128 against 255 and
// anchor (0, 1) against (0.5, 0.5). A key the parser dropped would therefore show up as a failed
// comparison and not pass by luck.
TEST(LevelParser, ReadsEveryFieldOfASprite) {
  const std::string text = document(R"({
    "name": "MAIN", "z": 3, "visible": false,
    "sprites": [{
      "name": "mm_play", "tag": 1, "sheet": {"document": "mm.pshs", "name": "mm"},
      "frame": "mm_play", "position": [160, 240.5], "anchor": [0, 1], "scale": [2, 0.5],
      "rotation": 45, "z": -2, "opacity": 128, "color": [10, 20, 30], "visible": false,
      "class": "LHButton", "properties": {"DownEffect": "7", "SFX": ""},
      "animation": {"name": "blink", "startAtLaunch": true},
      "body": {"type": "static", "fixedRotation": true, "fixtures": [
        {"shape": "box", "size": [10, 20], "center": [1, 2], "angle": 30, "density": 2,
         "friction": 0.5, "restitution": 0.25, "sensor": true, "categoryBits": 2,
         "maskBits": 4, "groupIndex": -1},
        {"shape": "circle", "radius": 5},
        {"shape": "polygon", "points": [[0, 0], [10, 0], [0, 10]]}]},
      "path": {"points": [[0, 0], [10, 0]], "relative": true, "speed": 50, "ends": "reverse",
               "startAtLaunch": true}
    }]})",
                                    R"("paused": true, "metersToPoints": 40, "gravity": [0, -5],
      "boundaries": {"x": 0, "y": 0, "w": 320, "h": 480}, )");
  LogCapture log;
  std::optional<LevelDescription> level = parseLevelDocument(text, "mm.plhs");
  ASSERT_TRUE(level);
  // A returned level is not proof of a clean read: wrong types and unknown keys are logged while
  // the level is still handed back. The empty log shows that no key in this document was rejected
  // or unknown.
  EXPECT_TRUE(log.lines.empty()) << log.all();
  EXPECT_TRUE(level->paused);
  EXPECT_EQ(level->metersToPoints, 40);
  EXPECT_EQ(level->gravity, engine::Vec2(0, -5));
  // ASSERT and not EXPECT, because the next line dereferences the optional. The sprite's
  // animation, body and path and the box's size are guarded the same way further down.
  ASSERT_TRUE(level->boundaries);
  EXPECT_EQ(*level->boundaries, engine::Rect(0, 0, 320, 480));
  ASSERT_EQ(level->layers.size(), 1u);
  const LayerDescription& layer = level->layers[0];
  EXPECT_EQ(layer.name, "MAIN");
  EXPECT_EQ(layer.z, 3);
  EXPECT_FALSE(layer.visible);
  ASSERT_EQ(layer.sprites.size(), 1u);
  const SpriteDescription& s = layer.sprites[0];
  EXPECT_EQ(s.name, "mm_play");
  EXPECT_EQ(s.tag, 1);
  EXPECT_EQ(s.sheet, (SheetReference{"mm.pshs", "mm"}));
  EXPECT_EQ(s.frame, "mm_play");
  // Comparing floats exactly works because 240.5 has an exact binary form, as do the 0.5 and 0.25
  // used below. A value such as 0.1 would need care about float against double.
  EXPECT_EQ(s.position, engine::Vec2(160, 240.5f));
  EXPECT_EQ(s.anchor, engine::Vec2(0, 1));
  EXPECT_EQ(s.scale, engine::Vec2(2, 0.5f));
  EXPECT_EQ(s.rotation, 45);
  EXPECT_EQ(s.z, -2);
  EXPECT_EQ(s.opacity, 128);
  EXPECT_EQ(s.color, (engine::Color3B{10, 20, 30}));
  EXPECT_FALSE(s.visible);
  EXPECT_EQ(s.className, "LHButton");
  // "SFX" has an empty value and must still be in the dictionary: an empty property differs from
  // an absent one.
  EXPECT_EQ(s.properties, (PropertyDictionary{{"DownEffect", "7"}, {"SFX", ""}}));
  ASSERT_TRUE(s.animation);
  EXPECT_EQ(s.animation->name, "blink");
  EXPECT_TRUE(s.animation->startAtLaunch);
  ASSERT_TRUE(s.body);
  EXPECT_EQ(s.body->type, BodyType::Static);
  EXPECT_TRUE(s.body->fixedRotation);
  ASSERT_EQ(s.body->fixtures.size(), 3u);
  const FixtureDescription& box = s.body->fixtures[0];
  EXPECT_EQ(box.shape, ShapeKind::Box);
  ASSERT_TRUE(box.size);
  EXPECT_EQ(*box.size, engine::Size(10, 20));
  EXPECT_EQ(box.center, engine::Vec2(1, 2));
  EXPECT_EQ(box.angle, 30);
  EXPECT_EQ(box.density, 2);
  EXPECT_EQ(box.friction, 0.5f);
  EXPECT_EQ(box.restitution, 0.25f);
  EXPECT_TRUE(box.sensor);
  EXPECT_EQ(box.categoryBits, 2);
  EXPECT_EQ(box.maskBits, 4);
  EXPECT_EQ(box.groupIndex, -1);
  EXPECT_EQ(s.body->fixtures[1].shape, ShapeKind::Circle);
  EXPECT_EQ(s.body->fixtures[1].radius, 5.0f);
  EXPECT_EQ(s.body->fixtures[2].points.size(), 3u);
  ASSERT_TRUE(s.path);
  EXPECT_EQ(s.path->points.size(), 2u);
  EXPECT_TRUE(s.path->relative);
  EXPECT_EQ(s.path->speed, 50.0f);
  // The document gives a speed and no duration, so duration has to read as not given instead of
  // being filled in from the speed.
  EXPECT_FALSE(s.path->duration);
  EXPECT_EQ(s.path->ends, PathEnds::Reverse);
  EXPECT_TRUE(s.path->startAtLaunch);
}

// Sprites in a batch can leave out "sheet" and take the batch's. Sprite "a" omits it, "b" repeats
// the same reference and is accepted, and "c" names a different one and is dropped with a log
// line. Sprite "a" then serves to check the defaults, since it gives just a name and a frame.
TEST(LevelParser, DefaultsAndBatchSheetInheritance) {
  const std::string text = document(R"({"name": "L", "batches": [
      {"name": "tiles", "sheet": {"document": "gp.pshs", "name": "gp"},
       "sprites": [{"name": "a", "frame": "f"},
                   {"name": "b", "frame": "f", "sheet": {"document": "gp.pshs", "name": "gp"}},
                   {"name": "c", "frame": "f", "sheet": {"document": "gp.pshs", "name": "other"}}]}]})");
  LogCapture log;
  std::optional<LevelDescription> level = parseLevelDocument(text, "gp.plhs");
  ASSERT_TRUE(level);
  EXPECT_FALSE(level->paused);
  EXPECT_EQ(level->metersToPoints, 32);
  EXPECT_FALSE(level->boundaries);
  // at() throws when a layer or batch is missing, so a parser that dropped one fails the test
  // instead of reading past the end of a vector.
  const BatchDescription& batch = level->layers.at(0).batches.at(0);
  ASSERT_EQ(batch.sprites.size(), 2u);  // "c" names another sheet than its batch
  EXPECT_TRUE(log.has({"gp.plhs", "sprite 'c'", "batch's sheet"})) << log.all();
  const SpriteDescription& a = batch.sprites[0];
  EXPECT_EQ(a.sheet, (SheetReference{"gp.pshs", "gp"}));
  EXPECT_EQ(a.anchor, engine::Vec2(0.5f, 0.5f));
  EXPECT_EQ(a.scale, engine::Vec2(1, 1));
  EXPECT_EQ(a.opacity, 255);
  EXPECT_EQ(a.color, (engine::Color3B{255, 255, 255}));
  EXPECT_TRUE(a.visible);
  EXPECT_EQ(a.tag, 0);
  EXPECT_TRUE(a.className.empty());
  EXPECT_FALSE(a.body);
  EXPECT_FALSE(a.path);
}

// These faults concern the document as a whole, so no partial level comes back. Each case checks
// both the empty result and a log line that holds the file name along with the expected piece of
// message.
TEST(LevelParser, UnreadableDocumentsAreRefusedWithTheFileName) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The version must be present, be a number and not be above 1: the text "1" is refused, not
  // converted. A repeated key makes the document invalid even when both values agree, and so does
  // text after the closing brace.
  const Case cases[] = {
      {"", "not valid JSON"},
      {"{\"format\": \"lumigrid-level\", \"version\": 1, \"layers\": [", "not valid JSON"},
      {"[1, 2]", "not a JSON object"},
      {"{\"version\": 1, \"layers\": []}", "\"format\""},
      {"{\"format\": \"lumigrid-sheets\", \"version\": 1, \"layers\": []}", "\"format\""},
      {"{\"format\": \"lumigrid-level\", \"layers\": []}", "\"version\""},
      {"{\"format\": \"lumigrid-level\", \"version\": \"1\", \"layers\": []}", "\"version\""},
      {"{\"format\": \"lumigrid-level\", \"version\": 2, \"layers\": []}", "newer"},
      {"{\"format\": \"lumigrid-level\", \"format\": \"lumigrid-level\", \"version\": 1}",
       "not valid JSON"},
      {"{\"format\": \"lumigrid-level\", \"version\": 1} trailing", "not valid JSON"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so that a message logged for an earlier case cannot satisfy the
    // check for this one.
    LogCapture log;
    EXPECT_FALSE(parseLevelDocument(c.text, "broken.plhs")) << c.text;
    EXPECT_TRUE(log.has({"broken.plhs", c.message})) << c.text << "\n" << log.all();
  }
}

TEST(LevelParser, DeepNestingIsRefusedNotACrash) {
  std::string text = R"({"format": "lumigrid-level", "version": 1, "layers": )";
  // The brackets balance and the brace closes the object, which leaves the depth of 100,000 as the
  // reason for the "not valid JSON" refusal. Parsing by unbounded recursion would run out of stack
  // here.
  text += std::string(100000, '[') + std::string(100000, ']') + "}";
  LogCapture log;
  EXPECT_FALSE(parseLevelDocument(text, "deep.plhs"));
  EXPECT_TRUE(log.has({"deep.plhs", "not valid JSON"})) << log.all();
}

// A fault costs the smallest piece that holds it: a bad sprite goes without its layer, a bad batch
// without its layer, a bad layer without the document. Pieces with a name are logged by name, the
// others by their position counted from zero, so the nameless second sprite is #1 and the bare 42,
// seventh in the list, is #6.
TEST(LevelParser, BrokenPiecesAreSkippedAndTheRestKept) {
  const std::string text = document(R"(
      {"name": "L1", "sprites": [
        {"name": "ok", "frame": "f", "sheet": {"document": "d.pshs", "name": "s"}},
        {"frame": "f", "sheet": {"document": "d.pshs", "name": "s"}},
        {"name": "ok", "frame": "f", "sheet": {"document": "d.pshs", "name": "s"}},
        {"name": "nosheet", "frame": "f"},
        {"name": "badsheet", "frame": "f", "sheet": {"document": 3, "name": "s"}},
        {"name": "noframe", "sheet": {"document": "d.pshs", "name": "s"}},
        42
      ]},
      {"name": "L1"},
      {"sprites": []},
      {"name": "L2", "batches": [{"name": "nosheet"}, {"name": "L2", "sheet": {"document": "d", "name": "s"}}]})");
  LogCapture log;
  std::optional<LevelDescription> level = parseLevelDocument(text, "bad.plhs");
  ASSERT_TRUE(level);
  // Four layers go in and two come out: the second "L1" and the nameless one are dropped.
  // Positions in the result therefore differ from those in the document, and layers[1] is "L2",
  // which was at position 3.
  ASSERT_EQ(level->layers.size(), 2u);
  ASSERT_EQ(level->layers[0].sprites.size(), 1u);
  EXPECT_EQ(level->layers[0].sprites[0].name, "ok");
  // Both batches of "L2" are refused, the first for lack of a sheet and the second for its name.
  // The layer itself already holds "L2", so batches and layers draw on the same set of names.
  EXPECT_TRUE(level->layers[1].batches.empty());
  EXPECT_TRUE(log.has({"bad.plhs", "sprite #1", "\"name\" is missing"})) << log.all();
  EXPECT_TRUE(log.has({"bad.plhs", "sprite 'ok'", "already used"}));
  EXPECT_TRUE(log.has({"bad.plhs", "sprite 'nosheet'", "\"sheet\" is missing"}));
  EXPECT_TRUE(log.has({"bad.plhs", "sprite 'badsheet'", "\"document\" must be text"}));
  EXPECT_TRUE(log.has({"bad.plhs", "sprite 'noframe'", "\"frame\" is missing"}));
  EXPECT_TRUE(log.has({"bad.plhs", "sprite #6", "must be an object"}));
  EXPECT_TRUE(log.has({"bad.plhs", "layer 'L1'", "already used"}));
  EXPECT_TRUE(log.has({"bad.plhs", "layer #2", "\"name\" is missing"}));
  EXPECT_TRUE(log.has({"bad.plhs", "batch 'nosheet'", "\"sheet\" is missing"}));
  EXPECT_TRUE(log.has({"bad.plhs", "batch 'L2'", "already used"}));
}

// A wrong value in an optional field costs that field, not the sprite. The name, frame and sheet
// are sound here because a fault in one of those would drop the sprite and leave nothing to check.
TEST(LevelParser, WrongTypesFallBackToDefaultsAndAreLogged) {
  const std::string text = document(R"({"name": "L", "sprites": [{
      "name": "s", "frame": "f", "sheet": {"document": "d.pshs", "name": "s"},
      "tag": "one", "position": [1], "anchor": "middle", "scale": [1, "x"], "rotation": true,
      "z": 1.5, "opacity": 300, "color": [0, 0], "visible": 1, "class": 7,
      "properties": {"A": 1, "B": "b"}, "postion": [1, 2]}]})");
  LogCapture log;
  std::optional<LevelDescription> level = parseLevelDocument(text, "types.plhs");
  ASSERT_TRUE(level);
  const SpriteDescription& s = level->layers.at(0).sprites.at(0);
  EXPECT_EQ(s.tag, 0);
  EXPECT_EQ(s.position, engine::Vec2(0, 0));
  EXPECT_EQ(s.anchor, engine::Vec2(0.5f, 0.5f));
  EXPECT_EQ(s.scale, engine::Vec2(1, 1));
  // The document says true, which must not be converted to the number 1. In the same way
  // "visible": 1 is not accepted as a boolean.
  EXPECT_EQ(s.rotation, 0);
  // A fractional z is cut to a whole number, 1.5 to 1, instead of falling back to the default, and
  // it is still logged.
  EXPECT_EQ(s.z, 1);
  EXPECT_EQ(s.opacity, 255);  // clamped
  // Two components are too few for a colour, so the whole value falls back to white. The two zeros
  // that were given are not kept.
  EXPECT_EQ(s.color, (engine::Color3B{255, 255, 255}));
  EXPECT_TRUE(s.visible);
  EXPECT_TRUE(s.className.empty());
  // Properties are judged one by one: "A" is dropped because its value is a number, while "B"
  // stays.
  EXPECT_EQ(s.properties, (PropertyDictionary{{"B", "b"}}));
  // The escaped quotes are part of the search text, so "z" has to appear as a quoted key and
  // cannot match a stray letter elsewhere in the line. The last entry is the misspelt key, which
  // is reported in the spelling the document used.
  for (const char* key : {"\"tag\"", "\"position\"", "\"anchor\"", "\"scale\"", "\"rotation\"",
                          "\"z\"", "\"opacity\"", "\"color\"", "\"visible\"", "\"class\"",
                          "property \"A\"", "unknown key \"postion\""}) {
    EXPECT_TRUE(log.has({"types.plhs", "sprite 's'", key})) << key << "\n" << log.all();
  }
}

// A body, path or animation that cannot be used is left out whole, and the sprite stays. Each case
// adds one broken piece to an otherwise sound sprite, so all three optionals must be empty
// whichever piece was broken.
TEST(LevelParser, BrokenBodiesAndPathsLeaveTheSpriteWithoutThem) {
  struct Case {
    const char* piece;
    const char* message;
  };
  // Faults travel upwards: one malformed point spoils its polygon, and a body whose single fixture
  // is refused has no usable one left, so the body goes as well. A path needs two points and a
  // speed or a duration, and a negative speed is refused.
  const Case cases[] = {
      {R"("body": {"type": "floating", "fixtures": [{"shape": "box"}]})", "unknown type"},
      {R"("body": {"fixtures": []})", "at least one usable fixture"},
      {R"("body": {})", "\"fixtures\" is missing"},
      {R"("body": {"fixtures": [{"shape": "star"}]})", "unknown shape"},
      {R"("body": {"fixtures": [{"shape": "polygon", "points": [[0, 0], [1, 1]]}]})", "3 to 8"},
      {R"("body": {"fixtures": [{"shape": "polygon", "points": [[0, 0], [1, 1], [2]]}]})",
       "two numbers"},
      {R"("body": {"fixtures": [{"shape": "box", "size": "big"}]})", "\"size\""},
      {R"("body": [1])", "\"body\" must be an object"},
      {R"("path": {"points": [[0, 0]], "speed": 1})", "at least two points"},
      {R"("path": {"points": [[0, 0], [1, 1]]})", "\"speed\" or \"duration\""},
      {R"("path": {"points": [[0, 0], [1, 1]], "speed": -3})", "\"speed\""},
      {R"("animation": {"startAtLaunch": true})", "\"name\" is missing"},
  };
  for (const Case& c : cases) {
    // The piece follows the comma after "sheet", so it must be a complete key and value without a
    // trailing comma. The closing text then ends the sprite, the sprite list and the layer.
    const std::string text = document(
        std::string(R"({"name": "L", "sprites": [{"name": "s", "frame": "f",
        "sheet": {"document": "d.pshs", "name": "s"}, )") + c.piece + "}]}");
    LogCapture log;
    std::optional<LevelDescription> level = parseLevelDocument(text, "phys.plhs");
    // A failed ASSERT ends the whole test, so later cases do not run; the EXPECT checks below let
    // the loop go on. The piece is printed to show which case failed.
    ASSERT_TRUE(level) << c.piece;
    ASSERT_EQ(level->layers.at(0).sprites.size(), 1u) << c.piece;
    const SpriteDescription& s = level->layers[0].sprites[0];
    EXPECT_FALSE(s.body) << c.piece;
    EXPECT_FALSE(s.path) << c.piece;
    EXPECT_FALSE(s.animation) << c.piece;
    EXPECT_TRUE(log.has({"phys.plhs", "sprite 's'", c.message})) << c.piece << "\n" << log.all();
  }
}

}  // namespace
}  // namespace leveldoc

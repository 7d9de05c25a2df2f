/*
 * Turns the JSON text of a level into plain descriptions, working down from the document through
 * layers and batches to sprites and their bodies, paths and animations. Each step wraps its JSON
 * object in a JsonFields whose name extends that of the enclosing piece, so messages say where a
 * problem lies. A function returning nothing drops just its own piece, and the caller carries on
 * with the rest; the whole parse fails only when parseDocumentJson does. One LevelParse is handed
 * down by reference to keep names unique across the document. Whether sheets, frames and
 * animations exist is not asked here.
 */
#include "leveldoc/level_parser.h"

#include <limits>
#include <set>

#include "leveldoc/json_fields.h"

namespace leveldoc {

namespace {

// Stands for "no limit" where a reader wants a range; with its negative as the lower bound, every
// finite float is in range.
constexpr float kFloatMax = std::numeric_limits<float>::max();

// The parse of one document: the file name for messages and the unique names seen so far.
struct LevelParse {
  // JsonFields keeps a reference to this string, so the LevelParse must outlive the readers made
  // from it.
  std::string file;
  // Covers the whole document, across layers and batches. It is separate from containerNames, so a
  // sprite may share its name with a layer.
  std::set<std::string> spriteNames;
  std::set<std::string> containerNames;  // layers and batches share one set of names
};

// Nothing is returned both for an absent sheet and for a broken one. With `required` false only
// the broken one is logged.
std::optional<SheetReference> parseSheetReference(const JsonFields& owner, bool required) {
  const Json::Value* value = owner.object("sheet", required);
  if (value == nullptr) return std::nullopt;
  JsonFields fields(*value, owner.file(), owner.where() + " \"sheet\"");
  fields.warnUnknownKeys({"document", "name"});
  // Both values are read before either is tested, so a reference lacking both gets both messages.
  std::optional<std::string> document = fields.requiredText("document");
  std::optional<std::string> name = fields.requiredText("name");
  if (!document || !name) return std::nullopt;
  return SheetReference{*document, *name};
}

std::vector<engine::Vec2> parsePointList(const Json::Value& list, const JsonFields& fields,
                                         const char* what) {
  std::vector<engine::Vec2> points;
  for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
    std::optional<engine::Vec2> p =
        JsonFields::toVec2(list[i], fields, std::string(what) + " #" + std::to_string(i));
    // All or nothing: dropping one bad point would silently change the shape. With four points and
    // #2 bad the result is empty, and the callers' minimum counts (3 corners, 2 path points) then
    // reject it.
    if (!p) return {};
    points.push_back(*p);
  }
  return points;
}

std::optional<FixtureDescription> parseFixture(const Json::Value& value, const JsonFields& body,
                                               int index) {
  // The reader is made before the type check so that the message can name the fixture; no member
  // is read until the check has passed.
  JsonFields fields(value, body.file(), body.where() + " fixture #" + std::to_string(index));
  if (!value.isObject()) {
    fields.problem("a fixture must be an object; skipped");
    return std::nullopt;
  }
  fields.warnUnknownKeys({"shape", "size", "radius", "center", "angle", "points", "density",
                          "friction", "restitution", "sensor", "categoryBits", "maskBits",
                          "groupIndex"});
  std::optional<std::string> shape = fields.requiredText("shape");
  if (!shape) return std::nullopt;
  FixtureDescription fixture;
  if (*shape == "box") {
    fixture.shape = ShapeKind::Box;
    // Three outcomes: a valid pair is used, an absent size stays empty and means the sprite's
    // scaled size, and a size that is present but wrong drops the fixture instead of quietly
    // taking that fallback.
    if (std::optional<engine::Vec2> size = fields.optionalVec2("size")) {
      fixture.size = engine::Size{size->x, size->y};
    } else if (fields.has("size")) {
      return std::nullopt;
    }
  } else if (*shape == "circle") {
    fixture.shape = ShapeKind::Circle;
    // The range takes in zero and negative numbers, so the sign is not judged here. As with size,
    // a wrong radius drops the fixture and an absent one leaves the choice to the body's builder.
    fixture.radius = fields.optionalNumber("radius", -kFloatMax, kFloatMax);
    if (!fixture.radius && fields.has("radius")) return std::nullopt;
  } else if (*shape == "polygon") {
    fixture.shape = ShapeKind::Polygon;
    const Json::Value* points = fields.array("points", true);
    if (points == nullptr) return std::nullopt;
    fixture.points = parsePointList(*points, fields, "\"points\"");
    // Eight is Box2D's usual limit for polygon corners. An empty list from a bad point also ends
    // here. Only the count is tested, not whether the corners are convex.
    if (fixture.points.size() < 3 || fixture.points.size() > 8) {
      fields.problem("a polygon needs 3 to 8 corners of two numbers each; skipped");
      return std::nullopt;
    }
  } else {
    fields.problem("unknown shape \"" + *shape + "\" (box, circle or polygon); skipped");
    return std::nullopt;
  }
  // Defaults come from the freshly made FixtureDescription, so changing one there changes it here
  // for the values passed this way.
  fixture.center = fields.vec2("center", fixture.center);
  fixture.angle = fields.number("angle", 0);
  // Negative values are clamped to the lower bound: a density of -1 is logged and becomes 0.
  fixture.density = fields.number("density", fixture.density, 0, kFloatMax);
  fixture.friction = fields.number("friction", fixture.friction, 0, kFloatMax);
  fixture.restitution = fields.number("restitution", fixture.restitution, 0, kFloatMax);
  fixture.sensor = fields.flag("sensor", false);
  // whole clamps before the cast, so the narrowing loses no bits: 70000 becomes 65535, where a
  // bare cast would give 4464. The same holds for the two fields below, with the signed 16-bit
  // range for groupIndex.
  fixture.categoryBits = static_cast<std::uint16_t>(fields.whole("categoryBits", 1, 0, 0xFFFF));
  fixture.maskBits = static_cast<std::uint16_t>(fields.whole("maskBits", 0xFFFF, 0, 0xFFFF));
  fixture.groupIndex = static_cast<std::int16_t>(fields.whole("groupIndex", 0, -32768, 32767));
  return fixture;
}

// Nothing means either that the sprite has no body or that its body was unusable. The sprite is
// kept in both cases.
std::optional<BodyDescription> parseBody(const JsonFields& sprite) {
  const Json::Value* value = sprite.object("body", false);
  if (value == nullptr) return std::nullopt;
  JsonFields fields(*value, sprite.file(), sprite.where() + " body");
  fields.warnUnknownKeys({"type", "fixedRotation", "bullet", "gravityScale", "linearDamping",
                          "angularDamping", "fixtures"});
  BodyDescription body;
  // A type that is not text falls back to dynamic, but text that is none of the three words costs
  // the sprite its body.
  std::string type = fields.text("type", "dynamic");
  if (type == "static") {
    body.type = BodyType::Static;
  } else if (type == "kinematic") {
    body.type = BodyType::Kinematic;
  } else if (type == "dynamic") {
    body.type = BodyType::Dynamic;
  } else {
    fields.problem("unknown type \"" + type + "\" (static, kinematic or dynamic); no body");
    return std::nullopt;
  }
  body.fixedRotation = fields.flag("fixedRotation", false);
  body.bullet = fields.flag("bullet", false);
  // Read without a range, so a negative scale passes unchanged.
  body.gravityScale = fields.number("gravityScale", 1);
  body.linearDamping = fields.number("linearDamping", 0, 0, kFloatMax);
  body.angularDamping = fields.number("angularDamping", 0, 0, kFloatMax);
  if (const Json::Value* fixtures = fields.array("fixtures", true)) {
    for (Json::ArrayIndex i = 0; i < fixtures->size(); ++i) {
      // A bad fixture is left out and the others stay. The index is the position in the document,
      // so later fixtures keep their numbers in messages.
      if (std::optional<FixtureDescription> f = parseFixture((*fixtures)[i], fields, i)) {
        body.fixtures.push_back(std::move(*f));
      }
    }
  }
  // Reached for a missing array, an empty one, and one whose fixtures were all dropped.
  if (body.fixtures.empty()) {
    fields.problem("a body needs at least one usable fixture; no body");
    return std::nullopt;
  }
  return body;
}

// A path is dropped as a whole when its points or its pace are unusable; the sprite then stays
// without one.
std::optional<PathDescription> parsePath(const JsonFields& sprite) {
  const Json::Value* value = sprite.object("path", false);
  if (value == nullptr) return std::nullopt;
  JsonFields fields(*value, sprite.file(), sprite.where() + " path");
  fields.warnUnknownKeys({"points", "relative", "speed", "duration", "ends", "startAtLaunch"});
  PathDescription path;
  const Json::Value* points = fields.array("points", true);
  if (points == nullptr) return std::nullopt;
  path.points = parsePointList(*points, fields, "\"points\"");
  if (path.points.size() < 2) {
    fields.problem("a path needs at least two points of two numbers each; no path");
    return std::nullopt;
  }
  path.relative = fields.flag("relative", false);
  // For float, min() is the smallest positive normal number, not the most negative one, so zero
  // and negative values fall outside the range.
  constexpr float kTiny = std::numeric_limits<float>::min();
  path.speed = fields.optionalNumber("speed", kTiny, kFloatMax);
  path.duration = fields.optionalNumber("duration", kTiny, kFloatMax);
  // One of the two is enough. When both are given both are kept, and the choice between them is
  // left to whoever runs the path.
  if (!path.speed && !path.duration) {
    fields.problem("a path needs a positive \"speed\" or \"duration\"; no path");
    return std::nullopt;
  }
  std::string ends = fields.text("ends", "stop");
  if (ends == "stop") {
    path.ends = PathEnds::Stop;
  } else if (ends == "restart") {
    path.ends = PathEnds::Restart;
  } else if (ends == "reverse") {
    path.ends = PathEnds::Reverse;
  } else {
    // No return here, unlike an unknown body type: path.ends still holds its default, Stop.
    fields.problem("unknown \"ends\" \"" + ends + "\" (stop, restart or reverse); using stop");
  }
  path.startAtLaunch = fields.flag("startAtLaunch", false);
  return path;
}

std::optional<AnimationReference> parseAnimationReference(const JsonFields& sprite) {
  const Json::Value* value = sprite.object("animation", false);
  if (value == nullptr) return std::nullopt;
  JsonFields fields(*value, sprite.file(), sprite.where() + " animation");
  fields.warnUnknownKeys({"name", "startAtLaunch"});
  // Only the name is recorded. The loader finds out whether the animation can be used when it
  // prepares it.
  std::optional<std::string> name = fields.requiredText("name");
  if (!name) return std::nullopt;
  return AnimationReference{*name, fields.flag("startAtLaunch", false)};
}

PropertyDictionary parseProperties(const JsonFields& sprite) {
  PropertyDictionary properties;
  const Json::Value* value = sprite.object("properties", false);
  if (value == nullptr) return properties;
  // Keys are free, so there is no check for unknown ones. Values are not converted: 5 is left out
  // with a message, while "5" is kept.
  for (const std::string& key : value->getMemberNames()) {
    const Json::Value& v = (*value)[key];
    if (v.isString()) {
      properties[key] = v.asString();
    } else {
      sprite.problem("property \"" + key + "\" must be text; left out");
    }
  }
  return properties;
}

// `batchSheet` is the sheet of the enclosing batch, or null for a stand-alone sprite.
std::optional<SpriteDescription> parseSprite(const Json::Value& value, LevelParse& parse,
                                             int index, const SheetReference* batchSheet) {
  JsonFields fields(value, parse.file, pieceName("sprite", value, index));
  if (!value.isObject()) {
    fields.problem("a sprite must be an object; skipped");
    return std::nullopt;
  }
  fields.warnUnknownKeys({"name", "tag", "sheet", "frame", "position", "anchor", "scale",
                          "rotation", "z", "opacity", "color", "visible", "class", "properties",
                          "animation", "body", "path"});
  SpriteDescription sprite;
  std::optional<std::string> name = fields.requiredText("name");
  std::optional<std::string> frame = fields.requiredText("frame");
  // requiredText has already logged a missing name or frame, so only the empty name needs its own
  // message.
  if (!name || name->empty() || !frame) {
    if (name && name->empty()) fields.problem("\"name\" is empty; skipped");
    return std::nullopt;
  }
  // insert reports false for a name already present. The name is claimed before the sheet is
  // checked, so a sprite skipped below still holds it, and a later sprite of the same name is
  // skipped as well.
  if (!parse.spriteNames.insert(*name).second) {
    fields.problem("the unique name is already used by another sprite; skipped");
    return std::nullopt;
  }
  sprite.name = *name;
  sprite.frame = *frame;
  // A sheet is required only outside a batch. Inside one it may be left out, and if given it must
  // equal the batch's. A malformed one is logged and the batch's is used.
  std::optional<SheetReference> sheet = parseSheetReference(fields, batchSheet == nullptr);
  if (batchSheet != nullptr) {
    if (sheet && !(*sheet == *batchSheet)) {
      fields.problem("its sheet is not its batch's sheet; skipped");
      return std::nullopt;
    }
    sheet = *batchSheet;
  }
  if (!sheet) {
    fields.problem("no usable \"sheet\"; skipped");
    return std::nullopt;
  }
  sprite.sheet = *sheet;
  sprite.tag = fields.whole("tag", 0, std::numeric_limits<int>::min(),
                            std::numeric_limits<int>::max());
  sprite.position = fields.vec2("position", sprite.position);
  sprite.anchor = fields.vec2("anchor", sprite.anchor);
  sprite.scale = fields.vec2("scale", sprite.scale);
  sprite.rotation = fields.number("rotation", 0);
  // Clamped on both sides: 2000000 is logged and becomes 1000000.
  sprite.z = fields.whole("z", 0, -1000000, 1000000);
  // The clamp makes the cast exact: 300 becomes 255, not 44.
  sprite.opacity = static_cast<std::uint8_t>(fields.whole("opacity", 255, 0, 255));
  sprite.color = fields.color("color", sprite.color);
  sprite.visible = fields.flag("visible", true);
  sprite.className = fields.text("class", "");
  // From here on a broken part costs only itself: the sprite is returned without it.
  sprite.properties = parseProperties(fields);
  sprite.animation = parseAnimationReference(fields);
  sprite.body = parseBody(fields);
  sprite.path = parsePath(fields);
  return sprite;
}

std::vector<SpriteDescription> parseSprites(const JsonFields& owner, LevelParse& parse,
                                            const SheetReference* batchSheet) {
  std::vector<SpriteDescription> sprites;
  const Json::Value* list = owner.array("sprites", false);
  if (list == nullptr) return sprites;
  for (Json::ArrayIndex i = 0; i < list->size(); ++i) {
    // Document order is kept, and the loader builds and lists sprites in that order.
    if (std::optional<SpriteDescription> s = parseSprite((*list)[i], parse, i, batchSheet)) {
      sprites.push_back(std::move(*s));
    }
  }
  return sprites;
}

// Reads "name" of a layer or batch and claims it; logs and gives nothing when unusable.
std::optional<std::string> claimContainerName(const JsonFields& fields, LevelParse& parse) {
  std::optional<std::string> name = fields.requiredText("name");
  if (!name) return std::nullopt;
  if (name->empty()) {
    fields.problem("\"name\" is empty; skipped with its contents");
    return std::nullopt;
  }
  // As with sprites, the name stays claimed even if the batch is dropped afterwards for its sheet.
  if (!parse.containerNames.insert(*name).second) {
    fields.problem("the unique name is already used by a layer or batch; skipped with its contents");
    return std::nullopt;
  }
  return name;
}

std::optional<BatchDescription> parseBatch(const Json::Value& value, LevelParse& parse,
                                           const std::string& layer, int index) {
  JsonFields fields(value, parse.file, pieceName("batch", value, index) + " of layer '" + layer + "'");
  if (!value.isObject()) {
    fields.problem("a batch must be an object; skipped");
    return std::nullopt;
  }
  fields.warnUnknownKeys({"name", "z", "visible", "sheet", "sprites"});
  std::optional<std::string> name = claimContainerName(fields, parse);
  if (!name) return std::nullopt;
  std::optional<SheetReference> sheet = parseSheetReference(fields, true);
  if (!sheet) {
    fields.problem("no usable \"sheet\"; skipped with its sprites");
    return std::nullopt;
  }
  BatchDescription batch;
  batch.name = *name;
  batch.sheet = *sheet;
  batch.z = fields.whole("z", 0, -1000000, 1000000);
  batch.visible = fields.flag("visible", true);
  // batch.sheet must be filled in before this call, since every sprite is compared with it. The
  // pointer is used only during the call, so moving the batch out later does no harm.
  batch.sprites = parseSprites(fields, parse, &batch.sheet);
  return batch;
}

std::optional<LayerDescription> parseLayer(const Json::Value& value, LevelParse& parse,
                                           int index) {
  JsonFields fields(value, parse.file, pieceName("layer", value, index));
  if (!value.isObject()) {
    fields.problem("a layer must be an object; skipped");
    return std::nullopt;
  }
  fields.warnUnknownKeys({"name", "z", "visible", "sprites", "batches"});
  std::optional<std::string> name = claimContainerName(fields, parse);
  if (!name) return std::nullopt;
  LayerDescription layer;
  layer.name = *name;
  layer.z = fields.whole("z", 0, -1000000, 1000000);
  layer.visible = fields.flag("visible", true);
  // The null sheet marks these sprites as stand-alone, which makes their own "sheet" required.
  layer.sprites = parseSprites(fields, parse, nullptr);
  if (const Json::Value* batches = fields.array("batches", false)) {
    for (Json::ArrayIndex i = 0; i < batches->size(); ++i) {
      if (std::optional<BatchDescription> b = parseBatch((*batches)[i], parse, layer.name, i)) {
        layer.batches.push_back(std::move(*b));
      }
    }
  }
  return layer;
}

std::optional<engine::Rect> parseBoundaries(const JsonFields& document) {
  const Json::Value* value = document.object("boundaries", false);
  if (value == nullptr) return std::nullopt;
  JsonFields fields(*value, document.file(), "\"boundaries\"");
  fields.warnUnknownKeys({"x", "y", "w", "h"});
  std::optional<float> x = fields.optionalNumber("x", -kFloatMax, kFloatMax);
  std::optional<float> y = fields.optionalNumber("y", -kFloatMax, kFloatMax);
  std::optional<float> w = fields.optionalNumber("w", 0, kFloatMax);
  std::optional<float> h = fields.optionalNumber("h", 0, kFloatMax);
  // Zero lies inside the range given for w and h, so this test is what turns it away. One unusable
  // number drops the whole rectangle, because no side has a default.
  if (!x || !y || !w || !h || *w <= 0 || *h <= 0) {
    fields.problem("needs numbers x, y and positive w, h; no boundaries");
    return std::nullopt;
  }
  return engine::Rect{engine::Vec2{*x, *y}, engine::Size{*w, *h}};
}

}  // namespace

std::optional<LevelDescription> parseLevelDocument(const std::string& text,
                                                   const std::string& file) {
  std::optional<Json::Value> root = parseDocumentJson(text, file, kLevelFormat, kLevelVersion);
  if (!root) return std::nullopt;
  // Made anew for each document, so two documents may use the same names.
  LevelParse parse{file, {}, {}};
  JsonFields fields(*root, file, "document");
  fields.warnUnknownKeys({"format", "version", "paused", "metersToPoints", "gravity",
                          "boundaries", "layers"});
  LevelDescription level;
  level.file = file;
  level.paused = fields.flag("paused", false);
  // The lower bound keeps the value above zero, because the loader divides by it when turning
  // points into metres.
  level.metersToPoints =
      fields.number("metersToPoints", 32, std::numeric_limits<float>::min(), kFloatMax);
  level.gravity = fields.vec2("gravity", level.gravity);
  level.boundaries = parseBoundaries(fields);
  // A missing "layers" is logged, but the level is still returned, and a loader given it counts as
  // loaded with nothing to build.
  if (const Json::Value* layers = fields.array("layers", true)) {
    for (Json::ArrayIndex i = 0; i < layers->size(); ++i) {
      if (std::optional<LayerDescription> layer = parseLayer((*layers)[i], parse, i)) {
        level.layers.push_back(std::move(*layer));
      }
    }
  }
  return level;
}

}  // namespace leveldoc

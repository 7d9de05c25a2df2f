/*
 * Reads a sprite-sheet document from the top down: parseSheetDocument() goes through the sheets,
 * and parseSheet() through a sheet's frames and then its animations. Each level drops a piece it
 * cannot use and carries on with the next one. Each also wraps its value in a JsonFields that
 * knows the file and the place, so a complaint can say where it arose. One SheetParse travels
 * through the whole document and collects the names in use, which is how duplicates in different
 * sheets are caught.
 */
#include "leveldoc/sheet_parser.h"

#include <limits>
#include <set>

#include "leveldoc/json_fields.h"

namespace leveldoc {

namespace {

// Two such values add up to at most 131072, well inside an int, and the bounds check in
// SheetDocument::addSheet() relies on that.
constexpr int kMaxPixels = 1 << 16;  // larger than any atlas a texture can hold

std::optional<FrameDescription> parseFrame(const Json::Value& value, const JsonFields& sheet,
                                           int index, std::set<std::string>& frameNames) {
  JsonFields fields(value, sheet.file(), sheet.where() + " " + pieceName("frame", value, index));
  if (!value.isObject()) {
    fields.problem("a frame must be an object; skipped");
    return std::nullopt;
  }
  fields.warnUnknownKeys({"name", "x", "y", "w", "h", "offset", "originalSize"});
  std::optional<std::string> name = fields.requiredText("name");
  // Positions may be 0 but sizes start at 1, so an empty rectangle never gets through. All five
  // fields are read before any is tested, so one bad field does not keep the others from being
  // checked.
  std::optional<int> x = fields.requiredWhole("x", 0, kMaxPixels);
  std::optional<int> y = fields.requiredWhole("y", 0, kMaxPixels);
  std::optional<int> w = fields.requiredWhole("w", 1, kMaxPixels);
  std::optional<int> h = fields.requiredWhole("h", 1, kMaxPixels);
  if (!name || !x || !y || !w || !h) return std::nullopt;
  if (name->empty()) {
    fields.problem("\"name\" is empty; skipped");
    return std::nullopt;
  }
  // The name is claimed only after the checks above, so a frame dropped by them leaves its name
  // free for a later one.
  if (!frameNames.insert(*name).second) {
    fields.problem("the frame name is already used in this document; skipped");
    return std::nullopt;
  }
  FrameDescription frame{*name, *x, *y, *w, *h, {0, 0}, std::nullopt};
  frame.offset = fields.vec2("offset", frame.offset);
  if (std::optional<engine::Vec2> original = fields.optionalVec2("originalSize")) {
    // A size such as 40 x 0 costs the frame only its original size: the field stays empty and
    // addSheet() falls back to the rectangle's size.
    if (original->x > 0 && original->y > 0) {
      frame.originalSize = engine::Size{original->x, original->y};
    } else {
      fields.problem("\"originalSize\" must be positive; the rectangle's size is used");
    }
  }
  return frame;
}

std::optional<AnimationDescription> parseAnimation(const Json::Value& value,
                                                   const JsonFields& sheet, int index,
                                                   const std::set<std::string>& sheetFrames,
                                                   std::set<std::string>& animationNames) {
  JsonFields fields(value, sheet.file(),
                    sheet.where() + " " + pieceName("animation", value, index));
  if (!value.isObject()) {
    fields.problem("an animation must be an object; skipped");
    return std::nullopt;
  }
  fields.warnUnknownKeys({"name", "frames", "delay", "loops", "restoreOriginalFrame"});
  std::optional<std::string> name = fields.requiredText("name");
  const Json::Value* frames = fields.array("frames", true);
  if (!name || frames == nullptr) return std::nullopt;
  // The name is claimed before the frame list is examined, so an animation dropped below for lack
  // of usable frames still holds it.
  if (!animationNames.insert(*name).second) {
    fields.problem("the animation name is already used in this document; skipped");
    return std::nullopt;
  }
  AnimationDescription animation;
  animation.name = *name;
  // Bad entries are left out while the rest keep their order and repeats: "a", 7, "b", "a" becomes
  // a, b, a when the sheet has both frames.
  for (Json::ArrayIndex i = 0; i < frames->size(); ++i) {
    const Json::Value& frame = (*frames)[i];
    if (!frame.isString()) {
      fields.problem("frame #" + std::to_string(i) + " must be a frame name; left out");
    } else if (sheetFrames.count(frame.asString()) == 0) {
      fields.problem("frame \"" + frame.asString() + "\" is not in this sheet; left out");
    } else {
      animation.frames.push_back(frame.asString());
    }
  }
  if (animation.frames.empty()) {
    fields.problem("no usable frames; skipped");
    return std::nullopt;
  }
  // For a float, min() is the smallest positive normal value, not a negative one, so this lower
  // bound shuts out a delay of zero.
  animation.delay = fields.number("delay", 0.1f, std::numeric_limits<float>::min(),
                                  std::numeric_limits<float>::max());
  animation.loops = fields.whole("loops", 1, 0, std::numeric_limits<int>::max());
  animation.restoreOriginalFrame = fields.flag("restoreOriginalFrame", false);
  return animation;
}

// The names already taken in one document, passed by reference from sheet to sheet. Each kind has
// its own set, so a sheet and a frame may share a name.
struct SheetParse {
  std::string file;
  std::set<std::string> sheetNames;
  std::set<std::string> frameNames;
  std::set<std::string> animationNames;
};

std::optional<SheetDescription> parseSheet(const Json::Value& value, SheetParse& parse,
                                           int index) {
  JsonFields fields(value, parse.file, pieceName("sheet", value, index));
  if (!value.isObject()) {
    fields.problem("a sheet must be an object; skipped");
    return std::nullopt;
  }
  fields.warnUnknownKeys({"name", "image", "frames", "animations"});
  std::optional<std::string> name = fields.requiredText("name");
  std::optional<std::string> image = fields.requiredText("image");
  const Json::Value* frames = fields.array("frames", true);
  if (!name || !image || frames == nullptr) {
    fields.problem("skipped with its frames and animations");
    return std::nullopt;
  }
  if (!parse.sheetNames.insert(*name).second) {
    fields.problem("the sheet name is already used in this document; skipped");
    return std::nullopt;
  }
  SheetDescription sheet;
  sheet.name = *name;
  sheet.image = *image;
  // Unlike parse.frameNames, this holds just the frames accepted from this sheet. If an earlier
  // sheet already has "a", a second "a" here is skipped and this sheet's animations cannot use it.
  std::set<std::string> ownFrames;
  for (Json::ArrayIndex i = 0; i < frames->size(); ++i) {
    if (std::optional<FrameDescription> f = parseFrame((*frames)[i], fields, i, parse.frameNames)) {
      ownFrames.insert(f->name);
      sheet.frames.push_back(std::move(*f));
    }
  }
  // Animations are optional, and they are read after the frames whatever the order of the keys,
  // because their frame names are checked against ownFrames.
  if (const Json::Value* animations = fields.array("animations", false)) {
    for (Json::ArrayIndex i = 0; i < animations->size(); ++i) {
      if (std::optional<AnimationDescription> a =
              parseAnimation((*animations)[i], fields, i, ownFrames, parse.animationNames)) {
        sheet.animations.push_back(std::move(*a));
      }
    }
  }
  return sheet;
}

}  // namespace

std::optional<SheetDocumentDescription> parseSheetDocument(const std::string& text,
                                                           const std::string& file) {
  std::optional<Json::Value> root = parseDocumentJson(text, file, kSheetFormat, kSheetVersion);
  if (!root) return std::nullopt;
  JsonFields fields(*root, file, "document");
  fields.warnUnknownKeys({"format", "version", "sheets"});
  SheetDocumentDescription document;
  document.file = file;
  SheetParse parse{file, {}, {}, {}};
  // Without a usable array the result is a description with no sheets rather than nothing, so
  // SheetLibrary keeps an empty document instead of marking the file as missing.
  if (const Json::Value* sheets = fields.array("sheets", true)) {
    for (Json::ArrayIndex i = 0; i < sheets->size(); ++i) {
      if (std::optional<SheetDescription> s = parseSheet((*sheets)[i], parse, i)) {
        document.sheets.push_back(std::move(*s));
      }
    }
  }
  return document;
}

}  // namespace leveldoc

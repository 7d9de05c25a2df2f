/*
 * Turns a parsed sheet description into live engine objects. create() hands the sheets one by one
 * to addSheet(), which loads the atlas, builds a sprite frame for each rectangle that fits it,
 * then resolves the animations' frame names against the frames just built. What cannot be built is
 * logged and left out, so the lookups at the end find finished pieces only and answer null for the
 * rest.
 */
#include "leveldoc/sheet_document.h"

#include "engine/log.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace leveldoc {

SheetDocument* SheetDocument::create(const SheetDocumentDescription& description) {
  auto* document = new SheetDocument(description.file);
  for (const SheetDescription& sheet : description.sheets) document->addSheet(sheet);
  document->autorelease();
  return document;
}

void SheetDocument::addSheet(const SheetDescription& description) {
  engine::Texture* texture = engine::TextureCache::sharedTextureCache()->addImage(description.image);
  if (texture == nullptr) {
    engine::log("%s: sheet '%s': image \"%s\" cannot be loaded; sheet skipped", file_.c_str(),
                description.name.c_str(), description.image.c_str());
    return;
  }
  Sheet sheet{description.name, engine::RefPtr<engine::Texture>(texture), {}};
  const int width = texture->pixelsWide();
  const int height = texture->pixelsHigh();
  // The far edges are exclusive, so a frame may touch the image border: in an atlas 256 pixels
  // wide, x 200 with w 56 gives 256 and passes, while w 57 gives 257 and is skipped. The near
  // edges need no test because the parser refuses negative positions.
  for (const FrameDescription& f : description.frames) {
    // The parser bounds every value by 65536, so these sums cannot overflow.
    if (f.x + f.w > width || f.y + f.h > height) {
      engine::log("%s: sheet '%s' frame '%s': rectangle %d,%d %dx%d lies outside the %dx%d image; "
                  "frame skipped",
                  file_.c_str(), description.name.c_str(), f.name.c_str(), f.x, f.y, f.w, f.h,
                  width, height);
      continue;
    }
    const engine::Rect rect(static_cast<float>(f.x), static_cast<float>(f.y),
                            static_cast<float>(f.w), static_cast<float>(f.h));
    const engine::Size original = f.originalSize.value_or(engine::Size(rect.size));
    engine::SpriteFrame* frame =
        engine::SpriteFrame::createWithTexture(texture, rect, false, f.offset, original);
    if (frame == nullptr) {
      engine::log("%s: sheet '%s' frame '%s': the engine refused the frame; frame skipped",
                  file_.c_str(), description.name.c_str(), f.name.c_str());
      continue;
    }
    sheet.frames[f.name] = frame;
    // The cache gets the bare frame name, without sheet or document, whereas frame() below
    // searches a single sheet.
    engine::SpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(frame, f.name);
  }
  for (const AnimationDescription& a : description.animations) {
    // The copied description keeps its full list of names, so animation.frames, not
    // description.frames, tells what can be shown.
    Animation animation{description.name, a, {}};
    for (const std::string& name : a.frames) {
      auto found = sheet.frames.find(name);
      // A name can pass the parser and still be absent here, when its rectangle did not fit the
      // image or the engine refused the frame.
      if (found == sheet.frames.end()) {
        engine::log("%s: animation '%s': frame '%s' was not built; left out", file_.c_str(),
                    a.name.c_str(), name.c_str());
        continue;
      }
      animation.frames.push_back(found->second);
    }
    if (animation.frames.empty()) {
      engine::log("%s: animation '%s': no frame left; animation skipped", file_.c_str(),
                  a.name.c_str());
      continue;
    }
    animations_[a.name] = std::move(animation);
  }
  // Stored last because the move empties the local sheet, whose frames the animation loop still
  // reads.
  sheets_[description.name] = std::move(sheet);
}

const SheetDocument::Sheet* SheetDocument::sheet(const std::string& name) const {
  auto found = sheets_.find(name);
  return found == sheets_.end() ? nullptr : &found->second;
}

engine::SpriteFrame* SheetDocument::frame(const std::string& sheetName,
                                          const std::string& frameName) const {
  const Sheet* s = sheet(sheetName);
  if (s == nullptr) return nullptr;
  auto found = s->frames.find(frameName);
  return found == s->frames.end() ? nullptr : found->second.get();
}

const SheetDocument::Animation* SheetDocument::animation(const std::string& name) const {
  auto found = animations_.find(name);
  return found == animations_.end() ? nullptr : &found->second;
}

// Names come out in the map's sorted order, not in document order.
std::vector<std::string> SheetDocument::sheetNames() const {
  std::vector<std::string> names;
  for (const auto& [name, sheet] : sheets_) names.push_back(name);
  return names;
}

}  // namespace leveldoc

// A sprite-sheet document built for the engine: each sheet's atlas texture, its sprite frames and
// the document's animations (docs/sprite-sheet-document.md).
//
// Building loads every sheet's image through the engine's TextureCache and registers every frame
// in the SpriteFrameCache under its frame name. A sheet whose image cannot be loaded and a frame
// whose rectangle does not lie inside its image are logged with the document's file name and
// left out; the rest of the document stays usable.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "leveldoc/sheet_description.h"

namespace leveldoc {

class SheetDocument : public engine::Ref {
 public:
  struct Sheet {
    std::string name;
    engine::RefPtr<engine::Texture> texture;
    std::map<std::string, engine::RefPtr<engine::SpriteFrame>> frames;
  };

  struct Animation {
    std::string sheet;  // the sheet whose frames it shows
    AnimationDescription description;
    std::vector<engine::RefPtr<engine::SpriteFrame>> frames;  // in playing order
  };

  // Never null: a document whose every sheet is broken is empty, not missing.
  static SheetDocument* create(const SheetDocumentDescription& description);

  const std::string& file() const { return file_; }
  // Null when the document has no such (usable) sheet, frame or animation. These do not log:
  // callers know what the lookup was for and say so.
  const Sheet* sheet(const std::string& name) const;
  engine::SpriteFrame* frame(const std::string& sheet, const std::string& frame) const;
  const Animation* animation(const std::string& name) const;
  std::vector<std::string> sheetNames() const;

 private:
  explicit SheetDocument(std::string file) : file_(std::move(file)) {}
  void addSheet(const SheetDescription& description);

  std::string file_;
  std::map<std::string, Sheet> sheets_;
  std::map<std::string, Animation> animations_;
};

}  // namespace leveldoc

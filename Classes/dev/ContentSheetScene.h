// A one-page look at the board's content for the desktop host (`lumigrid --scene content-sheet`):
// every tile set with its highlight and selection pictures, both UFO looks, every other picture of
// the board's sheet, the six backgrounds as thumbnails and one line of each bitmap font.
#pragma once

#include <string>

#include "engine/layer.h"

namespace engine {
class Scene;
class SpriteFrame;
}  // namespace engine

class ContentSheetScene : public engine::Layer {
 public:
  static engine::Scene* scene();
  static ContentSheetScene* create();
  bool init() override;

 private:
  // Adds the frame as a sprite centred at (x, y), scaled down to fit a box of `box` points.
  void addFrame(engine::SpriteFrame* frame, float x, float y, float box);
  void addTileSets(float top);
  void addBoardPictures(float top);
  void addBackgrounds(float y);
  void addFontLines(float top);
};

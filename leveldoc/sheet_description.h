// Plain descriptions of a sprite-sheet document (name.pshs), as parsed from JSON and before any
// texture is loaded. The format is described in docs/sprite-sheet-document.md.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace leveldoc {

// A rectangle of the atlas, in pixels from the image's top-left corner, y down.
struct FrameDescription {
  std::string name;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  engine::Vec2 offset{0, 0};                // pixels, y up
  std::optional<engine::Size> originalSize;  // pixels; none: w x h
};

struct AnimationDescription {
  std::string name;
  std::vector<std::string> frames;  // frame names of the same sheet, in playing order
  float delay = 0.1f;               // seconds per frame
  int loops = 1;                    // 0: forever
  bool restoreOriginalFrame = false;
};

struct SheetDescription {
  std::string name;
  std::string image;  // PNG file name
  std::vector<FrameDescription> frames;
  std::vector<AnimationDescription> animations;
};

struct SheetDocumentDescription {
  std::string file;  // the document's file name, for messages
  std::vector<SheetDescription> sheets;
};

}  // namespace leveldoc

// The dialogs of the board on tall screens (320 x 568 design). Their documents are laid out for
// 320 x 480, while the code places its own pieces (the top-ten rows, the level-over moves and
// pop-ups) with ZQUtil's conversions, which add the 44-point offset that centres the 480-point
// layout in the 568-point screen. centreDocument moves the document's sprites up by the same 44
// points, so both agree; on a 480-point design it changes nothing.
//
// What belongs at the top edge of the frame (the board's top panel and what it holds, the
// settings button and the settings panel that opens over it) goes up by twice that offset, so it
// stands as far from the top of a tall screen as from the top of a 480-point one.
#pragma once

#include <string>
#include <vector>

class ZQLayerLHPhysic;

class TallScreenLayout {
 public:
  // Moves every top-level sprite of `layer`'s document up by the tall-screen offset (sprites
  // inside other document sprites move with their parent). Call right after loading, before the
  // layer moves any sprite of its own.
  static void centreDocument(ZQLayerLHPhysic& layer);
  // Moves each named sprite of `layer`'s document from its 480-point place to the same distance
  // below the tall screen's top edge (up by twice the offset). Unknown names are logged.
  static void moveToTopEdge(ZQLayerLHPhysic& layer, const std::vector<std::string>& names);
};

// The dialogs of the board on tall screens (320 x 568 design). Their documents are laid out for
// 320 x 480, while the code places its own pieces (the top-ten rows, the level-over moves and
// pop-ups) with ZQUtil's conversions, which add the 44-point offset that centres the 480-point
// layout in the 568-point screen. centreDocument moves the document's sprites up by the same 44
// points, so both agree; on a 480-point design it changes nothing.
#pragma once

class ZQLayerLHPhysic;

class TallScreenLayout {
 public:
  // Moves every top-level sprite of `layer`'s document up by the tall-screen offset (sprites
  // inside other document sprites move with their parent). Call right after loading, before the
  // layer moves any sprite of its own.
  static void centreDocument(ZQLayerLHPhysic& layer);
};

// The pictures of the engine showcase, drawn by code into one small atlas (so the showcase needs
// no art files): a five-pointed star, a shaded disc, a ring and a rounded square, each 64 x 64
// pixels (32 points at the content scale factor 2), white so that tinting shows true colours.
#pragma once

#include <string>

namespace engine {
class Texture;
}

namespace host {

class ShowcaseArt {
 public:
  static constexpr const char* kStar = "showcase-star";
  static constexpr const char* kDisc = "showcase-disc";
  static constexpr const char* kRing = "showcase-ring";
  static constexpr const char* kSquare = "showcase-square";

  // Makes the atlas once, caches it under kTextureKey and registers the four frames in the
  // sprite-frame cache. Returns the atlas (owned by the texture cache).
  static engine::Texture* load();
  static constexpr const char* kTextureKey = "showcase-atlas";
};

}  // namespace host

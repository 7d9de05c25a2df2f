#include "screens/TallScreenLayout.h"

#include <string>
#include <vector>

#include "ZQFramework.x5/ZQLayerLHPhysic.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "leveldoc/level_loader.h"
#include "leveldoc/level_sprite.h"

void TallScreenLayout::centreDocument(ZQLayerLHPhysic& layer) {
  leveldoc::LevelLoader* loader = layer.levelLoader();
  if (!ZQUtilMgr->isAspectSixteenNine || loader == nullptr) return;
  std::vector<std::string> names;
  for (leveldoc::LevelSprite* sprite : loader->allSprites()) {
    if (leveldoc::LevelSprite::fromNode(sprite->getParent()) != nullptr) continue;
    names.push_back(sprite->uniqueName());
  }
  layer.moveUpLHSpritesForAspectSixteenNine(&names);
}

void TallScreenLayout::moveToTopEdge(ZQLayerLHPhysic& layer, const std::vector<std::string>& names) {
  // Once to centre the 480-point layout in the tall frame, once more to close the band the
  // centring leaves above it.
  layer.moveUpLHSpritesForAspectSixteenNine(&names);
  layer.moveUpLHSpritesForAspectSixteenNine(&names);
}

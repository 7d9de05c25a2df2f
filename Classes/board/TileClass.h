// One tile of the board: an ordinary star (TILE_TYPE_NORMAL) or a special tile, the UFO
// (TILE_TYPE_SPECIAL). The tile itself is a transparent container (frame "gp_tile1Selected")
// carrying three child pictures: mainSprite (what the player sees), highlightSprite (the shine
// flash) and selectedSprite (the selection ring). A UFO also drags a fairy-dust particle trail.
// In symbol mode a star's mainSprite carries one more picture, the shape of its colour
// ("gp_symbol<colour>"), so it shakes, fades and vanishes with the star; a UFO, whose shape is
// its own clue, has none.
//
// Ownership: a tile is owned by the sprite batch it is added to (GameParams::tileBatch); the grid
// (Blocks) only points at it, and a destroyed tile empties its own cell. The three pictures are
// children of the tile; the dust trail is a child of GameParams::boardLayer that the tile also
// holds and removes when it goes.
//
// Deletion has three paths, each reached once (isDeleting makes every later request a no-op):
//   effectDeleteDelay / effectDeleteDelayRandom -> effectDelete: a star bursts into coloured
//     sparks and vanishes 0.5 s later; a UFO (board cleared at level end) flies off on a curve;
//   effectDeleteUFODelay: a UFO shot down leaves its cell at once, flies around the screen for
//     2 s and explodes (exploseUFO).
#pragma once

#include <string>

#include "engine/color.h"
#include "engine/ref.h"
#include "leveldoc/level_sprite.h"

namespace engine {
class ParticleSystem;
class SpriteBatchNode;
}  // namespace engine
class GameParams;

// Stored in saved boards: the numbers are fixed.
enum TILE_TYPE {
  TILE_TYPE_NORMAL = 2,
  TILE_TYPE_SPECIAL = 3,
};

class TileClass : public leveldoc::LevelSprite {
 public:
  static constexpr int kTileTag = 14;
  static constexpr int kStarZ = 1;
  static constexpr int kSpecialZ = 2;
  static constexpr int kFlyingUFOZ = 4;
  static constexpr int kEffectZ = 98;
  static constexpr float kContainerScale = 0.9807692f;

  // A new tile, auto-released and added to GameParams::tileBatch (which then owns it); a special
  // tile always gets subType 4. Null, logged, when the tile's frame cannot be found.
  static TileClass* initWithType(TILE_TYPE type, int subType, int tileSet);
  // The same with a random colour 0 .. colorCount - 1.
  static TileClass* initWithRandomType(TILE_TYPE type, int tileSet);

  // Factories for document sprites of tag 14: a tile built from the description's picture and
  // looks, an ordinary star of subType 0 without child pictures (not added to the grid).
  static leveldoc::LevelSprite* spriteWithDictionary(const leveldoc::SpriteDescription& d);
  static leveldoc::LevelSprite* batchSpriteWithDictionary(const leveldoc::SpriteDescription& d,
                                                          engine::SpriteBatchNode* batch);

  // The particle colour of a cleared star of sprite colour 0..4 (others: white).
  static engine::Color3B particleColorForSpriteColor(int spriteColor);
  // Frame names of the pictures (the symbol's for stars only).
  std::string symbolFrameName() const;
  std::string mainFrameName() const;
  std::string highlightFrameName() const;
  std::string selectedFrameName() const;

  ~TileClass() override;
  // Leaving the scene with clean-up also removes the dust trail.
  void cleanup() override;

  // --- Looks ----------------------------------------------------------------------------------
  // Shows or hides the symbol of a star (made on first use); a UFO keeps none. New tiles follow
  // the profile's symbolMode.
  void showSymbol(bool show);
  void makeSelected();
  void makeDeSelected();
  // Stars only: the highlight shows for 0.1 s after `delay` seconds.
  void shineEffectDelay(float delay);
  // Stars only: mainSprite jitters by up to a point around the tile's centre until stopShaking.
  void startShaking();
  void shakes();
  void stopShaking();
  // Applied to mainSprite when there is one, so the container stays transparent. The
  // container's own opacity (getOpacity, what it is drawn with) stays 0: its frame is a
  // selection ring that must never show behind a UFO or a deleted star.
  void setOpacity(uint8_t opacity) override;

  // --- Deletion -------------------------------------------------------------------------------
  void effectDeleteDelay(float delay);
  void effectDeleteDelayRandom();
  void effectDeleteUFODelay(float delay);
  void effectDelete();
  void exploseUFO();
  // Removes the tile (and its dust trail) from the scene with clean-up.
  void deleteTile();

  // Clears the mainSprite reference.
  virtual void ownPlayerSpriteInit();

  // --- State (public: the board's rules read and set them) ------------------------------------
  GameParams* params = nullptr;  // the singleton, which outlives every tile
  TILE_TYPE tileType = TILE_TYPE_NORMAL;
  int subType = 0;
  int tileSet = 1;
  bool isMoving = true;
  bool isSelected = false;
  bool isShaking = false;
  int matchMark = -1;
  bool isDeleting = false;
  // Children of this tile (owned by it through the node tree); null when not made.
  leveldoc::LevelSprite* mainSprite = nullptr;
  leveldoc::LevelSprite* highlightSprite = nullptr;
  leveldoc::LevelSprite* selectedSprite = nullptr;
  leveldoc::LevelSprite* symbolSprite = nullptr;  // a child of mainSprite, or null
  // Held while it runs; null for stars.
  engine::RefPtr<engine::ParticleSystem> specialParticle;

  bool isSpecial() const { return tileType == TILE_TYPE_SPECIAL; }

 private:
  TileClass() = default;
  bool initTile(TILE_TYPE type, int subType, int tileSet);
  void setupSprite();
  leveldoc::LevelSprite* makePicture(const std::string& frame, bool visible);
  void specialEffect();
  void removeSpecialParticle();
  void leaveGrid();
  engine::Vec2 centre() const;
  // A self-removing burst of `file` at the tile's position in the particle batch.
  engine::ParticleSystem* addBurst(const std::string& file);

  int ufoLook_ = 0;  // which of the two UFO pictures, drawn at creation
};

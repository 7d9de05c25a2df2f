// The per-level rules (board size and placement, tile set, colour order, rising speed, UFO
// scoring and target, boss flag) and the board scene's context that tiles need while they make
// their pictures and effects. One instance per process (sharedManager()).
#pragma once

#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {
class Node;
class SpriteBatchNode;
class ParticleBatchNode;
}  // namespace engine
namespace leveldoc {
class LevelLoader;
}
class Blocks;

class GameParams : public engine::Ref {
 public:
  static constexpr int kColorSlots = 5;

  static GameParams* sharedManager();
  ~GameParams() override;
  virtual bool init();

  // Clears the board context references; called when the board scene is made and destroyed.
  void initGameBoard();
  // Sets every level-dependent field from the level number and draws a new colour order.
  void setGameLevel(int level);
  // The sprite colour shown for a tile's subType on this level.
  int tileColor(int subType) const;
  // The colour order as the profile keeps it with a saved board: one digit a slot ("30214").
  std::string colorOrderText() const;
  // Takes a kept colour order back (a continued level shows its stars as they were); a text that
  // is not an order of the kColorSlots slots is logged and the drawn order stays.
  bool restoreColorOrder(const std::string& text);

  int gameLevel = 0;
  int levelType = 0;
  int bossIndex = 0;
  int boardRows = 0;
  int boardCols = 0;
  float boardOriginX = 0.0f;
  float boardOriginY = 0.0f;
  engine::Vec2 boardOrigin;
  float tileSize = 0.0f;
  float tileHalfSize = 0.0f;
  int colorCount = 0;
  int tileSet = 0;
  float dropTimePerRow = 0.0f;
  float tileDelayStep = 0.0f;
  float rowSpeed = 0.0f;
  int specialTileScore = 0;
  int specialTileTarget = 0;
  std::vector<int> colorOrder;

  // Board context: not owned; set by the board scene, which outlives every user of them.
  leveldoc::LevelLoader* levelLoader = nullptr;
  Blocks* blocks = nullptr;
  engine::SpriteBatchNode* tileBatch = nullptr;
  engine::ParticleBatchNode* particleBatch = nullptr;
  engine::Node* boardLayer = nullptr;

 private:
  GameParams() = default;
};

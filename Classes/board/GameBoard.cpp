// Creation and destruction of the board scene, its board context and grid, and the mapping
// between cells and positions.
#include "board/GameBoard.h"

#include "ZQFramework.x5/ZQKeyTouch.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "board/Blocks.h"
#include "board/GameParams.h"
#include "board/NewRow.h"
#include "board/TileClass.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/particle_batch_node.h"
#include "engine/scene.h"
#include "leveldoc/level_loader.h"
#include "profile/Player.h"
#include "screens/Tutorial.h"

namespace {

constexpr const char* kDocument = "gp";
constexpr const char* kMainLayer = "MAIN_LAYER";
constexpr const char* kTileBatch = "gp";
constexpr const char* kParticleTexture = "star.png";
constexpr const char* kSaveNotification = "kGBSaveGameStateNotification";

}  // namespace

GameBoard* GameBoard::create() {
  return engine::initialized(new GameBoard());
}

engine::Scene* GameBoard::scene() {
  return engine::Scene::createWith(GameBoard::create());
}

// The steps depend on each other: loadLevel comes before setupBoardContext, which takes the loader
// and the tile batch from the loaded document, and player and params are set before both are used
// there. Only a failing base layer makes this return false; a missing tile batch, particle batch
// or tutorial does not stop the board.
bool GameBoard::init() {
  if (!LayerNoAd::init()) return false;
  player = Player::sharedPlayer();
  params = GameParams::sharedManager();
  params->initGameBoard();
  loadLevel(kDocument);
  isBoardActive = true;
  isSettingsOpen = false;
  speedBonusLevel = 1;
  setupBoardContext();
  addTutorial();
  fsm = FSM::create();
  // The game flow (GameBoardFlow*.cpp): background and HUD set-up, then the state table.
  setupBackground();
  setupFSM();
  return true;
}

void GameBoard::addTutorial() {
  tutorial = Tutorial::create();
  if (!tutorial) {
    engine::log("GameBoard: the tutorial could not be made; the game goes on without it");
    return;
  }
  addChild(tutorial, Tutorial::kZOrder);
  tutorialReceiver = tutorial;
}

// Ties the tile tag to TileClass with two factories, one for single sprites and one for sprites in
// a batch. Without a loader nothing is registered.
void GameBoard::lhStep2RegisterCustomSpriteClass() {
  LayerNoAd::lhStep2RegisterCustomSpriteClass();
  if (leveldoc::LevelLoader* loader = levelLoader()) {
    loader->registerSpriteFactories(kTileTag, &TileClass::spriteWithDictionary,
                                    &TileClass::batchSpriteWithDictionary);
  }
}

// Removes the observers that onExit also removes, then drops the board's own parts. params holds
// plain pointers, so its grid pointer is cleared before the grid is released.
GameBoard::~GameBoard() {
  unscheduleAllSelectors();
  engine::NotificationCenter::sharedNotificationCenter()->removeObserver(this, kSaveNotification);
  engine::NotificationCenter::sharedNotificationCenter()->removeObserver(
      this, Player::kSymbolModeChangedNotification);
  newRow.reset();
  fsm.reset();
  // Another board may already have taken the shared context (a scene replaced by a new board):
  // only clear what is still ours.
  if (params && params->blocks == blocks.get()) params->blocks = nullptr;
  blocks.reset();
  // The same ownership test for the context as a whole: a newer board has already entered itself
  // as boardLayer in setupBoardContext, and a reset here would wipe the state it is using.
  if (params && params->boardLayer == this) params->initGameBoard();
}

// Adds the observers on each entry and onExit takes them off, so leaving and entering again does
// not register them twice. The game resumes only after the base layer has entered.
void GameBoard::onEnter() {
  engine::NotificationCenter* centre = engine::NotificationCenter::sharedNotificationCenter();
  centre->addObserver(this, callfuncO_selector(GameBoard::saveGameState), kSaveNotification,
                      nullptr);
  centre->addObserver(this, callfuncO_selector(GameBoard::symbolModeChanged),
                      Player::kSymbolModeChangedNotification, nullptr);
  LayerNoAd::onEnter();
  gameWillResume();
}

void GameBoard::onExit() {
  engine::NotificationCenter* centre = engine::NotificationCenter::sharedNotificationCenter();
  centre->removeObserver(this, kSaveNotification);
  centre->removeObserver(this, Player::kSymbolModeChangedNotification);
  if (keyWatcher) keyWatcher->stop();
  // The level layer lets its loader go when it leaves the scene; tiles must not use it after.
  if (params && params->levelLoader == levelLoader()) params->levelLoader = nullptr;
  // Comes last because the comparison above still needs levelLoader() to return the loader that
  // params points at.
  LayerNoAd::onExit();
}

void GameBoard::setupBoardContext() {
  leveldoc::LevelLoader* loader = levelLoader();
  params->levelLoader = loader;
  params->tileBatch = loader ? loader->batchWithUniqueName(kTileBatch) : nullptr;
  if (!params->tileBatch) {
    engine::log("GameBoard: the document \"%s\" has no batch \"%s\" in \"%s\"; tiles are not shown",
                kDocument, kTileBatch, kMainLayer);
  }
  engine::ParticleBatchNode* particles =
      engine::ParticleBatchNode::create(kParticleTexture, kParticleCapacity);
  if (particles) {
    // _ZQPBNccp divides positions by this same factor, so the two must change together.
    particles->setScale(ZQUtilMgr->_ZQParticleScale(1));
    addChild(particles, kEffectZ);
  }
  // When creation failed this stores null, so no batch of an earlier board stays in the shared
  // context.
  params->particleBatch = particles;
  params->boardLayer = this;
  params->setGameLevel(player->gameLevel);
  bindHudWidgets();
  // adopt takes over the reference that alloc hands out, so the pointer is the only owner to
  // release it.
  newRow = engine::RefPtr<NewRow>::adopt(NewRow::alloc());
  newRow->init();
}

// Replaces the grid with an empty one. The shared pointer is cleared first, because assigning
// blocks releases the old grid and params would point at freed memory until the last line.
void GameBoard::resetGrid() {
  if (params->blocks == blocks.get()) params->blocks = nullptr;
  blocks = engine::RefPtr<Blocks>::adopt(Blocks::alloc());
  blocks->initWithCols(params->boardCols, params->boardRows);
  params->blocks = blocks.get();
}

// Before the first resetGrid there is no grid, and every cell reads as empty.
TileClass* GameBoard::tileAt(int x, int y) const {
  return blocks ? blocks->getBlockAtXY(x, y) : nullptr;
}

// Gives the centre of a cell. Rows count down from the top while y grows upward, so the row is
// flipped: with 13 rows, row 12 lies 0 tiles above the board origin and row 0 lies 12 above. Only
// the origin is converted as a point; the way from it to the cell is a distance, so the offset is
// added once.
engine::Vec2 GameBoard::positionOfTileAtXY(int x, int y) const {
  ZQUtil* util = ZQUtilMgr;
  const float size = params->tileSize;
  const float half = params->tileHalfSize;
  return util->_ZQdistWH(static_cast<float>(x) * size + half,
                         static_cast<float>(params->boardRows - y - 1) * size + half) +
         util->_ZQccp(params->boardOriginX, params->boardOriginY);
}

engine::Vec2 GameBoard::getTileIndexAtPosition(engine::Vec2 point) const {
  const engine::Vec2 design = ZQUtilMgr->_convertToDesignResolution(point);
  const float size = params->tileSize;
  // The tile size is a divisor below; without a usable one the answer is the same (-1, -1) as for
  // a point off the board.
  if (size <= 0) return engine::Vec2(-1, -1);
  // Both truncate toward zero, so the row is taken from the whole expression.
  const int column = static_cast<int>((design.x - params->boardOriginX) / size);
  // With 13 rows, a point 2.25 tiles above the origin gives 13 - 2.25 = 10.75, so row 10.
  // Truncating the quotient first would give 13 - 2 = 11, one row too low.
  const int row = static_cast<int>(static_cast<float>(params->boardRows) -
                                   (design.y - params->boardOriginY) / size);
  if (column < 0 || column >= params->boardCols || row < 0 || row >= params->boardRows) {
    return engine::Vec2(-1, -1);
  }
  return engine::Vec2(static_cast<float>(column), static_cast<float>(row));
}

bool GameBoard::isInProgress() const { return fsm && fsm->isStateActive(kInProgressState); }

// Without a state machine the request is dropped silently, just as isInProgress then answers
// false.
void GameBoard::changeState(const char* name) {
  if (fsm) fsm->changeState(name);
}

/*
 * Builds a board tile as a container sprite whose child pictures carry its look, and plays its
 * effects up to its removal. Creation settles type and colour, makes the pictures and puts the
 * tile in the board's batch; all of this reads the GameParams context, so the level and board must
 * be set up first. The two delayed deletions share isDeleting, take the tile out of the grid, run
 * an animation and end in deleteTile. A UFO's dust is a separate node on the board layer, so it
 * has to be removed along with the tile.
 */
#include "board/TileClass.h"

#include <iterator>

#include "ZQFramework.x5/ZQFollowNode.h"
#include "ZQFramework.x5/ZQMath.h"
#include "ZQFramework.x5/ZQMusicBox.h"
#include "ZQFramework.x5/ZQString.h"
#include "ZQFramework.x5/ZQUtil.h"
#include "board/Blocks.h"
#include "board/GameParams.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/particle_batch_node.h"
#include "engine/particle_system.h"
#include "engine/sprite_batch_node.h"
#include "leveldoc/level_loader.h"
#include "profile/Player.h"

namespace {

constexpr const char* kDocument = "gp.pshs";
constexpr const char* kSheet = "gp";
constexpr const char* kContainerFrame = "gp_tile1Selected";
constexpr float kShineSeconds = 0.1f;
constexpr float kShakeStepSeconds = 0.1f;
constexpr float kShakeAmplitude = 1.0f;
constexpr float kStarVanishSeconds = 0.5f;
constexpr float kUFORockSeconds = 0.5f;
constexpr float kUFORockDegrees = 10.0f;
constexpr float kShotUFOFlightSeconds = 2.0f;
constexpr float kShotUFOScale = 2.5f;
constexpr float kShotUFOSpin = 500.0f;
constexpr float kClearedUFOScale = 1.7f;

// Sprite colour -> the colour of the sparks a cleared star bursts into.
constexpr engine::Color3B kParticleColors[] = {
    {255, 221, 10}, {13, 221, 7}, {0, 215, 252}, {255, 0, 0}, {222, 0, 231}};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

TileClass* TileClass::initWithType(TILE_TYPE type, int subType, int tileSet) {
  auto* tile = new TileClass();
  if (!tile->initTile(type, subType, tileSet)) {
    tile->release();
    return nullptr;
  }
  // From here the tile batch's child list keeps the tile alive. Without a batch, a caller that
  // wants to keep the tile must retain it before the pool is drained.
  tile->autorelease();
  GameParams* params = tile->params;
  if (params->tileBatch) {
    params->tileBatch->addChild(tile, tile->isSpecial() ? kSpecialZ : kStarZ);
  } else {
    engine::log("TileClass: no tile batch on the board; the tile is not shown");
  }
  // The dust trail follows the tile, so it starts once the tile is in the scene.
  if (tile->isSpecial()) tile->specialEffect();
  return tile;
}

TileClass* TileClass::initWithRandomType(TILE_TYPE type, int tileSet) {
  const int colorCount = GameParams::sharedManager()->colorCount;
  // The draw is made for a UFO as well, although initTile then replaces the colour, so a UFO also
  // advances the random sequence.
  return initWithType(type, ZQMath::RandomIntStartAtendAt(0, colorCount - 1), tileSet);
}

bool TileClass::initTile(TILE_TYPE type, int newSubType, int newTileSet) {
  params = GameParams::sharedManager();
  if (type != TILE_TYPE_NORMAL && type != TILE_TYPE_SPECIAL) {
    engine::log("TileClass: tile type %d is neither a star (2) nor a special tile (3); made a star",
                static_cast<int>(type));
    type = TILE_TYPE_NORMAL;
  }
  tileType = type;
  // A UFO gets the number just past the colours drawn by initWithRandomType: with 4 colours those
  // are 0 to 3 and the UFO is 4, so it does not match any of them.
  subType = isSpecial() ? params->colorCount : newSubType;
  tileSet = newTileSet;
  // Has to be drawn before setupSprite, because the main picture's name contains it.
  if (isSpecial()) ufoLook_ = ZQMath::RandomIntStartAtendAt(0, 1);
  if (!initWithSheetFrame(kContainerFrame, kSheet, kDocument)) return false;
  setTag(kTileTag);
  // Must stay ahead of setupSprite. While there is no main picture, setOpacity acts on the
  // container itself, so this hides the container's own frame for good; later calls reach only the
  // main picture and its symbol. Opacity does not cascade, so the children still show.
  setOpacity(0);
  setScale(kContainerScale);
  setupSprite();
  return true;
}

leveldoc::LevelSprite* TileClass::spriteWithDictionary(const leveldoc::SpriteDescription& d) {
  auto* tile = new TileClass();
  // This path does not go through initTile, so the fields that the other methods rely on are
  // filled in here.
  tile->params = GameParams::sharedManager();
  tile->tileSet = tile->params->tileSet;
  tile->initWithDescription(d);
  tile->autorelease();
  return tile;
}

leveldoc::LevelSprite* TileClass::batchSpriteWithDictionary(const leveldoc::SpriteDescription& d,
                                                            engine::SpriteBatchNode* /*batch*/) {
  return spriteWithDictionary(d);
}

TileClass::~TileClass() {
  // The grid only points at tiles: never let a cell outlive its tile.
  if (params && params->blocks) params->blocks->removeBlock(this);
}

// The dust is a child of the board layer, not of the tile, so removing the tile would otherwise
// leave it behind.
void TileClass::cleanup() {
  removeSpecialParticle();
  leveldoc::LevelSprite::cleanup();
}

// ---------------------------------------------------------------------------------------------
// Pictures

engine::Color3B TileClass::particleColorForSpriteColor(int spriteColor) {
  // Guards the table lookup: a colour outside 0 to 4 gives white sparks.
  if (spriteColor < 0 || spriteColor >= static_cast<int>(std::size(kParticleColors))) {
    return engine::Color3B{255, 255, 255};
  }
  return kParticleColors[spriteColor];
}

// Tile set 2 with sprite colour 3 gives "gp_tile2-3". A UFO ignores both and uses its drawn look,
// "gp_tile0-0" or "gp_tile0-1".
std::string TileClass::mainFrameName() const {
  if (isSpecial()) return ZQString::stringWithFormat("gp_tile0-%01d", ufoLook_);
  return ZQString::stringWithFormat("gp_tile%01d-%01d", tileSet, params->tileColor(subType));
}

std::string TileClass::highlightFrameName() const {
  if (isSpecial()) return "gp_tile0Selected";
  return ZQString::stringWithFormat("gp_tile%01d-%01dHighlight", tileSet,
                                    params->tileColor(subType));
}

std::string TileClass::symbolFrameName() const {
  return ZQString::stringWithFormat("gp_symbol%01d", params->tileColor(subType));
}

std::string TileClass::selectedFrameName() const {
  return ZQString::stringWithFormat("gp_tile%01dSelected", tileSet);
}

engine::Vec2 TileClass::centre() const {
  return engine::Vec2(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
}

leveldoc::LevelSprite* TileClass::makePicture(const std::string& frame, bool visible) {
  leveldoc::LevelSprite* picture = nullptr;
  if (params->levelLoader) {
    // The loader is handed this tile as the parent, so addChild is called only in the other
    // branch.
    picture = params->levelLoader->createSpriteWithName(frame, kSheet, kDocument, this);
  } else {
    picture = leveldoc::LevelSprite::createWithSheetFrame(frame, kSheet, kDocument);
    if (picture) addChild(picture);
  }
  if (!picture) {
    engine::log("TileClass: picture \"%s\" is missing", frame.c_str());
    return nullptr;
  }
  picture->setPosition(centre());
  picture->setVisible(visible);
  return picture;
}

void TileClass::setupSprite() {
  mainSprite = makePicture(mainFrameName(), true);
  highlightSprite = makePicture(highlightFrameName(), false);
  selectedSprite = makePicture(selectedFrameName(), false);
  // Comes last because showSymbol does nothing until the main picture exists.
  if (Player::sharedPlayer()->symbolMode) showSymbol(true);
}

// The symbol is made the first time it is shown and afterwards only switched on and off. Hiding
// one that was never made creates nothing.
void TileClass::showSymbol(bool show) {
  if (isSpecial() || mainSprite == nullptr) return;
  if (symbolSprite == nullptr) {
    if (!show) return;
    symbolSprite = leveldoc::LevelSprite::createWithSheetFrame(symbolFrameName(), kSheet, kDocument);
    if (symbolSprite == nullptr) {
      engine::log("TileClass: picture \"%s\" is missing", symbolFrameName().c_str());
      return;
    }
    // The symbol hangs under the main picture, so it shakes with it, and its position is measured
    // in that picture's size, not the container's.
    const engine::Size size = mainSprite->getContentSize();
    symbolSprite->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    // A star may be half faded in at this moment; without copying the opacity the symbol would
    // stand out until the next setOpacity.
    symbolSprite->setOpacity(mainSprite->getOpacity());
    mainSprite->addChild(symbolSprite);
  }
  symbolSprite->setVisible(show);
}

void TileClass::specialEffect() {
  if (mainSprite) {
    // Swings between -10 and 10 degrees, one full swing a second. It runs on the main picture, so
    // stopping the tile's own actions does not end it.
    auto* rock = engine::Sequence::create(engine::RotateTo::create(kUFORockSeconds, -kUFORockDegrees),
                                          engine::RotateTo::create(kUFORockSeconds, kUFORockDegrees),
                                          nullptr);
    mainSprite->runAction(engine::RepeatForever::create(rock));
  }
  if (!params->boardLayer) {
    engine::log("TileClass: no board layer for the UFO's fairy dust");
    return;
  }
  engine::ParticleSystem* dust = engine::ParticleSystem::create("fairyDust.plist");
  if (!dust) return;
  dust->setScale(ZQUtilMgr->_ZQParticleScale(1));
  dust->setPosition(getPosition());
  params->boardLayer->addChild(dust, kEffectZ);
  // The dust follows by an action of its own, so it keeps up with the tile however the tile is
  // moved.
  dust->runAction(ZQFollowNode::actionWithTarget(this));
  specialParticle = dust;
}

void TileClass::removeSpecialParticle() {
  if (!specialParticle) return;
  // The member is emptied before the node is removed, so a nested call finds nothing to do, while
  // the local reference keeps the dust alive to the end of the method.
  engine::RefPtr<engine::ParticleSystem> dust = std::move(specialParticle);
  dust->stopSystem();
  dust->removeFromParentAndCleanup(true);
}

void TileClass::setOpacity(uint8_t opacity) {
  if (mainSprite) {
    mainSprite->setOpacity(opacity);
    if (symbolSprite) symbolSprite->setOpacity(opacity);  // opacity does not cascade
  } else {
    leveldoc::LevelSprite::setOpacity(opacity);
  }
}

// Only forgets the pointers; no child is removed here. Afterwards setOpacity acts on the container
// itself and showSymbol does nothing.
void TileClass::ownPlayerSpriteInit() {
  mainSprite = nullptr;
  symbolSprite = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Looks

void TileClass::makeSelected() {
  if (isSelected) return;
  isSelected = true;
  if (selectedSprite) selectedSprite->setVisible(true);
}

void TileClass::makeDeSelected() {
  if (!isSelected) return;
  isSelected = false;
  if (selectedSprite) selectedSprite->setVisible(false);
}

void TileClass::shineEffectDelay(float delay) {
  if (isSpecial() || !highlightSprite) return;
  // The highlight is visible for 0.1 s after the delay and hides itself again, so no later call is
  // needed.
  highlightSprite->runAction(engine::Sequence::create(
      engine::DelayTime::create(delay), engine::Show::create(),
      engine::DelayTime::create(kShineSeconds), engine::Hide::create(), nullptr));
}

void TileClass::startShaking() {
  if (isShaking || isSpecial()) return;
  isShaking = true;
  shakes();
}

// Each step ends by calling this method again, which keeps the shaking going until isShaking is
// false. Targets are measured from the centre, not from the last position, so the picture stays
// within 1 unit of it on each axis and does not drift.
void TileClass::shakes() {
  if (!isShaking || !mainSprite) return;
  const float dx = ZQMath::RandomFloatStartAtendAt(-kShakeAmplitude, kShakeAmplitude);
  const float dy = ZQMath::RandomFloatStartAtendAt(-kShakeAmplitude, kShakeAmplitude);
  mainSprite->runAction(engine::Sequence::create(
      engine::MoveTo::create(kShakeStepSeconds, centre() + engine::Vec2(dx, dy)),
      engine::CallFunc::create(this, callfunc_selector(TileClass::shakes)), nullptr));
}

void TileClass::stopShaking() {
  if (!isShaking) return;
  isShaking = false;
  if (mainSprite) {
    // Stops everything on the main picture. A UFO's rocking is not affected, since startShaking
    // turns UFOs away.
    mainSprite->stopAllActions();
    mainSprite->setPosition(centre());
  }
}

// ---------------------------------------------------------------------------------------------
// Deletion

void TileClass::effectDeleteDelay(float delay) {
  // The first deletion request wins, including one made through effectDeleteUFODelay; a repeat
  // would start a second animation and a second removal.
  if (isDeleting) return;
  isDeleting = true;
  // Set at once, although the tile stays in the grid until the delay is over and effectDelete
  // runs.
  isMoving = true;
  if (delay <= 0) {
    effectDelete();
    return;
  }
  runAction(engine::Sequence::create(
      engine::DelayTime::create(delay),
      engine::CallFunc::create(this, callfunc_selector(TileClass::effectDelete)), nullptr));
}

void TileClass::effectDeleteDelayRandom() {
  effectDeleteDelay(ZQMath::RandomFloatStartAtendAt(0, 2));
}

void TileClass::leaveGrid() {
  if (params->blocks) params->blocks->removeBlock(this);
}

// The burst is added to the board's particle batch, not to the tile, so it can play on after the
// tile is gone. It removes itself when finished; the returned pointer is only for adjusting it
// right away, and may be null.
engine::ParticleSystem* TileClass::addBurst(const std::string& file) {
  if (!params->particleBatch) {
    engine::log("TileClass: no particle batch on the board for \"%s\"", file.c_str());
    return nullptr;
  }
  engine::ParticleSystem* burst = engine::ParticleSystem::create(file);
  if (!burst) return nullptr;
  ZQUtil* util = ZQUtilMgr;
  burst->setScale(util->_ZQParticleScale(1));
  burst->setPosition(util->_ZQPBNccp(getPosition()));
  burst->setAutoRemoveOnFinish(true);
  params->particleBatch->addChild(burst, kEffectZ);
  return burst;
}

void TileClass::effectDelete() {
  isMoving = true;
  // Ends any movement still running, so that it cannot pull against the animation started below.
  stopAllActions();
  // The cell is given up before the animation, so the board does not have to wait for the picture
  // to vanish.
  leaveGrid();
  if (!isSpecial()) {
    if (engine::ParticleSystem* sparks = addBurst("tileDestory.plist")) {
      const engine::Color3B c = particleColorForSpriteColor(params->tileColor(subType));
      // Start and end share the colour and differ only in alpha, so the sparks fade out without
      // changing hue.
      sparks->setStartColor(engine::toColor4F(c, 1.0f));
      sparks->setEndColor(engine::toColor4F(c, 0.0f));
    }
    // The star disappears at once, but the tile itself stays for another 0.5 s before it is
    // removed.
    if (mainSprite) mainSprite->setVisible(false);
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kStarVanishSeconds),
        engine::CallFunc::create(this, callfunc_selector(TileClass::deleteTile)), nullptr));
    return;
  }
  // A UFO left on the board when the level ends drops away over the bottom of the screen.
  removeSpecialParticle();
  const engine::Size screen = ZQUtilMgr->screenSize;
  const engine::Vec2 p = getPosition();
  // One factor is used for both sideways offsets, so the curve bends and ends on the same side:
  // left when negative, right when positive.
  const float s = ZQMath::RandomFloatStartAtendAt(-1, 1);
  // Scales with the board: 13 rows at 0.1 s a row would give 0.4 * 13 * 0.1 = 0.52 s.
  const float seconds = 0.4f * static_cast<float>(params->boardRows) * params->dropTimePerRow;
  engine::BezierConfig curve;
  // With the first control point on the start, the path sets off towards the second one, which is
  // level with the tile or above it, before falling to the end point a board's height below.
  curve.controlPoint1 = p;
  curve.controlPoint2 =
      engine::Vec2(p.x + s * ZQMath::RandomFloatStartAtendAt(0, screen.width),
                   p.y + ZQMath::RandomFloatStartAtendAt(0, screen.height));
  curve.endPosition =
      engine::Vec2(p.x + s * ZQMath::RandomFloatStartAtendAt(screen.width, screen.height),
                   p.y - static_cast<float>(params->boardRows) * params->tileSize);
  const float spin = ZQMath::RandomFloatStartAtendAt(-180, 180);
  runAction(engine::Sequence::create(
      engine::Spawn::create(engine::BezierTo::create(seconds, curve),
                            engine::ScaleBy::create(seconds, kClearedUFOScale),
                            engine::RotateBy::create(seconds, spin), nullptr),
      engine::Hide::create(),
      engine::CallFunc::create(this, callfunc_selector(TileClass::deleteTile)), nullptr));
}

void TileClass::effectDeleteUFODelay(float delay) {
  if (isDeleting) return;
  isDeleting = true;
  // Unlike effectDeleteDelay, this frees the cell before the delay, so the board can use it while
  // the UFO is still waiting to fly.
  leaveGrid();
  stopAllActions();
  // The rocking runs on the main picture and would otherwise go on under the flight's own spin.
  if (mainSprite) mainSprite->stopAllActions();
  removeSpecialParticle();
  if (getParent()) getParent()->reorderChild(this, kFlyingUFOZ);

  const engine::Size screen = ZQUtilMgr->screenSize;
  auto randomPoint = [&screen] {
    // Separate statements fix the order, x before y; as constructor arguments the two draws could
    // happen in either order and a seeded run might differ.
    const float x = ZQMath::RandomFloatStartAtendAt(0, screen.width);
    const float y = ZQMath::RandomFloatStartAtendAt(0, screen.height);
    return engine::Vec2(x, y);
  };
  engine::BezierConfig curve;
  curve.endPosition = randomPoint();
  curve.controlPoint1 = randomPoint();
  curve.controlPoint2 = randomPoint();
  // Flight, growth and spin run together for 2 s, so with a delay of 0.5 the UFO explodes 2.5 s
  // after the call.
  runAction(engine::Sequence::create(
      engine::DelayTime::create(delay),
      engine::Spawn::create(engine::BezierTo::create(kShotUFOFlightSeconds, curve),
                            engine::ScaleBy::create(kShotUFOFlightSeconds, kShotUFOScale),
                            engine::RotateBy::create(kShotUFOFlightSeconds, kShotUFOSpin), nullptr),
      engine::CallFunc::create(this, callfunc_selector(TileClass::exploseUFO)), nullptr));
}

void TileClass::exploseUFO() {
  ZQMusicBox::sharedEngine()->playEffect("ufoBomb8.mp3");
  // Must come before deleteTile, because the burst is placed at the tile's position.
  addBurst("ufoDestory.plist");
  deleteTile();
}

// The common end of the deletion animations. Removal drops the parent's reference, which may be
// the last one, so nothing may use the tile after this call.
void TileClass::deleteTile() {
  removeSpecialParticle();
  removeFromParentAndCleanup(true);
}

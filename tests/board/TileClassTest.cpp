// Tiles and the grid on a running board: kinds, pictures and draw order, selection, shine and
// shaking, the three deletion paths and what each leaves on screen, and the cell geometry.
#include "BoardFixture.h"

#include <cmath>

#include <set>
#include <string>

#include "engine/notification_center.h"
#include "engine/particle_batch_node.h"
#include "engine/particle_system.h"
#include "engine/sprite_batch_node.h"

namespace {

std::vector<engine::ParticleSystem*> particles(engine::Node* parent) {
  std::vector<engine::ParticleSystem*> found;
  if (!parent) return found;
  for (engine::Node* child : parent->getChildren()) {
    if (auto* system = dynamic_cast<engine::ParticleSystem*>(child)) found.push_back(system);
  }
  return found;
}

}  // namespace

TEST_F(BoardTest, CellCentresAndTouchesMapLikeTheBoardIsDrawn) {
  EXPECT_EQ(board->positionOfTileAtXY(0, 12), design(17, 100));
  EXPECT_EQ(board->positionOfTileAtXY(11, 0), design(303, 412));
  EXPECT_EQ(board->positionOfTileAtXY(3, 13), design(95, 74));  // one row below the board

  struct Case {
    float x, y;
    int column, row;
  };
  const Case cases[] = {
      {17, 100, 0, 12},  {303, 412, 11, 0}, {3, 200, 0, 8},     // truncation keeps column 0
      {17, 86, -1, -1},  {17, 440, 0, 0},   {315, 200, 11, 8},  // up to a cell above: row 0
      {316, 200, -1, -1}, {-23, 200, -1, -1}, {17, 466, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(board->getTileIndexAtPosition(design(c.x, c.y)),
              engine::Vec2(static_cast<float>(c.column), static_cast<float>(c.row)))
        << c.x << ", " << c.y;
  }
}

TEST_F(BoardTest, StarsAndUFOsHaveTheirPicturesAndDrawOrder) {
  TileClass* star = TileClass::initWithType(TILE_TYPE_NORMAL, 2, 3);
  TileClass* ufo = TileClass::initWithType(TILE_TYPE_SPECIAL, 1, 3);
  ASSERT_NE(star, nullptr);
  ASSERT_NE(ufo, nullptr);
  EXPECT_EQ(ufo->subType, 4);  // whatever the second argument says
  EXPECT_EQ(star->subType, 2);
  for (TileClass* tile : {star, ufo}) {
    EXPECT_EQ(tile->getParent(), params->tileBatch);
    EXPECT_EQ(tile->getTag(), 14);
    EXPECT_TRUE(tile->isMoving);
    EXPECT_EQ(tile->matchMark, -1);
    EXPECT_FLOAT_EQ(tile->getScale(), 0.9807692f);
    EXPECT_EQ(tile->frameName(), "gp_tile1Selected");
    ASSERT_NE(tile->mainSprite, nullptr);
    EXPECT_TRUE(tile->mainSprite->isVisible());
    EXPECT_FALSE(tile->highlightSprite->isVisible());
    EXPECT_FALSE(tile->selectedSprite->isVisible());
    EXPECT_EQ(tile->mainSprite->getPosition(), engine::Vec2(13, 13));
  }
  EXPECT_EQ(star->getZOrder(), 1);
  EXPECT_EQ(ufo->getZOrder(), 2);  // above the stars
  const int colour = params->tileColor(2);
  EXPECT_EQ(star->mainSprite->frameName(), "gp_tile3-" + std::to_string(colour));
  EXPECT_EQ(star->highlightSprite->frameName(), "gp_tile3-" + std::to_string(colour) + "Highlight");
  EXPECT_EQ(star->selectedSprite->frameName(), "gp_tile3Selected");
  EXPECT_TRUE(ufo->mainSprite->frameName() == "gp_tile0-0" ||
              ufo->mainSprite->frameName() == "gp_tile0-1");
  EXPECT_EQ(ufo->highlightSprite->frameName(), "gp_tile0Selected");
  // The container stays transparent: opacity goes to the picture, and the container's frame
  // (a selection ring) is drawn with opacity 0 behind the UFO and behind a deleted star.
  star->setOpacity(77);
  EXPECT_EQ(star->mainSprite->getOpacity(), 77);
  for (TileClass* tile : {star, ufo}) EXPECT_EQ(tile->getOpacity(), 0);

  // The UFO rocks and trails fairy dust that follows it.
  ASSERT_TRUE(ufo->specialParticle);
  EXPECT_EQ(ufo->specialParticle->getParent(), board);
  ufo->setPosition(design(100, 200));
  seconds(0.5f);
  EXPECT_EQ(ufo->specialParticle->getPosition(), design(100, 200));
  EXPECT_NEAR(ufo->mainSprite->getRotation(), -10.0f, 0.5f);
  EXPECT_FALSE(log.containsText("missing"));
}

TEST_F(BoardTest, SelectionShineAndShaking) {
  layout({"0U"});
  TileClass* star = board->tileAt(0, 12);
  TileClass* ufo = board->tileAt(1, 12);
  star->makeSelected();
  EXPECT_TRUE(star->isSelected);
  EXPECT_TRUE(star->selectedSprite->isVisible());
  star->makeDeSelected();
  EXPECT_FALSE(star->selectedSprite->isVisible());

  star->shineEffectDelay(0.2f);
  seconds(0.1f);
  EXPECT_FALSE(star->highlightSprite->isVisible());
  seconds(0.15f);
  EXPECT_TRUE(star->highlightSprite->isVisible());
  seconds(0.1f);
  EXPECT_FALSE(star->highlightSprite->isVisible());

  star->startShaking();
  ufo->startShaking();
  EXPECT_TRUE(star->isShaking);
  EXPECT_FALSE(ufo->isShaking);  // special tiles never shake
  float furthest = 0;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    const engine::Vec2 d = star->mainSprite->getPosition() - engine::Vec2(13, 13);
    EXPECT_LE(std::fabs(d.x), 1.0f + 1e-4f);
    EXPECT_LE(std::fabs(d.y), 1.0f + 1e-4f);
    furthest = std::max(furthest, d.length());
  }
  EXPECT_GT(furthest, 0.1f);
  star->stopShaking();
  EXPECT_EQ(star->mainSprite->getPosition(), engine::Vec2(13, 13));
  frames(10);
  EXPECT_EQ(star->mainSprite->getPosition(), engine::Vec2(13, 13));
}

TEST_F(BoardTest, GridMovesOverwriteWithoutReleasing) {
  layout({"01"});
  TileClass* first = board->tileAt(0, 12);
  TileClass* second = board->tileAt(1, 12);
  Blocks* blocks = board->getBlocks();
  blocks->moveBlock(0, 12, 1, 12);
  EXPECT_EQ(board->tileAt(1, 12), first);
  EXPECT_EQ(board->tileAt(0, 12), nullptr);
  // The overwritten tile lives on and is drawn, but is no longer on the board.
  EXPECT_EQ(second->getParent(), params->tileBatch);
  EXPECT_EQ(blocks->getBlockPosByObject(second), engine::Vec2(-1, -1));
  blocks->swapBlocks(engine::Vec2(1, 12), engine::Vec2(5, 3));
  EXPECT_EQ(blocks->getBlockPosByObject(first), engine::Vec2(5, 3));
  EXPECT_TRUE(blocks->isNotNullAtPos(engine::Vec2(5.7f, 3.2f)));  // point forms truncate

  // Cells outside the grid are never touched.
  blocks->setBlock(second, 12, 0);
  blocks->setBlock(second, 0, -1);
  EXPECT_TRUE(log.containsText("outside the grid"));
  EXPECT_EQ(blocks->getBlockAtXY(12, 0), nullptr);
  EXPECT_EQ(blocks->getBlockPosByObject(second), engine::Vec2(-1, -1));

  // A tile that leaves the scene leaves its cell.
  first->removeFromParentAndCleanup(true);
  frames(1);
  EXPECT_EQ(board->tileAt(5, 3), nullptr);
}

TEST_F(BoardTest, StarDeletionWaitsInItsCellThenBurstsInItsColour) {
  layout({"3"});
  TileClass* star = board->tileAt(0, 12);
  engine::RefPtr<TileClass> keep(star);
  star->effectDeleteDelay(0.3f);
  star->effectDeleteDelay(0.0f);  // a second request does nothing
  EXPECT_TRUE(star->isDeleting);
  EXPECT_TRUE(star->isMoving);
  EXPECT_EQ(board->tileAt(0, 12), star);  // still in its cell, its column unstable
  EXPECT_FALSE(board->isColStable(0));
  EXPECT_TRUE(particles(params->particleBatch).empty());

  seconds(0.32f);
  EXPECT_EQ(board->tileAt(0, 12), nullptr);
  EXPECT_FALSE(star->mainSprite->isVisible());
  std::vector<engine::ParticleSystem*> bursts = particles(params->particleBatch);
  ASSERT_EQ(bursts.size(), 1u);
  const engine::Color3B expected = TileClass::particleColorForSpriteColor(params->tileColor(3));
  EXPECT_EQ(bursts[0]->getStartColor(), engine::toColor4F(expected, 1.0f));
  EXPECT_EQ(bursts[0]->getEndColor(), engine::toColor4F(expected, 0.0f));
  EXPECT_EQ(bursts[0]->getPosition(), design(17, 100));
  EXPECT_EQ(star->getParent(), params->tileBatch);
  seconds(0.5f);
  EXPECT_EQ(star->getParent(), nullptr);  // gone 0.5 s after the burst
  seconds(3.0f);
  EXPECT_TRUE(particles(params->particleBatch).empty());  // the burst removed itself
}

TEST_F(BoardTest, ParticleColoursOfTheFiveSpriteColours) {
  const engine::Color3B expected[] = {
      {255, 221, 10}, {13, 221, 7}, {0, 215, 252}, {255, 0, 0}, {222, 0, 231}};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(TileClass::particleColorForSpriteColor(c), expected[c]);
}

TEST_F(BoardTest, ShotUFOLeavesAtOnceFliesAndExplodes) {
  layout({"U"});
  TileClass* ufo = board->tileAt(0, 12);
  engine::RefPtr<TileClass> keep(ufo);
  engine::RefPtr<engine::ParticleSystem> dust = ufo->specialParticle;
  ASSERT_TRUE(dust);
  ufo->effectDeleteUFODelay(0.5f);
  ufo->effectDeleteDelayRandom();  // ignored: already deleting
  EXPECT_EQ(board->tileAt(0, 12), nullptr);
  EXPECT_FALSE(ufo->isMoving);  // untouched by this path
  EXPECT_EQ(ufo->getZOrder(), 4);
  EXPECT_EQ(dust->getParent(), nullptr);
  EXPECT_FALSE(ufo->specialParticle);

  seconds(2.4f);
  EXPECT_EQ(ufo->getParent(), params->tileBatch);
  EXPECT_EQ(recorder()->timesPlayed("ufoBomb8.mp3"), 0);
  seconds(0.2f);  // 0.5 s wait + 2 s flight
  EXPECT_EQ(recorder()->timesPlayed("ufoBomb8.mp3"), 1);
  EXPECT_EQ(ufo->getParent(), nullptr);
  EXPECT_NEAR(ufo->getScale(), 0.9807692f * 2.5f, 1e-3f);
  EXPECT_NEAR(ufo->getRotation(), 500.0f, 1e-2f);
  EXPECT_EQ(particles(params->particleBatch).size(), 1u);
}

TEST_F(BoardTest, UFOClearedAtLevelEndDropsAwayBelowTheBoard) {
  layout({"U"});
  TileClass* ufo = board->tileAt(0, 12);
  engine::RefPtr<TileClass> keep(ufo);
  ufo->effectDeleteDelay(0);
  EXPECT_EQ(board->tileAt(0, 12), nullptr);
  EXPECT_FALSE(ufo->specialParticle);
  const float flight = 0.4f * 13 * 0.15f;  // 0.78 s
  seconds(flight - 0.05f);
  EXPECT_EQ(ufo->getParent(), params->tileBatch);
  seconds(0.1f);
  EXPECT_EQ(ufo->getParent(), nullptr);
  EXPECT_NEAR(ufo->getPositionY(), 100.0f - 13 * 26, 0.01f);
  EXPECT_NEAR(ufo->getScale(), 0.9807692f * 1.7f, 1e-3f);
  EXPECT_TRUE(particles(params->particleBatch).empty());  // no sparks for a UFO
}

// Symbol mode: every star carries the shape of its colour on its main picture, one distinct frame
// per colour; the UFO none. Turning the mode on or off reaches the stars already on the board, new
// stars follow it, and the preview ring, the shine, the fading and the burst work as without it.
TEST_F(BoardTest, SymbolModePutsOneShapePerColourOnEveryStarAndTheLooksStillWork) {
  layout({"01234U"});
  for (int x = 0; x < 5; ++x) EXPECT_EQ(board->tileAt(x, 12)->symbolSprite, nullptr);

  player->symbolMode = true;
  engine::NotificationCenter::sharedNotificationCenter()->postNotification(
      Player::kSymbolModeChangedNotification);
  std::set<std::string> shapes;
  for (int x = 0; x < 5; ++x) {
    TileClass* star = board->tileAt(x, 12);
    ASSERT_NE(star->symbolSprite, nullptr) << x;
    EXPECT_TRUE(star->symbolSprite->isVisible());
    EXPECT_EQ(star->symbolSprite->getParent(), star->mainSprite);
    EXPECT_EQ(star->symbolSprite->getPosition(), engine::Vec2(13, 13));
    shapes.insert(star->symbolFrameName());
  }
  EXPECT_EQ(shapes.size(), 5u);
  EXPECT_EQ(board->tileAt(5, 12)->symbolSprite, nullptr);
  EXPECT_FALSE(log.containsText("missing"));
  TileClass* fresh = put(0, 11, '2');
  ASSERT_NE(fresh->symbolSprite, nullptr);
  EXPECT_TRUE(fresh->symbolSprite->isVisible());

  TileClass* star = board->tileAt(3, 12);
  star->setOpacity(90);  // the incoming row's fade
  EXPECT_EQ(star->symbolSprite->getOpacity(), 90);
  star->setOpacity(255);
  star->makeSelected();
  EXPECT_TRUE(star->selectedSprite->isVisible());
  star->shineEffectDelay(0);
  frames(1);
  EXPECT_TRUE(star->highlightSprite->isVisible());
  engine::RefPtr<TileClass> keep(star);
  star->effectDeleteDelay(0);
  EXPECT_EQ(particles(params->particleBatch).size(), 1u);
  EXPECT_FALSE(star->mainSprite->isVisible());  // and the symbol with it

  player->symbolMode = false;
  engine::NotificationCenter::sharedNotificationCenter()->postNotification(
      Player::kSymbolModeChangedNotification);
  EXPECT_FALSE(board->tileAt(0, 12)->symbolSprite->isVisible());
  EXPECT_FALSE(fresh->symbolSprite->isVisible());
}

// The board scene as built from its document: the board context, every named object of "gp" it
// binds, and the mapping between cells and positions.
#include "BoardFixture.h"

#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "ZQFramework.x5/ZQProgressBar.h"
#include "ZQFramework.x5/ZQScoreCounter.h"
#include "engine/particle_batch_node.h"
#include "engine/sprite_batch_node.h"
#include "leveldoc/level_loader.h"

TEST_F(BoardTest, DocumentGivesEveryNamedObjectAndTheBoardContext) {
  // The capture is a fixture member, so it exists before SetUp() builds the board and can hold the
  // messages of that build. The check for an empty log keeps front() from being called on an empty
  // list.
  EXPECT_FALSE(log.containsText("missing")) << (log.lines.empty() ? "" : log.lines.front());
  EXPECT_FALSE(log.containsText("not found"));
  leveldoc::LevelLoader* loader = board->levelLoader();
  ASSERT_NE(loader, nullptr);
  for (const char* name :
       {"st_btnSettings", "gp_laserGunPlate", "gp_pointer", "refillTimer", "gp_UFOPlate",
        "gp_UFOPlateProgress", "specialReqLabel", "levelLabel", "scoreCounter", "hiScoreLbl",
        "hiScoreTxt", "gp_shieldBatteryDisplay", "gp_shieldBatteryOutline", "redWarning",
        "gp_newRowCover", "gp_speedBonusColor", "gp_speedBonus2x", "gp_speedBonus3x",
        "gp_speedBonus4x", "gp_speedBonusMark1", "gp_speedBonusMark2", "gp_speedBonusMark3"}) {
    EXPECT_NE(loader->spriteWithUniqueName(name), nullptr) << name;
  }
  EXPECT_NE(loader->layerWithUniqueName("MAIN_LAYER"), nullptr);
  // The shared parameters must point at the objects of this very board, since the board code
  // reaches its batch, loader and layer through them.
  EXPECT_EQ(params->tileBatch, loader->batchWithUniqueName("gp"));
  EXPECT_EQ(params->levelLoader, loader);
  EXPECT_EQ(params->boardLayer, board);
  ASSERT_NE(params->particleBatch, nullptr);
  EXPECT_EQ(params->particleBatch->getParent(), board);
  EXPECT_EQ(params->particleBatch->getZOrder(), GameBoard::kEffectZ);
  EXPECT_EQ(params->blocks, board->getBlocks());
  EXPECT_EQ(board->speedBonusLevel, 1);
  // The widgets the rules talk to are the document's widgets.
  EXPECT_NE(board->scoreCounter, nullptr);
  EXPECT_NE(board->speedBonusBar, nullptr);
  EXPECT_NE(board->ufoPlateProgress, nullptr);
  EXPECT_NE(board->shieldBatteryDisplay, nullptr);
  EXPECT_NE(board->redWarning, nullptr);
  EXPECT_FALSE(board->redWarning->isVisible());
  for (auto* mark : board->speedBonusMarks) ASSERT_NE(mark, nullptr);
}

TEST_F(BoardTest, OnATallScreenTheTopHudAndItsPanelGoToTheTopEdgeClearOfTheBoard) {
  engine::Director* director = engine::Director::sharedDirector();
  // The order matters: frame and design size first, then the transformation derived from them,
  // then a new board, because the one from SetUp() was laid out for the 480-high screen.
  director->setFrameSize(640, 1136);
  director->setDesignResolutionSize(320, 568);
  ZQUtilMgr->transformationInit();
  makeBoard();
  leveldoc::LevelLoader* loader = board->levelLoader();
  leveldoc::LevelSprite* panel = loader->spriteWithUniqueName("gp_hudTop");
  ASSERT_NE(panel, nullptr);
  // The design is 568 - 480 = 88 taller, and the top HUD moves up by all of it: the counter from
  // 460 to 548, the panel from 453 to 541.
  EXPECT_FLOAT_EQ(board->scoreCounter->getPositionY(), 460 + 88);
  EXPECT_FLOAT_EQ(panel->getPositionY(), 453 + 88);
  EXPECT_GE(panel->boundingBox().maxY(), 568);  // no band of background above it
  // The board moves up by only half the extra height, 44. Cell positions are centres, so 13 more
  // reaches the top edge of row 0, at 425 + 44 = 469.
  const float boardTop = board->positionOfTileAtXY(0, 0).y + 13;
  EXPECT_FLOAT_EQ(boardTop, 425 + 44);
  EXPECT_GE(panel->boundingBox().minY(), boardTop);
  // The new-row cover below stays clear of the board's bottom edge.
  leveldoc::LevelSprite* cover = loader->spriteWithUniqueName("gp_newRowCover");
  // Row 12 is the bottom row, as y counts downward from the top, so here the 13 is subtracted to
  // get its lower edge.
  EXPECT_LE(cover->boundingBox().maxY(), board->positionOfTileAtXY(0, 12).y - 13);
}

// The committed pictures, sheet documents and bitmap fonts in Resources/, loaded through the real
// runtime (leveldoc::SheetLibrary over the engine's texture and frame caches) at content scale
// factor 2: every document reads without a single complaint, every frame and animation the game
// creates by name is in the sheet it is asked from, the pictures whose size the code relies on
// have it, and every font has all printable ASCII glyphs inside its page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bmfont_configuration.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "leveldoc/sheet_library.h"
#include "support/log_capture.h"

namespace {

class ContentPictures : public testing::Test {
 protected:
  void SetUp() override {
    engine::Director::sharedDirector()->reset();
    engine::Director::sharedDirector()->setContentScaleFactor(2);
    engine::FileUtils::sharedFileUtils()->reset();
    engine::FileUtils::sharedFileUtils()->addSearchPath(LUMIGRID_RESOURCES_DIR);
  }
  void TearDown() override {
    leveldoc::SheetLibrary::sharedLibrary()->purge();
    engine::SpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
    engine::TextureCache::sharedTextureCache()->removeAllTextures();
    engine::BMFontConfiguration::purgeCache();
    engine::FileUtils::sharedFileUtils()->reset();
    engine::Director::sharedDirector()->reset();
  }

  // The frame's size in points, as a sprite made from it has; (0, 0) with a failure when the
  // frame is missing.
  engine::Size pointsOf(const std::string& doc, const std::string& sheet, const std::string& name) {
    std::string problem;
    engine::SpriteFrame* frame =
        leveldoc::SheetLibrary::sharedLibrary()->frame({doc, sheet}, name, &problem);
    if (!frame) {
      ADD_FAILURE() << problem;
      return {0, 0};
    }
    return engine::Sprite::createWithSpriteFrame(frame)->getContentSize();
  }

  LogCapture log;

 private:
};

TEST_F(ContentPictures, EveryDocumentLoadsWithoutAComplaint) {
  const char* documents[] = {"gp.pshs", "dl.pshs", "loading.pshs", "mm.pshs", "lo.pshs",
                             "go.pshs", "ng.pshs", "yn.pshs",      "st.pshs", "da.pshs",
                             "pu.pshs", "iap.pshs", "tu.pshs"};
  for (const char* doc : documents) {
    leveldoc::SheetDocument* built = leveldoc::SheetLibrary::sharedLibrary()->document(doc);
    ASSERT_NE(built, nullptr) << doc;
    EXPECT_FALSE(built->sheetNames().empty()) << doc;
  }
  EXPECT_TRUE(log.lines.empty()) << log.all();
}

TEST_F(ContentPictures, BoardFramesTheGameCreatesByNameAreInTheirSheets) {
  std::vector<std::string> gp = {
      "gp_tile0-0", "gp_tile0-1", "gp_tile0Selected", "gp_gameBegin1", "gp_gameBegin2",
      "gp_gameBegin3", "gp_go", "gp_scorePopUp", "fixPt", "gp_lightning1", "gp_wordsBallGlow",
      // pictures of the heads-up display the board's document shows
      "st_btnSettings", "gp_laserGunPlate", "gp_pointer", "gp_UFOPlate", "gp_UFOPlateProgress",
      "gp_shieldBatteryDisplay", "gp_shieldBatteryOutline", "redWarning", "gp_newRowCover",
      "gp_speedBonusColor", "gp_speedBonus2x", "gp_speedBonus3x", "gp_speedBonus4x",
      "gp_speedBonusMark1", "gp_speedBonusMark2", "gp_speedBonusMark3"};
  for (int set = 1; set <= 6; ++set) {
    gp.push_back("gp_tile" + std::to_string(set) + "Selected");
    for (int colour = 0; colour <= 4; ++colour) {
      const std::string star = "gp_tile" + std::to_string(set) + "-" + std::to_string(colour);
      gp.push_back(star);
      gp.push_back(star + "Highlight");
    }
  }
  for (const std::string& name : gp) pointsOf("gp.pshs", "gp", name);
  pointsOf("gp.pshs", "upperLayer", "gp_lightningBolt1");
  for (int n = 1; n <= 6; ++n)
    pointsOf("gp.pshs", "bg" + std::to_string(n), "gp_bg" + std::to_string(n));
  pointsOf("dl.pshs", "dl", "fixPt");
  pointsOf("dl.pshs", "dl", "gp_greenLine");
  for (const char* name : {"lo_playerGuide", "gp_frameGold", "gp_frameSilver", "gp_frameBronze",
                           "gp_medal", "gp_player", "gp_player1", "gp_player5", "gp_facebook"})
    pointsOf("lo.pshs", "lo", name);
  pointsOf("da.pshs", "da", "da_tick");
  // The power-up detail's icon and picture of each item.
  for (const char* item : {"shieldFuelCell", "shieldGenerator", "laserFuelCell", "laserGenerator",
                           "polarizer", "guidingSystem"}) {
    EXPECT_EQ(pointsOf("pu.pshs", "pu", std::string("pu_") + item), engine::Size(40, 40)) << item;
  }
  for (const char* item : {"shieldCapacity", "shieldGenerator", "laserCapacity", "laserGenerator",
                           "polarizer", "guidingSystem"}) {
    EXPECT_EQ(pointsOf("pu.pshs", "pu", std::string("pud_SC") + item), engine::Size(264, 120))
        << item;
  }
}

TEST_F(ContentPictures, LightningAnimationsHaveTheirFramesInTheirSheets) {
  leveldoc::SheetDocument* gp = leveldoc::SheetLibrary::sharedLibrary()->document("gp.pshs");
  ASSERT_NE(gp, nullptr);
  const leveldoc::SheetDocument::Animation* lightning = gp->animation("lightning");
  ASSERT_NE(lightning, nullptr);
  EXPECT_EQ(lightning->sheet, "gp");
  // The laser's bolt starts at a random frame 0 .. 3.
  EXPECT_GE(lightning->frames.size(), 4u);
  const leveldoc::SheetDocument::Animation* bolt = gp->animation("lightningBolt");
  ASSERT_NE(bolt, nullptr);
  EXPECT_EQ(bolt->sheet, "upperLayer");
  EXPECT_FALSE(bolt->frames.empty());
}

TEST_F(ContentPictures, PicturesHaveTheSizesTheCodeReliesOn) {
  // Tiles: one 26-point cell; the three pictures of a tile are centred on its container frame.
  for (int set = 0; set <= 6; ++set) {
    const std::string sel = "gp_tile" + std::to_string(set) + "Selected";
    EXPECT_EQ(pointsOf("gp.pshs", "gp", sel), engine::Size(26, 26)) << sel;
  }
  EXPECT_EQ(pointsOf("gp.pshs", "gp", "gp_tile3-4"), engine::Size(26, 26));
  EXPECT_EQ(pointsOf("gp.pshs", "gp", "gp_tile0-1"), engine::Size(26, 26));
  // The laser's bolt is scaled by distance / 246.
  EXPECT_EQ(pointsOf("gp.pshs", "gp", "gp_lightning3").height, 246);
  // Cover squares scaled by 27 (board), 17 x 30 (wipe) and the wipe lines at scale 2 must span
  // a tall 320 x 568 screen.
  const engine::Size fix = pointsOf("gp.pshs", "gp", "fixPt");
  EXPECT_GE(fix.width * 27, 320);
  EXPECT_GE(fix.height * 27, 568);
  const engine::Size wipe = pointsOf("dl.pshs", "dl", "fixPt");
  EXPECT_GE(wipe.width * 17, 320);
  EXPECT_GE(wipe.height * 30, 568);
  EXPECT_GE(pointsOf("dl.pshs", "dl", "gp_greenLine").height * 2, 568);
  // Backgrounds, centred on the screen, cover tall screens too.
  for (int n = 1; n <= 6; ++n) {
    const engine::Size bg = pointsOf("gp.pshs", "bg" + std::to_string(n), "gp_bg" + std::to_string(n));
    EXPECT_GE(bg.width, 320);
    EXPECT_GE(bg.height, 568);
  }
}

TEST_F(ContentPictures, LoosePicturesLoad) {
  for (const char* file : {"star.png", "gp_effectSuper.png", "lb_unknown.png"}) {
    const std::string path = engine::FileUtils::sharedFileUtils()->fullPathForFilename(file);
    ASSERT_FALSE(path.empty()) << file;
    engine::Texture* texture = engine::TextureCache::sharedTextureCache()->addImage(path);
    ASSERT_NE(texture, nullptr) << file;
    EXPECT_GT(texture->pixelsWide(), 0);
  }
  EXPECT_TRUE(log.lines.empty()) << log.all();
}

TEST_F(ContentPictures, FontsHaveEveryPrintableGlyphInsideTheirPage) {
  for (const char* file : {"Showcard-shadow.fnt", "Showcard.fnt", "ShowcardBlueShadow.fnt",
                           "ScoreFont2.fnt", "LBFont.fnt", "gpScore.fnt"}) {
    engine::BMFontConfiguration* font = engine::BMFontConfiguration::cachedConfiguration(file);
    ASSERT_NE(font, nullptr) << file;
    const std::string page =
        engine::FileUtils::sharedFileUtils()->fullPathForFilename(font->getAtlasFile());
    ASSERT_FALSE(page.empty()) << file;
    engine::Texture* texture = engine::TextureCache::sharedTextureCache()->addImage(page);
    ASSERT_NE(texture, nullptr) << file;
    for (std::uint32_t c = 32; c < 127; ++c) {
      const engine::BMFontGlyph* g = font->glyph(c);
      ASSERT_NE(g, nullptr) << file << " lacks character " << c;
      EXPECT_GT(g->xAdvance, 0) << file << " " << c;
      EXPECT_LE(g->rect.maxX(), texture->pixelsWide()) << file << " " << c;
      EXPECT_LE(g->rect.maxY(), texture->pixelsHigh()) << file << " " << c;
    }
    // Rendered at twice the point size, with the font's own kerning.
    EXPECT_GE(font->getFontSize(), 32) << file;
    EXPECT_LT(font->kerning('A', 'V'), 0) << file;
  }
  EXPECT_TRUE(log.lines.empty()) << log.all();
}

}  // namespace

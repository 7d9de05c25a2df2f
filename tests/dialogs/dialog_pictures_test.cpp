// The dialogs as the player sees them: each one drawn offscreen over the board's background at a
// moment of interest. The pictures are checked where a fault would show (a button that is not
// drawn, the new top-ten row not red, the counting not on screen) and, when the environment
// names a folder in LUMIGRID_DIALOG_PICTURES, written there as PNG files to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ZQFramework.x5/ZQScoreCounter.h"
#include "ZQFramework.x5/ZQStorage.h"
#include "ZQFramework.x5/ZQString.h"
#include "ZQFramework.x5/ZQTableView.h"
#include "dialog_fixture.h"
#include "engine/label_bmfont.h"
#include "engine/file_utils.h"
#include "engine/sdl_renderer.h"
#include "engine/sprite.h"
#include "screens/BuyCreditsDialog.h"
#include "screens/GameContinueDialog.h"
#include "screens/GameOverDialog.h"
#include "screens/LevelOverCells.h"
#include "screens/LevelOverDialog.h"
#include "screens/PowerUpDialog.h"
#include "screens/YNDialog.h"
#include "social/PictureDownloader.h"
#include "support/loopback_https.h"

namespace dialogs_test {
namespace {

class DialogPicturesTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    renderer_ = engine::SdlRenderer::createSoftware(640, 960);
    ASSERT_TRUE(renderer_);
    engine::Director::sharedDirector()->setRenderer(renderer_.get());
    background_ = engine::Sprite::create("gp_bg1.png");
    if (background_) {
      background_->setPosition(160, 240);
      opener->addChild(background_, -10);
    }
    player->DBLastAwardDay = static_cast<int>((kToday + 12 * 3600) / 86400);  // already paid
  }
  void TearDown() override {
    engine::Director::sharedDirector()->setRenderer(nullptr);
    DialogTest::TearDown();
    renderer_.reset();
  }
  // Draws the scene as it stands, writes it as `name`.png when pictures are asked for.
  engine::PixelImage picture(const std::string& name) {
    engine::Director::sharedDirector()->drawScene();
    engine::PixelImage image = renderer_->readPixels();
    if (const char* dir = std::getenv("LUMIGRID_DIALOG_PICTURES")) {
      EXPECT_TRUE(image.savePng(std::string(dir) + "/" + name + ".png"));
    }
    return image;
  }
  // The pixel under a design point (frame pixels are twice the points, rows from the top).
  static engine::Color4B at(const engine::PixelImage& image, float x, float y) {
    return image.pixel(static_cast<int>(x * 2), image.height - static_cast<int>(y * 2));
  }
  void goTall() {
    useScreen(kTallPhone);
    renderer_ = engine::SdlRenderer::createSoftware(640, 1136);
    ASSERT_TRUE(renderer_);
    engine::Director::sharedDirector()->setRenderer(renderer_.get());
    if (background_) background_->setPositionY(284);
  }
  // Whether any pixel of the design rectangle is mostly red (the new top-ten entry).
  static bool hasRed(const engine::PixelImage& image, float x0, float y0, float x1, float y1) {
    for (float y = y0; y <= y1; y += 0.5f) {
      for (float x = x0; x <= x1; x += 0.5f) {
        const engine::Color4B c = at(image, x, y);
        if (c.r > 180 && c.g < 80 && c.b < 80) return true;
      }
    }
    return false;
  }
  // Whether the design rectangle holds anything beyond one flat colour.
  static bool hasDrawing(const engine::PixelImage& image, float x0, float y0, float x1, float y1) {
    const engine::Color4B first = at(image, x0, y0);
    for (float y = y0; y <= y1; y += 1) {
      for (float x = x0; x <= x1; x += 1) {
        const engine::Color4B c = at(image, x, y);
        if (std::abs(c.r - first.r) + std::abs(c.g - first.g) + std::abs(c.b - first.b) > 60) return true;
      }
    }
    return false;
  }
  template <class Dialog>
  Dialog* open(int z, int styleIn) {
    Dialog* dialog = Dialog::initWithTarget(opener, closed());
    EXPECT_NE(dialog, nullptr);
    opener->addChild(dialog, z);
    if (styleIn >= 0) dialog->playStyleIn(styleIn);
    return dialog;
  }
  // Whether any pixel of the design rectangle is warm (the orange of a title tab, even dimmed),
  // where the backdrop and the dim layers are blue.
  static bool hasWarm(const engine::PixelImage& image, float x0, float y0, float x1, float y1) {
    for (float y = y0; y <= y1; y += 0.5f) {
      for (float x = x0; x <= x1; x += 0.5f) {
        const engine::Color4B c = at(image, x, y);
        if (c.r > c.b + 30 && c.r > 40) return true;
      }
    }
    return false;
  }
  static bool drawnAt(const engine::PixelImage& image, ZQDialog* dialog, const char* name) {
    leveldoc::LevelSprite* sprite = dialog->levelLoader()->spriteWithUniqueName(name);
    if (!sprite) return false;
    const engine::Vec2 p = worldOf(sprite);
    return hasDrawing(image, p.x - 12, p.y - 6, p.x + 12, p.y + 6);
  }

  std::unique_ptr<engine::SdlRenderer> renderer_;
  engine::Sprite* background_ = nullptr;  // owned by the opener
};

TEST_F(DialogPicturesTest, ContinueAndQuestion) {
  GameContinueDialog* offer = open<GameContinueDialog>(ZQDialog::kDialogZOrder, ZQDialogStyleInFromRight);
  seconds(0.8f);
  const engine::PixelImage ng = picture("ng");
  EXPECT_TRUE(drawnAt(ng, offer, "dl_btnContinue"));
  EXPECT_TRUE(drawnAt(ng, offer, "dl_btnNewGame"));
  offer->removeFromParentAndCleanup(true);

  YNDialog* question = open<YNDialog>(ZQDialog::kDialogZOrder, ZQDialogStyleInZoom);
  question->setMessage("Are you sure to\nstart a new game?");
  seconds(0.8f);
  const engine::PixelImage yn = picture("yn");
  EXPECT_TRUE(drawnAt(yn, question, "btnYes"));
  EXPECT_TRUE(drawnAt(yn, question, "btnNo"));
  EXPECT_TRUE(drawnAt(yn, question, "message"));
}

// The coin store's tab stands 6 points lower than the shop's: over the shop, the strip between
// the two tabs' tops shows the dimmed backdrop, not the shop's tab.
TEST_F(DialogPicturesTest, CoinStoreOverTheShopHidesTheShopsTab) {
  PowerUpDialog* shop = open<PowerUpDialog>(ZQDialog::kDialogZOrder, ZQDialogStyleInNone);
  seconds(0.6f);
  const engine::PixelImage alone = picture("pu");
  ASSERT_TRUE(hasWarm(alone, 70, 465, 250, 469)) << "the shop's tab is where this test looks";
  BuyCreditsDialog* store = BuyCreditsDialog::initWithTarget(shop, nullptr);
  ASSERT_NE(store, nullptr);
  shop->addChild(store, ZQDialog::kDialogZOrder);
  store->playStyleIn(ZQDialogStyleInZoom);
  seconds(0.8f);
  const engine::PixelImage stacked = picture("iap-over-pu");
  EXPECT_FALSE(hasWarm(stacked, 70, 465, 250, 469));
  EXPECT_TRUE(drawnAt(stacked, store, "iap_btnBack"));
}

TEST_F(DialogPicturesTest, GameOverWithANewThirdPlace) {
  ZQStorage* store = ZQStorage::sharedManager();
  const int scores[] = {48200, 31050, 12400, 9800, 2250};
  for (int i = 0; i < 5; ++i) {
    const std::string index = ZQString::stringWithFormat("%02d", i);
    store->setIntForKey(scores[i], "LOCAL_LB_SCORE_" + index);
    store->setIntForKey(9 - i, "LOCAL_LB_LEVEL_" + index);
    store->setStringForKey("2014-02-2" + std::to_string(i), "LOCAL_LB_DATE_" + index);
  }
  player->statFinalScore = 15730;
  player->statGameLevel = 6;
  GameOverDialog* dialog = open<GameOverDialog>(GameOverDialog::kZOrder, -1);
  ASSERT_EQ(dialog->newEntryIndex(), 2);
  seconds(1.3f);  // the star sweep around the new-record message, the first rockets
  picture("go-celebration");
  seconds(1.7f);
  const engine::PixelImage go = picture("go");
  EXPECT_TRUE(drawnAt(go, dialog, "go_score"));
  EXPECT_TRUE(drawnAt(go, dialog, "go_btnOk"));
  EXPECT_TRUE(hasRed(go, 80, 195, 130, 205));    // the third row's score
  EXPECT_FALSE(hasRed(go, 80, 215, 130, 225));   // the second row's
}

TEST_F(DialogPicturesTest, LevelOverCountingAndDone) {
  player->gameLevel = 3;
  player->credits = 120;
  player->gameScore = 41000;
  player->levelScore = 5230;
  player->levelSpecialTileEarned = 6;
  player->addLevelChainCount(3, 4);
  player->addLevelChainCount(1, 7);
  player->levelBonus += 5 * 4 * 3 + 5 * 7 * 1;
  player->setGameLevel(4);
  LevelOverDialog* dialog = open<LevelOverDialog>(ZQDialog::kDialogZOrder, -1);
  seconds(0.9f);  // the first chain bonus pop-up in the middle
  const engine::PixelImage counting = picture("lo-counting");
  EXPECT_TRUE(drawnAt(counting, dialog, "levelScore"));
  EXPECT_TRUE(hasDrawing(counting, 120, 165, 200, 185));  // the pop-up

  for (int i = 0; i < 600 && dialog->fsm()->getCurrentStateName() != LevelOverDialog::kSpecialBonusState; ++i) {
    frames(1);
  }
  seconds(0.25f);
  picture("lo-ufos");
  for (int i = 0; i < 600 && dialog->fsm()->getCurrentStateName() != LevelOverDialog::kContinueState; ++i) {
    frames(1);
  }
  seconds(1.5f);
  const engine::PixelImage done = picture("lo-done");
  EXPECT_TRUE(drawnAt(done, dialog, "lo_btnContinue"));
  EXPECT_TRUE(drawnAt(done, dialog, "lo_btnPowerup"));
  EXPECT_TRUE(drawnAt(done, dialog, "creditCounter"));
  // "LEVEL SCORE" stands clear of the title ribbon above it: the ribbon's lowest orange pixel
  // over the caption's middle is well above the caption's letters (about 7 points high each way).
  const float caption = worldOf(dialog->levelLoader()->spriteWithUniqueName("levelScoreLabel")).y;
  float ribbonBottom = 1000;
  for (float y = caption; y < caption + 60; y += 0.5f) {
    for (float x = 140; x <= 180; x += 1) {
      const engine::Color4B c = at(done, x, y);
      if (c.r > 200 && c.g > 90 && c.g < 230 && c.b < 90) ribbonBottom = std::min(ribbonBottom, y);
    }
  }
  EXPECT_GE(ribbonBottom - caption, 14.0f);
}

// The friends strip is opaque: the board under it (here its background picture) never shows
// through, as the board's level and score lie there.
TEST_F(DialogPicturesTest, LevelOverStripHidesWhatLiesUnderIt) {
  player->gameLevel = 3;
  player->setGameLevel(4);
  LevelOverDialog* dialog = open<LevelOverDialog>(ZQDialog::kDialogZOrder, -1);
  seconds(1.0f);  // the strip has dropped in
  ASSERT_NE(background_, nullptr);
  const engine::PixelImage over = picture("lo-strip");
  background_->setVisible(false);
  const engine::PixelImage bare = picture("lo-strip-bare");
  background_->setVisible(true);
  const engine::Rect strip = dialog->levelLoader()->spriteWithUniqueName("lo_leaderBoard")->boundingBox();
  const float inset = 14;  // inside the rounded rim
  int differing = 0, all = 0;
  for (float y = strip.minY() + inset; y < strip.maxY() - inset; y += 1) {
    for (float x = strip.minX() + inset; x < strip.maxX() - inset; x += 1) {
      const engine::Color4B a = at(over, x, y), b = at(bare, x, y);
      differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 6;
      ++all;
    }
  }
  EXPECT_GT(all, 1000);
  EXPECT_EQ(differing, 0);
}

// With a session the list shows the friends best first, each with the picture downloaded for it
// (red on the left, blue on the right) where the placeholder stood.
TEST_F(DialogPicturesTest, LevelOverFriendsWithTheirDownloadedPictures) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("lumigrid-lo-friends-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  LoopbackHttps server;
  ASSERT_TRUE(server.start(folder / "server")) << server.error();
  PictureDownloader::setSettings(server.settings());
  engine::FileUtils::sharedFileUtils()->setWritablePath((folder / "data").string());
  host.session = true;
  host.uid = "1012";
  host.answers["facebook_getScoresResponse"] =
      R"({"data": [{"user": {"name": "Ann", "id": "1011"}, "score": 500},
                   {"user": {"name": "Me", "id": "1012"}, "score": 900}]})";
  host.answers["facebook_getFriendListsResponse"] = R"({"data": [{"name": "Bob", "uid": 1013}]})";
  player->gameLevel = 1;
  player->levelScore = 900;
  player->setGameLevel(2);
  LevelOverDialog* dialog = open<LevelOverDialog>(ZQDialog::kDialogZOrder, -1);
  ZQFBUtil* fb = ZQFBUtil::sharedManager();
  fb->fbOnLoadedScores();
  PictureDownloader* download = fb->m_pictureDownloader;
  ASSERT_NE(download, nullptr);
  ASSERT_TRUE(LoopbackHttps::waitFor([&] { return download->completed(); }, 20));
  seconds(3.0f);  // the scores poll, the picture poll, the list in its place
  const engine::PixelImage shown = picture("lo-friends");
  auto* cells = dynamic_cast<LevelOverCells*>(dialog->itemList()->getDataSource());
  ASSERT_NE(cells, nullptr);
  ASSERT_EQ(cells->noOfCells(), 3);
  for (int i = 0; i < 2; ++i) {  // the first two cards are in view
    SCOPED_TRACE(i);
    engine::Node* photo = cells->cellAtIndex(i)->getChildByTag(LevelOverCells::kPictureTagBase + i);
    ASSERT_NE(photo, nullptr);
    const engine::Vec2 centre = worldOf(photo);
    const engine::Color4B left = at(shown, centre.x - 3, centre.y);
    const engine::Color4B right = at(shown, centre.x + 3, centre.y);
    EXPECT_GT(left.r, 180);
    EXPECT_LT(left.b, 90);
    EXPECT_GT(right.b, 180);
    EXPECT_LT(right.r, 90);
  }
  PictureDownloader::setSettings(PictureDownloader::defaultSettings());
  std::filesystem::remove_all(folder);
}

// On a tall screen the 480-point layout stands 44 points higher, the documents' sprites and
// the pieces the code places alike (the friends list hugs the top edge, 44 points more).
TEST_F(DialogPicturesTest, TallScreenCentresDocumentsAndCodeAlike) {
  goTall();
  player->statFinalScore = 15730;
  player->statGameLevel = 6;
  GameOverDialog* over = open<GameOverDialog>(GameOverDialog::kZOrder, -1);
  seconds(3.0f);
  const engine::PixelImage go = picture("go-tall");
  auto y = [](ZQDialog* dialog, const char* name) {
    return dialog->levelLoader()->spriteWithUniqueName(name)->getPositionY();
  };
  EXPECT_FLOAT_EQ(y(over, "go_dialogBg"), 212.0f + 44.0f);
  EXPECT_FLOAT_EQ(y(over, "go_score"), 302.0f + 44.0f);
  EXPECT_FLOAT_EQ(over->row(0).rank->getPositionY(), 240.0f + 44.0f);
  EXPECT_TRUE(hasRed(go, 80, 279, 130, 289));  // the new first row, in its place on the panel
  EXPECT_TRUE(drawnAt(go, over, "go_btnOk"));
  over->removeFromParentAndCleanup(true);

  player->gameLevel = 1;
  player->levelScore = 900;
  player->setGameLevel(2);
  LevelOverDialog* level = open<LevelOverDialog>(ZQDialog::kDialogZOrder, -1);
  seconds(3.0f);
  const engine::PixelImage lo = picture("lo-tall");
  EXPECT_FLOAT_EQ(y(level, "lo_dialogBg"), 182.0f + 44.0f);
  EXPECT_FLOAT_EQ(y(level, "lo_leaderBoard"), 413.0f + 88.0f);
  EXPECT_FLOAT_EQ(y(level, "levelScoreLabel"), 317.0f + 44.0f);
  EXPECT_FLOAT_EQ(level->levelScoreCounter()->getPositionY(), 291.0f + 44.0f);
  EXPECT_FLOAT_EQ(y(level, "lo_moneyBag"), 230.0f + 44.0f);
  EXPECT_FLOAT_EQ(y(level, "lo_btnContinue"), 140.0f + 44.0f);
  EXPECT_TRUE(drawnAt(lo, level, "lo_btnContinue"));
}

}  // namespace
}  // namespace dialogs_test

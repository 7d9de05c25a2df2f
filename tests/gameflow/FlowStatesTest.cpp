// The game flow of the board scene: the start with and without a saved game, the continue offer
// and its answers, resumed and restored levels, the level end, game over and the way back to the
// main menu, the level introductions.
#include "ZQFramework.x5/ZQBossTable.h"
#include "ZQFramework.x5/ZQLabelBMFont.h"
#include "ZQFramework.x5/ZQProgressBar.h"
#include "ZQFramework.x5/ZQScoreCounter.h"
#include "ZQFramework.x5/ZQStorage.h"
#include "board/LevelBanners.h"
#include "engine/scheduler.h"
#include "gameflow/BoardFlowFixture.h"
#include "screens/GameContinueDialog.h"
#include "screens/GameOverDialog.h"
#include "screens/GameSettingsDialog.h"
#include "screens/LevelOverDialog.h"
#include "screens/MainMenu.h"
#include "screens/YNDialog.h"

using namespace gameflow_test;

namespace {

class FlowStatesTest : public BoardFlowTest {
 protected:
  // A game interrupted at `level` with `score` points of that level.
  void saveGameAt(int level, int score) {
    player->setGameLevel(1);
    player->gameLevel = level;
    player->levelScore = score;
    player->savePlayer();
  }
  std::string levelLabel() const {
    auto* label = dynamic_cast<ZQLabelBMFont*>(board->namedSprite("levelLabel"));
    return label ? label->getString() : "";
  }
  bool shineScheduled() const {
    return engine::Director::sharedDirector()->getScheduler()->isScheduled(
        schedule_selector(GameBoard::shineGems), board);
  }
  // Starts the board over a saved game and continues it once the offer is up.
  void continueSavedGame() {
    startBoard();
    seconds(2.6f);
    pressButton(boardChild<GameContinueDialog>(), "dl_btnContinue");
  }
};

}  // namespace

TEST_F(FlowStatesTest, FreshStartSkipsTheOfferAndPlaysLevelOneAfterItsIntroduction) {
  startBoard();
  seconds(2.4f);
  EXPECT_EQ(state(), GameBoard::kInitState);
  seconds(0.2f);
  EXPECT_EQ(state(), GameBoard::kShowReadyState);
  EXPECT_EQ(boardChild<GameContinueDialog>(), nullptr);
  EXPECT_EQ(player->gameLevel, 1);
  EXPECT_EQ(GameParams::sharedManager()->gameLevel, 1);
  EXPECT_EQ(levelLabel(), "Lv 1");
  EXPECT_NE(board->getChildByTag(LevelBanners::kReadyPictureTag), nullptr);
  EXPECT_NE(board->getChildByTag(LevelBanners::kLevelBannerTag), nullptr);
  EXPECT_EQ(recorder()->timesPlayed("ready.mp3"), 1);

  seconds(4.1f);
  EXPECT_EQ(state(), GameBoard::kShowReadyState);
  seconds(0.2f);
  EXPECT_TRUE(inState(GameBoard::kInProgressState));
  EXPECT_TRUE(board->isNewRowRunning);
  EXPECT_TRUE(shineScheduled());
  // The bottom five rows fill from above the screen.
  EXPECT_EQ(tileCount(), 60);
  ASSERT_TRUE(runUntil([&] { return isAtRest(); }, 3));
  std::vector<std::string> rows = grid();
  for (int y = 0; y < 13; ++y) {
    EXPECT_EQ(rows[y].find('.') == std::string::npos, y >= 8) << "row " << y << ": " << rows[y];
  }
}

struct OfferCase {
  std::vector<std::string> answers;  // the continue offer's button, then the question's
  int level;                         // the level then played
};

class ContinueOfferTest : public FlowStatesTest, public testing::WithParamInterface<OfferCase> {};

TEST_P(ContinueOfferTest, AnswersDecideTheLevelPlayed) {
  saveGameAt(3, 0);
  startBoard();
  seconds(2.6f);
  GameContinueDialog* offer = boardChild<GameContinueDialog>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->getZOrder(), GameBoard::kDialogZ);
  EXPECT_EQ(state(), GameBoard::kLoadSavedGameState);
  pressButton(offer, GetParam().answers[0]);
  if (GetParam().answers.size() > 1) {
    YNDialog* question = boardChild<YNDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(state(), GameBoard::kLoadSavedGameState);  // still waiting for the answer
    pressButton(question, GetParam().answers[1]);
  }
  EXPECT_EQ(state(), GameBoard::kShowReadyState);
  EXPECT_EQ(player->gameLevel, GetParam().level);
  EXPECT_EQ(GameParams::sharedManager()->gameLevel, GetParam().level);
  EXPECT_EQ(levelLabel(), "Lv " + std::to_string(GetParam().level));
}

INSTANTIATE_TEST_SUITE_P(Answers, ContinueOfferTest,
                         testing::Values(OfferCase{{"dl_btnContinue"}, 3},
                                         OfferCase{{"dl_btnNewGame", "btnNo"}, 3},
                                         OfferCase{{"dl_btnNewGame", "btnYes"}, 1}));

TEST_F(FlowStatesTest, LevelResumedWithPointsGoesStraightIntoPlay) {
  saveGameAt(2, 120);
  continueSavedGame();
  EXPECT_TRUE(inState(GameBoard::kInProgressState));
  EXPECT_EQ(board->getChildByTag(LevelBanners::kLevelBannerTag), nullptr);
  EXPECT_EQ(recorder()->timesPlayed("ready.mp3"), 0);
}

TEST_F(FlowStatesTest, LevelResumedWithoutPointsShowsItsIntroductionAgain) {
  saveGameAt(2, 0);
  continueSavedGame();
  EXPECT_EQ(state(), GameBoard::kShowReadyState);
  EXPECT_NE(board->getChildByTag(LevelBanners::kLevelBannerTag), nullptr);
  EXPECT_EQ(recorder()->timesPlayed("ready.mp3"), 1);
}

TEST_F(FlowStatesTest, InterruptedGameIsRestoredOnceFromItsBoardString) {
  startPlaying();
  player->levelScore = 40;
  board->saveGameState();  // the application going to the background
  const std::vector<std::string> saved = grid();
  ASSERT_FALSE(player->levelBoardString.empty());

  // The next start of the program.
  engine::Director::sharedDirector()->reset();
  Player::purgeSharedPlayer();
  player = Player::sharedPlayer();
  player->tutorialEnabled = false;
  continueSavedGame();
  EXPECT_TRUE(inState(GameBoard::kInProgressState));
  EXPECT_EQ(grid(), saved);
  EXPECT_EQ(player->levelBoardString, "");  // at once: a second restore starts the board anew
}

TEST_F(FlowStatesTest, TargetReachedWhileStarsFallLeavesPlayAtOnce) {
  LogCapture log;
  startPlaying();
  GameParams* params = GameParams::sharedManager();
  player->levelSpecialTileEarned = params->specialTileTarget - 1;
  player->DBLastAwardDay = static_cast<int>(kToday / 86400);  // today's bonus is paid
  // The last UFO rests on a column of three; the star on the right falls when the group goes.
  setBoard({"U.",
            "0.",
            "02",
            "0.",
            "13"});
  tap(cellPoint(0, 10));
  EXPECT_EQ(state(), GameBoard::kLevelUpState);
  EXPECT_FALSE(board->isNewRowRunning);
  EXPECT_FALSE(shineScheduled());
  EXPECT_EQ(recorder()->timesPlayed("LevelCompleted2.mp3"), 1);
  EXPECT_EQ(player->gameLevel, 2);  // the level-up bookkeeping is done and saved

  seconds(2.6f);  // every remaining tile has vanished
  EXPECT_EQ(tileCount(), 0) << testing::PrintToString(grid());
  seconds(1.2f);
  EXPECT_EQ(boardChild<LevelOverDialog>(), nullptr);
  seconds(0.3f);
  LevelOverDialog* levelOver = boardChild<LevelOverDialog>();
  ASSERT_NE(levelOver, nullptr);
  EXPECT_EQ(levelOver->getZOrder(), GameBoard::kDialogZ);
  EXPECT_EQ(log.count("Show LO dialog"), 1);
  seconds(1.0f);
  EXPECT_EQ(log.count("Show LO dialog"), 1);  // once per level end

  // The count runs, then the continue button starts the next level.
  pressButton(levelOver, "lo_btnContinue", 30);
  ASSERT_TRUE(runUntil([&] { return state() == GameBoard::kShowReadyState; }, 3));
  EXPECT_EQ(params->gameLevel, 2);
  EXPECT_EQ(levelLabel(), "Lv 2");
  EXPECT_NE(board->namedSprite("gp_bg"), nullptr);
  ASSERT_TRUE(runUntil([&] { return isAtRest(); }, 8));
  EXPECT_EQ(tileCount(), 60);
}

// The speed-bonus bar falls during play only: it stands still under the settings panel and from
// the level's end on.
TEST_F(FlowStatesTest, SpeedBonusBarHoldsUnderTheSettingsPanelAndAtTheLevelsEnd) {
  startPlaying();
  player->DBLastAwardDay = static_cast<int>(kToday / 86400);  // today's bonus is paid
  ZQProgressBar* bar = board->speedBonusBar;
  ASSERT_NE(bar, nullptr);
  bar->setValueInstantly(0.8f);
  seconds(1);
  const float playing = bar->targetValue();
  EXPECT_LT(playing, 0.8f);  // it falls while the game runs
  back();
  GameSettingsDialog* settings = boardChild<GameSettingsDialog>();
  ASSERT_NE(settings, nullptr);
  seconds(2);
  EXPECT_FLOAT_EQ(bar->targetValue(), playing);
  pressButton(settings, "st_btnSettings");
  seconds(1);
  EXPECT_LT(bar->targetValue(), playing);  // falling again

  player->levelSpecialTileEarned = GameParams::sharedManager()->specialTileTarget - 1;
  setBoard({"U", "0", "0", "0"});
  bar->setValueInstantly(0.8f);
  tap(cellPoint(0, 10));
  ASSERT_EQ(state(), GameBoard::kLevelUpState);
  const float won = bar->targetValue();
  seconds(2);
  EXPECT_FLOAT_EQ(bar->targetValue(), won);
}

// Each level puts up a background picture of its own in place of the last.
TEST_F(FlowStatesTest, TheBackgroundIsReplacedAtTheNextLevel) {
  startPlaying();
  auto pictures = [&] {
    std::vector<engine::Node*> found;
    for (engine::Node* child : board->getChildren()) {
      auto* sprite = dynamic_cast<leveldoc::LevelSprite*>(child);
      if (sprite && sprite->uniqueName() == "gp_bg") found.push_back(child);
    }
    return found;
  };
  ASSERT_EQ(pictures().size(), 1u);
  engine::RefPtr<engine::Node> first(pictures()[0]);
  board->levelOverClicked(nullptr);  // what the level-over dialog reports as it closes
  ASSERT_TRUE(runUntil([&] { return state() == GameBoard::kShowReadyState; }, 1));
  ASSERT_EQ(pictures().size(), 1u);
  EXPECT_NE(pictures()[0], first.get());
  EXPECT_EQ(first->getParent(), nullptr);  // the old picture is gone
}

// The shine sweeps over the stars every 7 s while the game is in progress.
TEST_F(FlowStatesTest, TheShineSweepsEverySevenSeconds) {
  startPlaying();
  auto shining = [&] {
    for (int x = 0; x < 12; ++x) {
      for (int y = 0; y < 13; ++y) {
        TileClass* tile = board->tileAt(x, y);
        if (tile && tile->highlightSprite && tile->highlightSprite->numberOfRunningActions() > 0) {
          return true;
        }
      }
    }
    return false;
  };
  auto nextSweepStart = [&] {
    EXPECT_TRUE(runUntil([&] { return !shining(); }, 8));
    EXPECT_TRUE(runUntil(shining, 8));
    return engine::Director::sharedDirector()->getTotalFrames();
  };
  const unsigned long first = nextSweepStart();
  const unsigned long second = nextSweepStart();
  EXPECT_NEAR(static_cast<double>(second - first) / 60.0, 7.0, 0.05);
}

TEST_F(FlowStatesTest, LevelWonInDangerStopsTheWarningOverTheEmptiedBoard) {
  startPlaying();
  player->levelSpecialTileEarned = GameParams::sharedManager()->specialTileTarget - 1;
  player->DBLastAwardDay = static_cast<int>(kToday / 86400);
  // Column 0 reaches the second row; the last UFO rests on the group of three at its foot.
  setBoard({"1", "2", "3", "1", "2", "3", "1", "2", "3", "U", "0", "0", "0"});
  board->shakeFilledCols();
  leveldoc::LevelSprite* warning = board->namedSprite("redWarning");
  leveldoc::LevelSprite* shield = board->namedSprite("gp_shieldBatteryDisplay");
  leveldoc::LevelSprite* outline = board->namedSprite("gp_shieldBatteryOutline");
  ASSERT_TRUE(warning && shield && outline);
  seconds(0.2f);
  ASSERT_TRUE(board->dangerMode);
  ASSERT_TRUE(warning->isVisible() && shield->isVisible());

  tap(cellPoint(0, 12));
  ASSERT_EQ(state(), GameBoard::kLevelUpState);
  EXPECT_FALSE(board->dangerMode);
  seconds(4.5f);  // the board is empty and the level-over dialog is up
  ASSERT_NE(boardChild<LevelOverDialog>(), nullptr);
  EXPECT_FALSE(warning->isVisible());
  EXPECT_EQ(warning->numberOfRunningActions(), 0u);
  EXPECT_FALSE(shield->isVisible());
  EXPECT_FALSE(outline->isVisible());
}

TEST_F(FlowStatesTest, GameOverShowsItsPictureThenTheDialogThenTheMainMenu) {
  startPlaying();
  player->gameShieldCount = 0;
  setBoard({"0", "1", "0", "1", "0", "1", "0", "1", "0", "1", "0", "1", "0"});  // row 0 taken
  const int finalScore = player->gameScore + player->levelScore;
  board->getFSM()->changeState(GameBoard::kDestroyTilesByShieldState);
  EXPECT_EQ(state(), GameBoard::kGameOverState);
  EXPECT_EQ(player->gameLevel, 0);
  EXPECT_EQ(player->statFinalScore, finalScore);
  EXPECT_FALSE(board->isNewRowRunning);
  EXPECT_NE(board->getChildByTag(LevelBanners::kGameOverPictureTag), nullptr);
  EXPECT_EQ(recorder()->timesPlayed("missionFail.mp3"), 1);
  EXPECT_EQ(recorder()->currentMusic(), "");
  back();  // does nothing after play
  frames(1);
  EXPECT_EQ(boardChild<GameSettingsDialog>(), nullptr);

  seconds(3.9f);
  EXPECT_EQ(boardChild<GameOverDialog>(), nullptr);
  seconds(0.2f);
  EXPECT_EQ(state(), GameBoard::kShowGameOverDialogState);
  GameOverDialog* gameOver = boardChild<GameOverDialog>();
  ASSERT_NE(gameOver, nullptr);
  EXPECT_EQ(gameOver->getZOrder(), GameBoard::kGameOverDialogZ);
  pressButton(gameOver, "go_btnOk");
  EXPECT_TRUE(runUntil([] { return sceneChild<MainMenu>() != nullptr; }, 5));
}

// A player tapping the settings corner all through the way back to the menu after a game over:
// the board (its game over) never opens the panel; the menu opens it during its entrance, and its
// buttons still drop in under the panel and stay usable once it closes.
TEST_F(FlowStatesTest, SettingsTappedThroughTheWayBackAfterAGameOverOpenOnlyOnTheMenu) {
  startPlaying();
  player->gameShieldCount = 0;
  player->DBLastAwardDay = static_cast<int>(kToday / 86400);  // no daily bonus over the menu
  setBoard({"0", "1", "0", "1", "0", "1", "0", "1", "0", "1", "0", "1", "0"});
  board->getFSM()->changeState(GameBoard::kDestroyTilesByShieldState);
  seconds(4.1f);
  pressButton(boardChild<GameOverDialog>(), "go_btnOk");
  const engine::Vec2 corner(22, 455);  // the board's and the menu's settings button
  MainMenu* menu = nullptr;
  GameSettingsDialog* panel = nullptr;
  for (int attempt = 0; attempt < 300 && !panel; ++attempt) {
    tap(corner);
    if (sceneChild<GameBoard>()) ASSERT_EQ(boardChild<GameSettingsDialog>(), nullptr) << "tap " << attempt;
    menu = sceneChild<MainMenu>();
    for (engine::Node* child : menu ? menu->getChildren() : std::vector<engine::Node*>{}) {
      if (auto* found = dynamic_cast<GameSettingsDialog*>(child)) panel = found;
    }
  }
  ASSERT_NE(panel, nullptr);
  seconds(3.5f);  // past the last button's drop-in
  const char* buttons[] = {"mm_btnPlay", "mm_btnPowerup", "mm_btnScore", "mm_btnMoreGames"};
  const float heights[] = {222, 164, 114, 64};
  for (int i = 0; i < 4; ++i) {
    engine::Node* button = menu->levelLoader()->spriteWithUniqueName(buttons[i]);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible()) << buttons[i];
    EXPECT_NEAR(button->getPosition().y, heights[i], 0.5f) << buttons[i];
  }
  pressButton(panel, "st_btnSettings");
  EXPECT_TRUE(menu->isGUIEnabled());
}

TEST_F(FlowStatesTest, BossLevelShowsTheWarningAndLaysOutItsTableBoard) {
  saveGameAt(5, 0);
  continueSavedGame();
  EXPECT_EQ(GameParams::sharedManager()->levelType, 2);
  EXPECT_NE(board->getChildByTag(LevelBanners::kBossWarningTag), nullptr);
  EXPECT_EQ(board->getChildByTag(LevelBanners::kReadyPictureTag), nullptr);
  EXPECT_NE(board->getChildByTag(LevelBanners::kLevelBannerTag), nullptr);
  EXPECT_EQ(recorder()->timesPlayed("shaking2.mp3"), 1);

  ASSERT_TRUE(runUntil([&] { return isAtRest(); }, 8));
  const std::vector<ZQBossTable::Cell> cells =
      ZQBossTable::cellsForBoss(GameParams::sharedManager()->bossIndex);
  ASSERT_FALSE(cells.empty());
  EXPECT_EQ(tileCount(), static_cast<int>(cells.size()));
  for (const ZQBossTable::Cell& cell : cells) {
    TileClass* tile = board->tileAt(cell.column, cell.row);
    ASSERT_NE(tile, nullptr) << cell.column << "," << cell.row;
    EXPECT_EQ(tile->subType, cell.colourIndex);
  }
}

TEST_F(FlowStatesTest, TallScreenPutsTheTopHudAtTheTopEdgeAndKeepsTheBottomBar) {
  engine::Director* director = engine::Director::sharedDirector();
  director->setFrameSize(640, 1136);
  director->setDesignResolutionSize(320, 568);
  ZQUtilMgr->transformationInit();
  startBoard();
  auto y = [&](const char* name) { return board->namedSprite(name)->getPositionY(); };
  EXPECT_FLOAT_EQ(y("levelLabel"), 456 + 88);
  EXPECT_FLOAT_EQ(y("st_btnSettings"), 455 + 88);
  EXPECT_FLOAT_EQ(y("redWarning"), 380 + 44);
  EXPECT_FLOAT_EQ(y("gp_laserGunPlate"), 32);
  EXPECT_FLOAT_EQ(y("gp_pointer"), 32);
  EXPECT_FLOAT_EQ(y("gp_shieldBatteryDisplay"), 33);
  EXPECT_FLOAT_EQ(y("gp_newRowCover"), 29);
  // The board's top row stays under the lifted HUD.
  EXPECT_LT(cellPoint(0, 0).y, y("levelLabel"));
}

namespace {

// What a store holds of the saved board's look when the game is continued.
struct LookCase {
  const char* name;
  bool keepsLook;         // the store holds the look as this game writes it
  const char* colours;    // otherwise: the colour order it holds ("" reads as an older store's)
  bool complains;         // the colour order is logged as unusable
};

class ContinuedLookTest : public FlowStatesTest, public testing::WithParamInterface<LookCase> {
 protected:
  // What each cell shows: its picture, "." for an empty cell.
  std::vector<std::string> pictures() const {
    std::vector<std::string> shown;
    for (int y = 0; y < 13; ++y) {
      for (int x = 0; x < 12; ++x) {
        TileClass* tile = board->tileAt(x, y);
        shown.push_back(tile ? tile->mainFrameName() : ".");
      }
    }
    return shown;
  }
  std::string backdrop() const {
    leveldoc::LevelSprite* picture = board->namedSprite("gp_bg");
    return picture ? picture->frameName() : "";
  }
};

}  // namespace

TEST_P(ContinuedLookTest, AContinuedLevelLooksAsItWasLeft) {
  const LookCase& c = GetParam();
  saveGameAt(3, 0);
  continueSavedGame();
  ASSERT_TRUE(runUntil([&] { return isAtRest(); }, 12)) << state();
  player->levelScore = 1234;
  player->gameScore = 5000;
  const std::vector<std::string> before = pictures();
  const std::string backdropBefore = backdrop();
  board->saveGameState();
  if (!c.keepsLook) {
    ZQStorage::sharedManager()->setStringForKey(c.colours, "levelColorOrder");
    ZQStorage::sharedManager()->setIntForKey(0, "levelBackground");
  }
  // The program ends and starts again.
  director()->reset();
  Player::purgeSharedPlayer();
  player = Player::sharedPlayer();
  LogCapture log;
  startBoard();
  seconds(2.6f);
  ASSERT_NE(boardChild<GameContinueDialog>(), nullptr);
  // Behind the offer the HUD already shows the saved game.
  EXPECT_EQ(levelLabel(), "Lv 3");
  EXPECT_EQ(board->scoreCounter->currentValue(), 6234);
  if (c.keepsLook) EXPECT_EQ(backdrop(), backdropBefore);
  pressButton(boardChild<GameContinueDialog>(), "dl_btnContinue");
  ASSERT_TRUE(runUntil([&] { return isAtRest(); }, 12)) << state();
  const std::vector<std::string> after = pictures();
  if (c.keepsLook) {
    EXPECT_EQ(after, before);
    EXPECT_EQ(backdrop(), backdropBefore);
  } else {
    // A new draw of the colours on the same cells.
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i] == ".", after[i] == ".") << i;
  }
  EXPECT_EQ(log.containsText("is not an order of"), c.complains);
  EXPECT_EQ(levelLabel(), "Lv 3");
}

INSTANTIATE_TEST_SUITE_P(
    Stores, ContinuedLookTest,
    testing::Values(LookCase{"kept", true, "", false},
                    LookCase{"older", false, "", false},
                    LookCase{"repeated", false, "00000", true},
                    LookCase{"short", false, "0123", true},
                    LookCase{"letters", false, "01a34", true}),
    [](const testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });
